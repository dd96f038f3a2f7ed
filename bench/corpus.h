// Deterministic benchmark corpora: the bundled example programs, repeated
// in a fixed order until the text reaches the asked size, and lines of
// near-misspelled keywords and markers.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <iterator>
#include <stdexcept>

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

// Lines of near-misses: each word is one or two edits from a keyword or a
// marker, so every one is a candidate for a suggestion.
inline QString nearMissCorpus(qsizetype size)
{
    static const char *const lines[] = {
        "GAffich(\"[%entie]\");\n",
        "GEntie x, y;\n",
        "[sino] GRetourn 0;\n",
        "GTantQu (x [e] y) GPaus;\n",
        "GDoubl z; GCaracter c;\n",
        "GCouleurText([roug]); GDeplaceCurseu(1, 2);\n",
    };
    QString text;
    text.reserve(size + 64);
    for (int i = 0; text.size() < size; i = (i + 1) % int(std::size(lines)))
        text += QLatin1String(lines[i]);
    const qsizetype lastBreak = text.lastIndexOf(QLatin1Char('\n'), size - 1);
    text.truncate(lastBreak + 1);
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
// from the frame's two, which would make the text grow fifteenfold.
inline QString denseCorpus(qsizetype size)
{
    static const char *const tokens[] = {
        "GAffiche", "GPrend", "GSysteme", "GEntier", "GDouble", "GCaractere", "GVide", "GRetourne", "GBoucler",
        "GTantQue", "GChoix", "GQuitteChoix", "GRevenirLigne", "GSauteLigne", "GPause", "GEffaceEcran",
        "GCouleurTexte", "GDeplaceCurseur", "GAttend", "GNomProgramme", "[%fichier]", "GFichier", "GOuvrirFichier",
        "GEcrireDansFichier", "GLireDansFichier", "GFermeFichier", "GSupprimeFichier", "[%programmePrincipal]",
        "[%entier]", "[%double]", "[%caractere]", "[%chaineCar]", "[finInorrect]", "[finCorrect]", "[ou]", "[et]",
        "[si]", "[sinon]", "[couleur]", "[noir]", "[bleu]", "[vert]", "[bleuG]", "[rouge]", "[violet]", "[marron]",
        "[grisC]", "[gris]", "[bleuC]", "[vertC]", "[cyan]", "[rose]", "[jaune]", "[blanc]", "[supprime]",
    };
    QString text;
    text.reserve(size + 64);
    for (int i = 0; text.size() < size; i = (i + 1) % int(std::size(tokens))) {
        text += QLatin1String(tokens[i]);
        text += i % 8 == 7 ? QLatin1Char('\n') : QLatin1Char(' ');
    }
    text.truncate(text.lastIndexOf(QLatin1Char('\n'), size - 1) + 1);
    return text;
}
