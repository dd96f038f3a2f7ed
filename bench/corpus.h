// Deterministic benchmark corpora: the bundled example programs, repeated
// in a fixed order until the text reaches the asked size.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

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
