// The C that the pseudo-code is written in, cut into tokens: enough to tell
// code from comments, string and character literals, and names from the
// rest. Whitespace is skipped; nothing is ever rejected.
#pragma once

#include <QString>
#include <QStringView>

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
qsizetype findAnyOf(QStringView text, qsizetype from, qsizetype to, std::u16string_view chars);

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
    // The next token, or false at the end of the text.
    bool next(Token &token);

    // Where the next token's search begins, and whether a line has ended
    // since the last token.
    qsizetype position() const { return m_at; }
    bool atLineStart() const { return m_lineStart; }
    // Goes on from `at`, which must be where a token starts or blanks do.
    void restart(qsizetype at, bool lineStart)
    {
        m_at = at;
        m_lineStart = lineStart;
    }

private:
    qsizetype skipQuoted(qsizetype from, QChar quote) const;
    qsizetype skipLineComment(qsizetype from) const;

    QStringView m_text;
    qsizetype m_at = 0;
    bool m_lineStart = true;
};

} // namespace quendorak
