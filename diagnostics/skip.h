// Skipping the code no check looks at. While no file handle is followed,
// the checks act only on tokens that start with one of a few characters
// ("stops"); the names, numbers, blanks and other punctuation between them
// can be passed over without cutting them into tokens.
#pragma once

#include <QStringView>

namespace quendorak {

// The first stop at or after `from`: 'G' (keywords), '[' (markers), the two
// quotes, '/' (comments), '#' (directives), '=' (the handle tracker), the
// first two letters of the condition markers' words and a lower-case keyword
// marker before a capital; while file handles are `watching`, also the
// first letters of the C calls on files; or the text's size. The
// parentheses passed over, opening less closing, are added to `depth`.
qsizetype nextStop(QStringView text, qsizetype from, qsizetype &depth, bool watching);

// Whether a stop at `c` is one only where a token starts: the keyword
// marker, the first characters of the pairs that are stops and, while
// handles are `watching`, the first letters of the C calls on files.
bool isWordStop(QChar c, bool watching);

// -1 when a token starts at `p`, where a token or blanks start at
// `boundary` and no stop lies in [boundary, p); else the end of the name or
// number that holds `p`, where the search goes on.
qsizetype coveringTokenEnd(QStringView text, qsizetype boundary, qsizetype p);

// Whether a line ended since the last token before `p`, which lies before
// `boundary` when only blanks stand between; `lineStartAtBoundary` says
// whether one had ended by then.
bool firstOnLine(QStringView text, qsizetype boundary, bool lineStartAtBoundary, qsizetype p);

} // namespace quendorak
