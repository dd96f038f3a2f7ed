#include "linemap.h"

#include "probe.h"
#include "vocabularytext.h"

#include <quendorak/quendorak.h>

#include <QStringList>

namespace quendorak::run {

namespace {

using vocabulary::latin1;

// "#line N "NAME"" with the name as a C string literal: backslashes and
// quotes escaped, and a '?' after a '?' written "\?" so that no trigraph
// ("??=" is '#' in C99) changes the name. Line breaks cannot be written.
QString lineDirective(qsizetype line, const QString &name)
{
    QString quoted;
    quoted.reserve(name.size() + 8);
    for (const QChar c : name) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        if (c == QLatin1Char('\\') || c == QLatin1Char('"') || (c == QLatin1Char('?') && quoted.endsWith(QLatin1Char('?'))))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return QStringLiteral("#line %1 \"%2\"\n").arg(line).arg(quoted);
}

} // namespace

MappedSource mappedSource(const QString &pseudo, const QString &sourceName, bool withRuntime)
{
    const QString header = latin1(consoleHeader);
    QString whole = pseudo;
    myQuendorakClass::conversion(whole);

    // No rule spans a line break, so each line converts on its own to what
    // it becomes in the whole text; only the console header, which the whole
    // text gets once, is left out of each line's result. The join is checked
    // against the whole conversion, and used only if it is the same.
    const QStringList lines = pseudo.split(QLatin1Char('\n'));
    QStringList converted;
    converted.reserve(lines.size());
    std::vector<ColumnMap> columns;
    columns.reserve(std::size_t(lines.size()));
    bool anyHeader = false;
    for (QString line : lines) {
        const bool probed = needsConsoleHeader(line);
        anyHeader = anyHeader || probed;
        columns.emplace_back(line);
        myQuendorakClass::conversion(line);
        if (probed)
            line.remove(0, header.size());
        if (columns.back().converted() != line)
            columns.back() = ColumnMap(QString()); // columns stay the compiler's
        converted << line;
    }
    const QString join = (anyHeader ? header : QString()) + converted.join(QLatin1Char('\n'));

    MappedSource result;
    result.sourceName = sourceName;
    const QString top = withRuntime && !whole.contains(header) ? header : QString();
    if (join != whole) {
        result.c = top + whole;
        return result;
    }

    QString &c = result.c;
    c.reserve(whole.size() + whole.size() / 8 + 64);
    c += top;
    if (anyHeader)
        c += header;
    c += lineDirective(1, sourceName);
    for (qsizetype i = 0; i < converted.size(); ++i) {
        if (i > 0)
            c += QLatin1Char('\n');
        const QString &line = converted.at(i);
        if (!line.contains(QLatin1Char('\n'))) {
            c += line;
            continue;
        }
        // The frame's lines all carry the number of the line that holds
        // the keyword, and so does the rest of that line.
        const QStringList parts = line.split(QLatin1Char('\n'));
        for (qsizetype j = 0; j < parts.size(); ++j) {
            if (j > 0)
                c += QLatin1Char('\n') + lineDirective(i + 1, sourceName);
            c += parts.at(j);
        }
    }
    result.mapped = true;
    result.pseudoLines = lines;
    result.columns = std::move(columns);
    return result;
}

} // namespace quendorak::run
