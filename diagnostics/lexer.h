// The C that the pseudo-code is written in, cut into tokens: enough to tell
// code from comments, string and character literals, and names from the
// rest. Whitespace is skipped; nothing is ever rejected.
#pragma once

#include <QString>
#include <QStringView>

#include "simd.h"

#include <array>
#include <string_view>

namespace quendorak {

enum class TokenKind { Identifier, Number, String, Char, LineComment, BlockComment, Punct };

struct Token {
    TokenKind kind;
    qsizetype begin, end;  // [begin, end) in the text
    bool firstOnLine;      // nothing but whitespace before it on its line
};

// The first in [from, to) of `chars` (one to four characters), or `to`.
// Inline: most calls cover a few characters, where the call would cost more.
inline qsizetype findAnyOf(QStringView text, qsizetype from, qsizetype to, std::u16string_view chars)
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
            return i + qsizetype(lowestBit(unsigned(mask))) / 2;
    }
#endif
    for (; i < to; ++i)
        if (s[i] == a || s[i] == b || s[i] == c || s[i] == d)
            return i;
    return to;
}


// Whether `text` is exactly `word` (ASCII), with no copy.
inline bool spelt(QStringView text, std::string_view word)
{
    if (text.size() != qsizetype(word.size()))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].unicode() != char16_t(word[std::size_t(i)]))
            return false;
    return true;
}

namespace lexing {
// ASCII classes, looked up rather than compared: the lexer asks for every
// character of a text.
enum : unsigned char { Start = 1, Inside = 2 };
inline constexpr std::array<unsigned char, 128> asciiClasses = [] {
    std::array<unsigned char, 128> t {};
    for (unsigned c = 0; c < 128; ++c) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        t[c] = (letter ? Start | Inside : 0) | (c >= '0' && c <= '9' ? Inside : 0);
    }
    return t;
}();
inline bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}
bool isNonAsciiIdentifierStart(QChar c);
bool isNonAsciiIdentifierChar(QChar c);
} // namespace lexing

inline bool isIdentifierStart(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x80 ? (lexing::asciiClasses[u] & lexing::Start) != 0 : lexing::isNonAsciiIdentifierStart(c);
}

inline bool isIdentifierChar(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x80 ? (lexing::asciiClasses[u] & lexing::Inside) != 0 : lexing::isNonAsciiIdentifierChar(c);
}

class Lexer
{
public:
    explicit Lexer(QStringView text) : m_text(text) {}
    // The next token, or false at the end of the text. Inline: the scan
    // asks for one at every stop.
    bool next(Token &token);

    // Where the next token's search begins, and whether a line has ended
    // since the last token.
    qsizetype position() const { return m_at; }
    bool atLineStart() const { return m_lineStart; }
    // The token that starts at `begin` (no blank), the lexer going on after it.
    void cut(qsizetype begin, bool lineStart, Token &token);
    // Goes on from `at`, which must be where a token starts or blanks do.
    void restart(qsizetype at, bool lineStart)
    {
        m_at = at;
        m_lineStart = lineStart;
    }

private:
    qsizetype identifierEnd(qsizetype from) const;
    qsizetype skipQuoted(qsizetype from, QChar quote) const;
    qsizetype skipLineComment(qsizetype from) const;

    QStringView m_text;
    qsizetype m_at = 0;
    bool m_lineStart = true;
};

// Where the name that goes on at `from` ends: eight code units at a time
// while they are ASCII, one by one from the first that is not.
inline qsizetype Lexer::identifierEnd(qsizetype from) const
{
    const qsizetype n = m_text.size();
    qsizetype i = from;
#ifdef QUENDORAK_SSE2
    const char16_t *s = reinterpret_cast<const char16_t *>(m_text.utf16());
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const __m128i folded = _mm_or_si128(v, _mm_set1_epi16(0x20));
        const __m128i letter = _mm_and_si128(_mm_cmpgt_epi16(folded, _mm_set1_epi16('a' - 1)),
                                             _mm_cmplt_epi16(folded, _mm_set1_epi16('z' + 1)));
        const __m128i digit = _mm_and_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16('0' - 1)),
                                            _mm_cmplt_epi16(v, _mm_set1_epi16('9' + 1)));
        const __m128i inside = _mm_or_si128(_mm_or_si128(letter, digit), _mm_cmpeq_epi16(v, _mm_set1_epi16('_')));
        const unsigned outside = ~unsigned(_mm_movemask_epi8(inside)) & 0xffffu;
        if (outside != 0) {
            i += qsizetype(lowestBit(outside)) / 2;
            if (s[i] < 0x80)
                return i;
            break; // not ASCII: its class is Qt's to tell
        }
    }
#endif
    while (i < n && isIdentifierChar(m_text[i]))
        ++i;
    return i;
}

inline bool Lexer::next(Token &token)
{
    const qsizetype n = m_text.size();
    while (m_at < n && m_text[m_at].unicode() <= ' ') {
        if (lexing::isLineEnd(m_text[m_at]))
            m_lineStart = true;
        ++m_at;
    }
    if (m_at >= n)
        return false;
    cut(m_at, m_lineStart, token);
    return true;
}

inline void Lexer::cut(qsizetype begin, bool lineStart, Token &token)
{
    const qsizetype n = m_text.size();
    const QChar c = m_text[begin];
    TokenKind kind = TokenKind::Punct;
    qsizetype end = begin + 1;
    const char16_t u = c.unicode();
    if (u < 0x80 ? (lexing::asciiClasses[u] & lexing::Start) != 0 : lexing::isNonAsciiIdentifierStart(c)) {
        kind = TokenKind::Identifier;
        end = identifierEnd(end);
    } else if (u >= '0' && u <= '9') {
        kind = TokenKind::Number;
        while (end < n && (isIdentifierChar(m_text[end]) || m_text[end] == QLatin1Char('.')))
            ++end;
    } else if (u == '"' || u == '\'') {
        kind = u == '"' ? TokenKind::String : TokenKind::Char;
        end = skipQuoted(begin, c);
    } else if (u == '/' && end < n && m_text[end] == QLatin1Char('/')) {
        kind = TokenKind::LineComment;
        end = skipLineComment(begin);
    } else if (u == '/' && end < n && m_text[end] == QLatin1Char('*')) {
        kind = TokenKind::BlockComment;
        const qsizetype close = m_text.indexOf(QLatin1String("*/"), begin + 2);
        end = close < 0 ? n : close + 2;
    }
    token = {kind, begin, end, lineStart};
    m_lineStart = false;
    m_at = end;
}

} // namespace quendorak
