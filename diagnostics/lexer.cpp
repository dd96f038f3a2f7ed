#include "lexer.h"

#include "skip.h"

#include <array>

namespace quendorak {

namespace {

// ASCII classes, looked up rather than compared: the lexer asks for every
// character of a text.
enum : unsigned char { Start = 1, Inside = 2 };
constexpr std::array<unsigned char, 128> asciiClasses = [] {
    std::array<unsigned char, 128> t {};
    for (unsigned c = 0; c < 128; ++c) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        t[c] = (letter ? Start | Inside : 0) | (c >= '0' && c <= '9' ? Inside : 0);
    }
    return t;
}();

} // namespace

bool isIdentifierStart(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return asciiClasses[u] & Start;
    return c.isLetter() || c.isSurrogate();
}

bool isIdentifierChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return asciiClasses[u] & Inside;
    return c.isLetterOrNumber() || c.isSurrogate();
}

namespace {
bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}
} // namespace

// A literal ends at its closing quote or, unterminated, before the line end.
qsizetype Lexer::skipQuoted(qsizetype from, QChar quote) const
{
    qsizetype i = from + 1;
    while ((i = findAnyOf(m_text, i, m_text.size(), quote.unicode(), u'\\', u'\n', u'\r')) < m_text.size()) {
        const QChar c = m_text[i];
        if (c == quote)
            return i + 1;
        if (isLineEnd(c))
            return i;
        i += i + 1 < m_text.size() && !isLineEnd(m_text[i + 1]) ? 2 : 1; // a backslash escapes what follows
    }
    return i;
}

// A line comment runs to the line end; a backslash just before it continues it.
qsizetype Lexer::skipLineComment(qsizetype from) const
{
    qsizetype i = from + 2;
    while (i < m_text.size()) {
        if (isLineEnd(m_text[i])) {
            if (m_text[i - 1] != QLatin1Char('\\'))
                return i;
            if (m_text[i] == QLatin1Char('\r') && i + 1 < m_text.size() && m_text[i + 1] == QLatin1Char('\n'))
                ++i;
        }
        ++i;
    }
    return i;
}

bool Lexer::next(Token &token)
{
    const qsizetype n = m_text.size();
    while (m_at < n && m_text[m_at].unicode() <= ' ') {
        if (isLineEnd(m_text[m_at]))
            m_lineStart = true;
        ++m_at;
    }
    if (m_at >= n)
        return false;

    const qsizetype begin = m_at;
    const QChar c = m_text[begin];
    const QChar after = begin + 1 < n ? m_text[begin + 1] : QChar();
    TokenKind kind = TokenKind::Punct;
    qsizetype end = begin + 1;
    if (isIdentifierStart(c)) {
        kind = TokenKind::Identifier;
        while (end < n && isIdentifierChar(m_text[end]))
            ++end;
    } else if (c.unicode() >= '0' && c.unicode() <= '9') {
        kind = TokenKind::Number;
        while (end < n && (isIdentifierChar(m_text[end]) || m_text[end] == QLatin1Char('.')))
            ++end;
    } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
        kind = c == QLatin1Char('"') ? TokenKind::String : TokenKind::Char;
        end = skipQuoted(begin, c);
    } else if (c == QLatin1Char('/') && after == QLatin1Char('/')) {
        kind = TokenKind::LineComment;
        end = skipLineComment(begin);
    } else if (c == QLatin1Char('/') && after == QLatin1Char('*')) {
        kind = TokenKind::BlockComment;
        const qsizetype close = m_text.indexOf(QLatin1String("*/"), begin + 2);
        end = close < 0 ? n : close + 2;
    }
    token = {kind, begin, end, m_lineStart};
    m_lineStart = false;
    m_at = end;
    return true;
}

} // namespace quendorak
