// Deterministic benchmark corpora: the bundled example programs, repeated
// in a fixed order until the text reaches the asked size, texts made of the
// rule table's patterns and near-misses of them, and the texts that once
// made the diagnostics slow. The vocabulary comes from the table only.
#pragma once

#include "rules.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <iterator>
#include <random>
#include <stdexcept>

inline QString patternOf(const quendorak::Rule &r)
{
    const QString word = QString::fromLatin1(r.word.data(), int(r.word.size()));
    return r.kind == quendorak::RuleKind::Keyword ? QLatin1Char(quendorak::keywordMarker) + word : word;
}

// The pattern of each rule but the frame's two, which would make a text
// grow fifteenfold, in table order.
inline QStringList corpusPatterns()
{
    QStringList out;
    for (const quendorak::Rule &r : quendorak::rules)
        if (r.role != quendorak::Role::FrameOpening && r.role != quendorak::Role::FrameClosing)
            out << patternOf(r);
    return out;
}

inline QString exampleCorpus(const QString &examplesDir, qsizetype size)
{
    QDir dir(examplesDir);
    const QStringList names = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    QStringList programs;
    for (const QString &name : names) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read example " + name.toStdString());
        programs << QString::fromUtf8(f.readAll());
    }
    if (programs.isEmpty())
        throw std::runtime_error("no example programs in " + examplesDir.toStdString());

    QString text;
    text.reserve(size + 4096);
    for (int i = 0; text.size() < size; i = (i + 1) % int(programs.size()))
        text += programs.at(i);
    text.truncate(size);
    // End on a whole line, as a real file would.
    const qsizetype lastBreak = text.lastIndexOf(QLatin1Char('\n'));
    if (lastBreak > 0)
        text.truncate(lastBreak + 1);
    return text;
}

// Lines of near-misses: each word is the pattern of a rule with the last
// letter of its word left out (words of four letters or more, so that each
// is a candidate for a suggestion), in C around them.
inline QString nearMissCorpus(qsizetype size)
{
    QStringList words;
    for (const quendorak::Rule &r : quendorak::rules) {
        QString p = patternOf(r);
        const bool marker = r.kind == quendorak::RuleKind::Marker;
        const qsizetype letters = p.size() - (marker ? 2 : 1);
        if (letters < 4)
            continue;
        p.remove(p.size() - (marker ? 2 : 1), 1);
        words << (marker && r.place == quendorak::Place::Literal ? QLatin1Char('"') + p + QLatin1Char('"') : p);
    }
    QString text;
    text.reserve(size + 256);
    for (int i = 0; text.size() < size; i = (i + 1) % int(words.size())) {
        text += words.at(i);
        text += i % 3 == 2 ? QStringLiteral(";\n") : i % 3 == 0 ? QStringLiteral("(x, ") : QStringLiteral(") ");
    }
    const qsizetype lastBreak = text.lastIndexOf(QLatin1Char('\n'), size - 1);
    text.truncate(lastBreak + 1);
    return text;
}

// Near-misses made by one random edit (a letter changed, left out, added or
// two swapped) of a random pattern's word, with a fixed seed: many distinct
// words, as a class of pupils would type them.
inline QString randomNearMissCorpus(qsizetype size)
{
    const QStringList patterns = corpusPatterns();
    std::mt19937 rng(23);
    QString text;
    text.reserve(size + 256);
    while (text.size() < size) {
        QString p = patterns.at(int(rng() % unsigned(patterns.size())));
        const bool marker = p.startsWith(QLatin1Char('['));
        const int from = 1, to = int(p.size()) - (marker ? 1 : 0); // the word, without marker or brackets
        const int at = from + int(rng() % unsigned(to - from));
        const QChar letter = QLatin1Char(char('a' + rng() % 26));
        switch (rng() % 4) {
        case 0: p[at] = letter; break;
        case 1: if (to - from > 1) p.remove(at, 1); break;
        case 2: p.insert(at, letter); break;
        default:
            if (at + 1 < to) {
                const QChar c = p.at(at);
                p[at] = p.at(at + 1);
                p[at + 1] = c;
            }
            break;
        }
        text += p;
        text += rng() % 8 == 0 ? QStringLiteral(";\n") : QStringLiteral(" ");
    }
    text.truncate(text.lastIndexOf(QLatin1Char('\n'), size - 1) + 1);
    return text;
}

// The example corpus as one line: every line feed becomes a space.
inline QString singleLineCorpus(const QString &examplesDir, qsizetype size)
{
    QString text = exampleCorpus(examplesDir, size);
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Every token a keyword or a marker of the table, in table order, apart
// from the frame's two.
inline QString denseCorpus(qsizetype size)
{
    const QStringList tokens = corpusPatterns();
    QString text;
    text.reserve(size + 64);
    for (int i = 0; text.size() < size; i = (i + 1) % int(tokens.size())) {
        text += tokens.at(i);
        text += i % 8 == 7 ? QLatin1Char('\n') : QLatin1Char(' ');
    }
    text.truncate(text.lastIndexOf(QLatin1Char('\n'), size - 1) + 1);
    return text;
}

// One name of the given size in which every other letter is the keyword
// marker ("aGaGaG..."), in a statement of the main program.
inline QString longNameCorpus(qsizetype size)
{
    const QString opening = patternOf(quendorak::ruleWith<quendorak::Role::FrameOpening>());
    const QString closing = patternOf(quendorak::ruleWith<quendorak::Role::FrameClosing>());
    const QString pair = QLatin1Char('a') + QString(QLatin1Char(quendorak::keywordMarker));
    return opening + QLatin1Char('\n') + pair.repeated(std::max<qsizetype>(1, size / 2)) + QStringLiteral(" = 1;\n")
        + closing + QLatin1Char('\n');
}

// Include lines above calls above the frame: half the text each.
inline QString includeLinesCorpus(qsizetype size)
{
    const QString print = patternOf(quendorak::ruleWith<quendorak::Role::Print>());
    QString text;
    text.reserve(size + 256);
    for (int i = 0; text.size() < size / 2; ++i)
        text += QStringLiteral("#include <lib%1.h>\n").arg(i);
    text += QStringLiteral("#include <stdio.h>\n");
    while (text.size() < size)
        text += QStringLiteral("void f(void) { ") + print + QStringLiteral("(\"x\"); }\n");
    return text + patternOf(quendorak::ruleWith<quendorak::Role::FrameOpening>()) + QLatin1Char('\n')
        + patternOf(quendorak::ruleWith<quendorak::Role::FrameClosing>()) + QLatin1Char('\n');
}

// Many handles opened in the emptying mode, then reading calls with many
// arguments, none of them a handle that is followed.
inline QString handlesCorpus(qsizetype size)
{
    using quendorak::Role;
    const QString open = patternOf(quendorak::ruleWith<Role::OpenFile>());
    const QString mode = patternOf(quendorak::ruleWith<Role::EmptyingMode>());
    const QString read = patternOf(quendorak::ruleWith<Role::ReadFile>());
    QString text;
    text.reserve(size + 512);
    for (int i = 0; text.size() < size / 2; ++i)
        text += QStringLiteral("h%1 = %2(\"f%1\", \"%3\");\n").arg(i).arg(open, mode);
    QString call = read + QStringLiteral("(z, \"x\"");
    for (int a = 0; a < 60; ++a)
        call += QStringLiteral(", &a%1").arg(a);
    call += QStringLiteral(");\n");
    while (text.size() < size)
        text += call;
    return text;
}
