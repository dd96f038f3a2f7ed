// A seeded generator of texts made to stress the conversion: vocabulary,
// fragments and case variants of it, line breaks of every kind and
// non-ASCII code units, including lone surrogates and NUL.
#pragma once

#include "rules.h"

#include <QString>
#include <QStringList>

#include <random>

class TextGenerator
{
public:
    explicit TextGenerator(unsigned seed) : m_rng(seed)
    {
        auto add = [this](std::string_view s) { m_pieces << QString::fromLatin1(s.data(), int(s.size())); };
        for (const quendorak::Rule &r : quendorak::rules) {
            const QString pattern = (r.kind == quendorak::RuleKind::Keyword ? QStringLiteral("G") : QString())
                + QString::fromLatin1(r.word.data(), int(r.word.size()));
            m_pieces << pattern << pattern.toLower() << pattern.toUpper();
            m_pieces << pattern.left(pattern.size() / 2) << pattern.mid(pattern.size() / 2);
            m_pieces << pattern.left(pattern.size() - 1) << pattern.mid(1);
            add(r.replacement);
        }
        for (std::string_view w : quendorak::probeWords) {
            add(w);
            QString folded = QString::fromLatin1(w.data(), int(w.size()));
            folded.replace(QLatin1Char('s'), QChar(char16_t(0x017F)));
            m_pieces << folded << folded.toUpper();
        }
        for (const char *s : {"G", "g", "[", "]", "%", "[%", "GG", "[[", "]]", " ", "(", ");", "\"", "x", "i", "a[i]"})
            m_pieces << QString::fromLatin1(s);
        for (const char *s : {"\n", "\r\n", "\r", "\n\n"})
            m_pieces << QString::fromLatin1(s);
        for (char16_t c : {char16_t(0xE9), char16_t(0x017F), char16_t(0x212A), char16_t(0xD800), char16_t(0xDC00),
                           char16_t(0), char16_t(0xFFFF), char16_t(0x130)})
            m_pieces << QString(QChar(c));
        m_pieces << QStringLiteral("\U0001F600");
    }

    // A text of up to `maxPieces` pieces.
    QString text(int maxPieces)
    {
        std::uniform_int_distribution<int> count(0, maxPieces);
        std::uniform_int_distribution<int> pick(0, int(m_pieces.size()) - 1);
        QString out;
        for (int i = count(m_rng); i > 0; --i)
            out += m_pieces.at(pick(m_rng));
        return out;
    }

    // A filler line of exactly `length` characters (without its line feed).
    static QString filler(int length) { return QString(length, QLatin1Char('x')); }

private:
    std::mt19937 m_rng;
    QStringList m_pieces;
};
