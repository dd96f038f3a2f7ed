// Where keywords and markers stand in a text, as the editors mark them
// (what to say about each is in vocabularytext.h).
#pragma once

#include "vocabularytext.h"

#include <QString>
#include <QStringView>

#include <limits>
#include <optional>
#include <vector>

namespace quendorak::features {

struct Occurrence {
    const quendorak::Rule *rule = nullptr;
    qsizetype at = 0, length = 0;
};

// The keyword or marker whose pattern covers `offset`, the longest if
// several do.
std::optional<Occurrence> occurrenceAt(QStringView text, qsizetype offset);
// Every pattern that starts in [from, to) (or covers `from`), from left to
// right, none overlapping.
std::vector<Occurrence> occurrences(QStringView text, qsizetype from = 0, qsizetype to = std::numeric_limits<qsizetype>::max());

} // namespace quendorak::features
