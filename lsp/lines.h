// Positions of the protocol on a text that a line index divides: the same
// rules for the open document and for the buffer that applies many changes.
#pragma once

#include <QtGlobal>

#include <algorithm>

namespace lsp {

struct Position {
    qsizetype line = 0, character = 0;
};

// Whether a line starts at `s` (s > 0): after an LF, or after a CR that no
// LF follows. `at(i)` is the text's character i, `size` its length.
template<class At>
bool startsLine(const At &at, qsizetype size, qsizetype s)
{
    const char16_t c = at(s - 1);
    return c == u'\n' || (c == u'\r' && (s == size || at(s) != u'\n'));
}

// The offset of `p` in a text of `size` characters with `lines` lines,
// the first of each at `start(line)`. A position out of range is moved to
// the nearest place in the text: past the last line to the end, past a
// line's end to that end (before its line break).
template<class At, class Start>
qsizetype offsetIn(const At &at, qsizetype size, qsizetype lines, const Start &start, Position p)
{
    if (p.line < 0)
        return 0;
    if (p.line >= lines)
        return size;
    const qsizetype first = start(p.line);
    qsizetype end = size;
    if (p.line + 1 < lines) {
        end = start(p.line + 1) - 1; // the LF or the lone CR
        if (at(end) == u'\n' && end > first && at(end - 1) == u'\r')
            --end;
    }
    return std::clamp(first + std::max<qsizetype>(p.character, 0), first, end);
}

} // namespace lsp
