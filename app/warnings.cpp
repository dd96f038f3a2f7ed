#include "warnings.h"
#include "text.h"

#include "terminalcolumns.h"

#include <QCoreApplication>

using quendorak::run::blanksUnder;
using quendorak::run::characters;

QString formatWarning(const QString &name, const quendorak::Diagnostic &d, QStringView line)
{
    const qsizetype start = std::min(d.column - 1, line.size());
    const qsizetype spanEnd = std::min(start + std::max<qsizetype>(d.length, 1), line.size());
    const QStringView before = line.left(start);
    QString text = Text::tr("%1:%2:%3: warning: %4 [%5]")
                       .arg(name)
                       .arg(d.line)
                       .arg(characters(before) + 1)
                       .arg(d.message, d.code);
    const QString margin = QStringLiteral("%1 | ").arg(d.line, 5);
    const QString blank = QString(margin.size() - 2, QLatin1Char(' ')) + QLatin1String("| ");
    text += QLatin1Char('\n') + margin + line.toString();
    const qsizetype tildes = std::max<qsizetype>(characters(line.mid(start, spanEnd - start)) - 1, 0);
    text += QLatin1Char('\n') + blank + blanksUnder(before) + QLatin1Char('^') + QString(tildes, QLatin1Char('~'));
    // A replacement on the same line is shown under its place, as gcc shows fix-it hints.
    if (d.fix && d.fix->line == d.line && !d.fix->replacement.isEmpty() && !d.fix->replacement.contains(QLatin1Char('\n'))) {
        const QStringView fixBefore = line.left(std::min(d.fix->column - 1, line.size()));
        text += QLatin1Char('\n') + blank + blanksUnder(fixBefore) + d.fix->replacement;
    }
    return text;
}

QString warningCount(qsizetype n)
{
    return n == 1 ? Text::tr("1 warning") : Text::tr("%1 warnings").arg(n);
}

Warnings collectWarnings(QStringView text, const WarningRequest &request)
{
    Warnings w;
    const QList<quendorak::Diagnostic> found = quendorak::diagnose(text, request.disabled, request.keep, &w.total);
    // The diagnostics come in text order: one walk finds each one's line.
    qsizetype line = 1, lineStart = 0, at = 0;
    for (const quendorak::Diagnostic &d : found) {
        while (line < d.line && at < text.size()) {
            const QChar c = text[at++];
            if (c == QLatin1Char('\r') && at < text.size() && text[at] == QLatin1Char('\n'))
                ++at;
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
                ++line;
                lineStart = at;
            }
        }
        qsizetype lineEnd = lineStart;
        while (lineEnd < text.size() && text[lineEnd] != QLatin1Char('\n') && text[lineEnd] != QLatin1Char('\r'))
            ++lineEnd;
        w.shown << formatWarning(request.name, d, text.mid(lineStart, lineEnd - lineStart));
    }
    return w;
}
