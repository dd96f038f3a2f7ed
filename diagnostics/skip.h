// Skipping the code no check looks at. While no file handle is followed,
// the checks act only on tokens that start with one of a few characters
// ("stops"); the names, numbers, blanks and other punctuation between them
// can be passed over without cutting them into tokens.
#pragma once

#include <QStringView>

namespace quendorak {

// The first stop at or after `from`: 'G' (keywords), '[' (markers), the two
// quotes, '/' (comments), '#' (directives) and '=' (the handle tracker); or
// the text's size. The parentheses passed over, opening less closing, are
// added to `depth`.
qsizetype nextStop(QStringView text, qsizetype from, qsizetype &depth);

// Whether a token starts at `p`, where a token or blanks start at `boundary`
// and no stop lies in [boundary, p): a 'G' inside a name or a number starts
// none.
bool startsToken(QStringView text, qsizetype boundary, qsizetype p);

// Whether a line ended since the last token before `p`, which lies before
// `boundary` when only blanks stand between; `lineStartAtBoundary` says
// whether one had ended by then.
bool firstOnLine(QStringView text, qsizetype boundary, bool lineStartAtBoundary, qsizetype p);

} // namespace quendorak
