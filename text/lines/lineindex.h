// Where the lines of a text start, by one rule for every part of the
// project: an LF, a CRLF and a lone CR each end a line (a CR that an LF
// follows is one break with it). Lines and columns here count from 0, in
// UTF-16 code units. Header-only, so that the shared libraries use it too.
#pragma once

#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <vector>

namespace quendorak::text {

// Whether a line starts at `s` (0 < s <= size): after an LF, or after a CR
// that no LF follows. `at(i)` is character i of a text of `size` characters,
// so that a text kept in pieces (the language server's gap buffer) follows
// the same rule.
template<class At>
bool startsLine(const At &at, qsizetype size, qsizetype s)
{
    const char16_t c = at(s - 1);
    return c == u'\n' || (c == u'\r' && (s == size || at(s) != u'\n'));
}

inline bool startsLine(QStringView text, qsizetype s)
{
    const char16_t *data = text.utf16();
    return startsLine([data](qsizetype i) { return data[i]; }, text.size(), s);
}

// The length of the line break at `i`: 2 for a CRLF, 1 for an LF or a lone
// CR, 0 when no break starts there.
inline qsizetype breakLength(QStringView text, qsizetype i)
{
    const char16_t c = text.utf16()[i];
    if (c == u'\n')
        return 1;
    if (c != u'\r')
        return 0;
    return i + 1 < text.size() && text.utf16()[i + 1] == u'\n' ? 2 : 1;
}

// The end of the line that starts at `start`: where its break begins, or
// the end of the text.
inline qsizetype lineEnd(QStringView text, qsizetype start)
{
    const char16_t *data = text.utf16();
    qsizetype end = start;
    while (end < text.size() && data[end] != u'\n' && data[end] != u'\r')
        ++end;
    return end;
}

// The offset of `column` on `line` in a text of `size` characters with
// `lines` lines, the first of each at `start(line)`. A place out of range is
// moved to the nearest place in the text: before the first line to 0, past
// the last line to the end, past a line's end to that end (before its
// break).
template<class At, class Start>
qsizetype offsetIn(const At &at, qsizetype size, qsizetype lines, const Start &start, qsizetype line, qsizetype column)
{
    if (line < 0)
        return 0;
    if (line >= lines)
        return size;
    const qsizetype first = start(line);
    qsizetype end = size;
    if (line + 1 < lines) {
        end = start(line + 1) - 1; // the LF or the lone CR
        if (at(end) == u'\n' && end > first && at(end - 1) == u'\r')
            --end;
    }
    return std::clamp(first + std::max<qsizetype>(column, 0), first, end);
}

// The starts of a text's lines, ascending, the first at 0.
inline std::vector<qsizetype> lineStarts(QStringView text)
{
    std::vector<qsizetype> starts(1, 0);
    const qsizetype size = text.size();
    for (qsizetype s = 1; s <= size; ++s)
        if (startsLine(text, s))
            starts.push_back(s);
    return starts;
}

// The text of each line, without its break.
inline QStringList lineTexts(QStringView text)
{
    QStringList lines;
    for (const qsizetype start : lineStarts(text))
        lines << text.mid(start, lineEnd(text, start) - start).toString();
    return lines;
}

// The line that holds `offset`, given the starts of the lines: an offset
// past the end is on the last line, one before 0 on the first.
inline qsizetype lineOf(const std::vector<qsizetype> &starts, qsizetype offset)
{
    const auto it = std::upper_bound(starts.begin(), starts.end(), offset);
    return it == starts.begin() ? 0 : qsizetype(it - starts.begin()) - 1;
}

// offsetIn() on a text whose line starts are `starts`.
inline qsizetype offsetOf(QStringView text, const std::vector<qsizetype> &starts, qsizetype line, qsizetype column)
{
    const char16_t *data = text.utf16();
    return offsetIn([data](qsizetype i) { return data[i]; }, text.size(), qsizetype(starts.size()),
                    [&starts](qsizetype l) { return starts[std::size_t(l)]; }, line, column);
}

// The lines of a text found as far as they are asked for, forward only:
// for places asked in text order, one walk over the text up to the last.
class LineWalker
{
public:
    explicit LineWalker(QStringView text) : m_text(text) {}

    // To the line that holds `offset` (an offset past the end: the last line).
    void toOffset(qsizetype offset)
    {
        const qsizetype end = std::min(offset, m_text.size());
        for (; m_at < end; ++m_at)
            step();
    }
    // To `line`, or to the last line when the text has fewer.
    void toLine(qsizetype line)
    {
        for (; m_line < line && m_at < m_text.size(); ++m_at)
            step();
    }

    qsizetype line() const { return m_line; }
    qsizetype lineStart() const { return m_start; }

private:
    // Past the character at m_at.
    void step()
    {
        if (startsLine(m_text, m_at + 1)) {
            m_start = m_at + 1;
            ++m_line;
        }
    }

    QStringView m_text;
    qsizetype m_at = 0, m_line = 0, m_start = 0;
};

} // namespace quendorak::text
