#include "lexer.h"

#include "simd.h"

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

qsizetype findAnyOf(QStringView text, qsizetype from, qsizetype to, std::u16string_view chars)
{
    // Four characters are compared; fewer are repeated.
    const char16_t a = chars[0], b = chars[chars.size() > 1 ? 1 : 0], c = chars[chars.size() > 2 ? 2 : 0],
                   d = chars[chars.size() > 3 ? 3 : 0];
    const char16_t *s = reinterpret_cast<const char16_t *>(text.utf16());
    qsizetype i = from;
#ifdef QUENDORAK_SSE2
    const __m128i va = _mm_set1_epi16(short(a)), vb = _mm_set1_epi16(short(b)), vc = _mm_set1_epi16(short(c)),
                  vd = _mm_set1_epi16(short(d));
    for (; i + 8 <= to; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb)),
                                         _mm_or_si128(_mm_cmpeq_epi16(v, vc), _mm_cmpeq_epi16(v, vd)));
        const int mask = _mm_movemask_epi8(hit);
        if (mask != 0)
            return i + qsizetype(__builtin_ctz(unsigned(mask))) / 2;
    }
#endif
    for (; i < to; ++i)
        if (s[i] == a || s[i] == b || s[i] == c || s[i] == d)
            return i;
    return to;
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
    const char16_t stops[] = {quote.unicode(), u'\\', u'\n', u'\r'};
    while ((i = findAnyOf(m_text, i, m_text.size(), {stops, 4})) < m_text.size()) {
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
