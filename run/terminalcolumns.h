// Columns as a terminal shows them, for messages that point into a line.
#pragma once

#include <QString>
#include <QStringView>

namespace quendorak::run {

// Characters (not UTF-16 code units) in `s`.
inline qsizetype characters(QStringView s)
{
    qsizetype n = 0;
    for (QChar c : s)
        n += c.isLowSurrogate() ? 0 : 1;
    return n;
}

// Blanks that line up with `s` in a terminal: its tabs kept, every other
// character one space.
inline QString blanksUnder(QStringView s)
{
    QString out;
    for (QChar c : s)
        if (!c.isLowSurrogate())
            out += c == QLatin1Char('\t') ? c : QLatin1Char(' ');
    return out;
}

} // namespace quendorak::run
