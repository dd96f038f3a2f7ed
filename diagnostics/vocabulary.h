// The rule table as the checks look it up: which keyword or marker starts at
// a place of the text, and the near-misspellings of either.
#pragma once

#include "rules.h"

#include <QString>
#include <QStringView>

#include <string_view>

namespace quendorak {

// The keyword rule whose pattern (the marker and its word) starts at `at`.
const Rule *keywordAt(QStringView text, qsizetype at);
// The marker rule whose bracketed text starts at `at`.
const Rule *markerAt(QStringView text, qsizetype at);

// The closest keyword (or marker word, without brackets) to `typed` (lower
// case, no spaces) within the edits its length allows, or nullptr. With
// `best` false the first within reach is enough: only whether there is one
// matters then.
const Rule *closestKeyword(std::string_view typed, bool best);
const Rule *closestMarker(std::string_view typed, bool best);

// A rule's pattern as written in pseudo-code ("GAffiche", "[si]"), as a QString
// (patternText() gives it by index, as UTF-16 code units).
QString patternString(const Rule &rule);
// True when the replacement spans lines (the frame texts).
bool replacementSpansLines(const Rule &rule);

inline QString latin1(std::string_view s)
{
    return QString::fromLatin1(s.data(), int(s.size()));
}

} // namespace quendorak
