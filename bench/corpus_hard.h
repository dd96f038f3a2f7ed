// Corpora made to be hard for the engine, each of about `size` characters
// and deterministic: the vocabulary glued into one long word, on one line or
// in 300-character lines; more distinct changing words than the engine
// remembers; 300-letter words holding patterns; one-edit near-misses of the
// patterns; words that start with the keyword marker but no keyword; and
// array subscripts. The benchmark and the oracle test share them.
#pragma once

#include "rules.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace hard {

// A small fixed generator, the same on every platform.
class Draw
{
public:
    explicit Draw(std::uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint32_t below(std::uint32_t n)
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return std::uint32_t((m_state >> 33) % n);
    }

private:
    std::uint64_t m_state;
};

inline QStringList patterns()
{
    QStringList out;
    for (const quendorak::Rule &r : quendorak::rules)
        out << (r.kind == quendorak::RuleKind::Keyword ? QStringLiteral("G") : QString())
                + QString::fromLatin1(r.word.data(), int(r.word.size()));
    return out;
}

// Every pattern of the table in order, glued, with a line feed after the
// first pattern that ends `lineLength` or more characters after the last
// one (0: a single line).
inline QString glued(qsizetype size, qsizetype lineLength)
{
    const QStringList all = patterns();
    QString text;
    text.reserve(size + 64);
    qsizetype lineStart = 0;
    for (int i = 0; text.size() < size; i = (i + 1) % int(all.size())) {
        text += all.at(i);
        if (lineLength > 0 && text.size() - lineStart >= lineLength) {
            text += QLatin1Char('\n');
            lineStart = text.size();
        }
    }
    text.truncate(size);
    return text;
}

inline QChar letter(Draw &draw)
{
    const std::uint32_t c = draw.below(52);
    return QLatin1Char(char(c < 26 ? 'a' + c : 'A' + (c - 26)));
}

// "GEntier" followed by six letters counting up: every word distinct.
inline QString distinctWords(qsizetype size)
{
    QString text;
    text.reserve(size + 64);
    for (std::uint32_t n = 0; text.size() < size; ++n) {
        text += QStringLiteral("GEntier");
        for (std::uint32_t k = n, i = 0; i < 6; ++i, k /= 26)
            text += QLatin1Char(char('a' + k % 26));
        text += n % 8 == 7 ? QLatin1Char('\n') : QLatin1Char(' ');
    }
    text.truncate(size);
    return text;
}

// Words of 300 letters, with a pattern glued in now and then.
inline QString longWords(qsizetype size)
{
    const QStringList all = patterns();
    Draw draw(300);
    QString text;
    text.reserve(size + 400);
    while (text.size() < size) {
        const qsizetype wordStart = text.size();
        while (text.size() - wordStart < 300) {
            if (draw.below(16) == 0)
                text += all.at(int(draw.below(std::uint32_t(all.size()))));
            else
                text += letter(draw);
        }
        text += QLatin1Char('\n');
    }
    text.truncate(size);
    return text;
}

// Each pattern with one character deleted, replaced or inserted, at random,
// between punctuation as code would have them.
inline QString nearMisses(qsizetype size)
{
    const QStringList all = patterns();
    const QString alphabet = QStringLiteral("abcdefghijlmnoprstuvCDEFGLPQ%[]");
    Draw draw(16);
    QString text;
    text.reserve(size + 64);
    while (text.size() < size) {
        QString word = all.at(int(draw.below(std::uint32_t(all.size()))));
        const int at = 1 + int(draw.below(std::uint32_t(word.size() - 1)));
        const QChar c = alphabet.at(int(draw.below(std::uint32_t(alphabet.size()))));
        switch (draw.below(3)) {
        case 0: word.remove(at, 1); break;
        case 1: word[at] = c; break;
        default: word.insert(at, c); break;
        }
        text += word;
        text += QLatin1String(draw.below(4) == 0 ? ");\n" : "(");
    }
    text.truncate(size);
    return text;
}

// Words that begin with the keyword marker and are no keyword.
inline QString markerWords(qsizetype size)
{
    static const char *const words[] = {"Gauche", "Gx", "GetValue", "Grand", "Gamma", "GAff", "Gris", "G", "GO", "Gr"};
    Draw draw(7);
    QString text;
    text.reserve(size + 64);
    while (text.size() < size) {
        text += QLatin1String(words[draw.below(std::uint32_t(std::size(words)))]);
        for (std::uint32_t k = draw.below(4); k > 0; --k)
            text += letter(draw);
        text += QLatin1String(draw.below(6) == 0 ? ";\n" : " ");
    }
    text.truncate(size);
    return text;
}

// Array subscripts: "a[i][j] = b[j][k] + c[k][i];".
inline QString subscripts(qsizetype size)
{
    Draw draw(3);
    QString text;
    text.reserve(size + 64);
    while (text.size() < size) {
        for (int term = 0; term < 3; ++term) {
            text += letter(draw);
            for (int d = 0; d < 2; ++d)
                text += QLatin1Char('[') + letter(draw) + QLatin1Char(']');
            text += QLatin1String(term == 0 ? " = " : term == 1 ? " + " : ";\n");
        }
    }
    text.truncate(size);
    return text;
}

} // namespace hard
