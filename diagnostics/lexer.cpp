#include "lexer.h"

namespace quendorak {

bool lexing::isNonAsciiIdentifierStart(QChar c)
{
    return c.isLetter() || c.isSurrogate();
}

bool lexing::isNonAsciiIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c.isSurrogate();
}

// A literal ends at its closing quote or, unterminated, before the line end.
qsizetype Lexer::skipQuoted(qsizetype from, QChar quote) const
{
    qsizetype i = from + 1;
    const char16_t stops[] = {quote.unicode(), u'\\', u'\n', u'\r'};
    while ((i = findAnyOf(m_text, i, m_text.size(), {stops, 4})) < m_text.size()) {
        const QChar c = m_text[i];
        if (c == quote)
            return i + 1;
        if (lexing::isLineEnd(c))
            return i;
        i += i + 1 < m_text.size() && !lexing::isLineEnd(m_text[i + 1]) ? 2 : 1; // a backslash escapes what follows
    }
    return i;
}

// A line comment runs to the line end; a backslash just before it continues it.
qsizetype Lexer::skipLineComment(qsizetype from) const
{
    const qsizetype n = m_text.size();
    const char16_t ends[] = {u'\n', u'\r'};
    for (qsizetype i = from + 2; (i = findAnyOf(m_text, i, n, {ends, 2})) < n; ++i) {
        if (m_text[i - 1] != QLatin1Char('\\'))
            return i;
        if (m_text[i] == QLatin1Char('\r') && i + 1 < n && m_text[i + 1] == QLatin1Char('\n'))
            ++i;
    }
    return n;
}

} // namespace quendorak
