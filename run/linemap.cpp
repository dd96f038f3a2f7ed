#include "linemap.h"

#include "probe.h"
#include "vocabularytext.h"

#include <quendorak/quendorak.h>

#include <lineindex.h>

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

    // The lines as every part of the project divides them (a lone CR ends
    // one, as it does for the compiler). No rule spans a line break, so each
    // line converts on its own to what it becomes in the whole text; only
    // the console header, which the whole text gets once, is left out of
    // each line's result. The lines joined with their breaks are checked
    // against the whole conversion, and used only if they are the same.
    const std::vector<qsizetype> starts = text::lineStarts(pseudo);
    QStringList lines;
    lines.reserve(qsizetype(starts.size()));
    std::vector<std::pair<qsizetype, qsizetype>> breaks; // where each line's break is, and its length
    breaks.reserve(starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const qsizetype end = text::lineEnd(pseudo, starts[i]);
        lines << pseudo.mid(starts[i], end - starts[i]);
        breaks.emplace_back(end, (i + 1 < starts.size() ? starts[i + 1] : pseudo.size()) - end);
    }
    const auto appendBreak = [&](QString &to, qsizetype line) {
        const auto [at, length] = breaks[std::size_t(line)];
        to.append(pseudo.constData() + at, int(length));
    };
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
    QString join = anyHeader ? header : QString();
    join.reserve(whole.size());
    for (qsizetype i = 0; i < converted.size(); ++i) {
        join += converted.at(i);
        appendBreak(join, i);
    }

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
        const QString &line = converted.at(i);
        if (!line.contains(QLatin1Char('\n'))) {
            c += line;
            appendBreak(c, i);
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
        appendBreak(c, i);
    }
    result.mapped = true;
    result.pseudoLines = lines;
    result.columns = std::move(columns);
    return result;
}

} // namespace quendorak::run
