#include "warnings.h"
#include "text.h"

#include "terminalcolumns.h"

#include <lineindex.h>

#include <QCoreApplication>

using quendorak::run::blanksUnder;
using quendorak::run::characters;

namespace {

// The piece of a long line shown under a warning: about 80 columns around
// the span, each cut end marked with an ellipsis, so that what is printed
// does not grow with the line.
struct Excerpt {
    qsizetype from, to;
    bool cutBefore, cutAfter;
};

Excerpt excerptOf(QStringView line, qsizetype start)
{
    constexpr qsizetype width = 80, lead = 30;
    Excerpt e{0, line.size(), false, false};
    if (line.size() <= width)
        return e;
    e.from = std::max<qsizetype>(0, std::min(start - lead, line.size() - width));
    if (e.from > 0 && line[e.from].isLowSurrogate())
        --e.from;
    e.to = std::min(line.size(), e.from + width);
    if (e.to < line.size() && line[e.to].isLowSurrogate())
        ++e.to;
    e.cutBefore = e.from > 0;
    e.cutAfter = e.to < line.size();
    return e;
}

} // namespace

QString formatWarning(const QString &name, const quendorak::Diagnostic &d, QStringView line, qsizetype characterColumn)
{
    const qsizetype start = std::min(d.column - 1, line.size());
    const qsizetype spanEnd = std::min(start + std::max<qsizetype>(d.length, 1), line.size());
    QString text = Text::tr("%1:%2:%3: warning: %4 [%5]")
                       .arg(name)
                       .arg(d.line)
                       .arg(characterColumn > 0 ? characterColumn : characters(line.left(start)) + 1)
                       .arg(d.message, d.code);
    const Excerpt e = excerptOf(line, start);
    const QString ellipsis(QChar(0x2026));
    const QString margin = QStringLiteral("%1 | ").arg(d.line, 5);
    const QString blank = QString(margin.size() - 2, QLatin1Char(' ')) + QLatin1String("| ") + (e.cutBefore ? QStringLiteral(" ") : QString());
    text += QLatin1Char('\n') + margin + (e.cutBefore ? ellipsis : QString()) + line.mid(e.from, e.to - e.from).toString()
        + (e.cutAfter ? ellipsis : QString());
    const QStringView before = line.mid(e.from, start - e.from);
    const qsizetype shownEnd = std::min(spanEnd, e.to);
    const qsizetype tildes = std::max<qsizetype>(characters(line.mid(start, shownEnd - start)) - 1, 0);
    text += QLatin1Char('\n') + blank + blanksUnder(before) + QLatin1Char('^') + QString(tildes, QLatin1Char('~'));
    // A replacement on the same line is shown under its place, as gcc shows fix-it hints.
    if (d.fix && d.fix->line == d.line && !d.fix->replacement.isEmpty() && !d.fix->replacement.contains(QLatin1Char('\n'))) {
        const qsizetype fixAt = std::min(d.fix->column - 1, line.size());
        if (fixAt >= e.from && fixAt <= e.to)
            text += QLatin1Char('\n') + blank + blanksUnder(line.mid(e.from, fixAt - e.from)) + d.fix->replacement;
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
    quendorak::text::LineWalker lines(text);
    qsizetype lineEnd = -1;
    // Characters counted so far on the line, up to `counted`.
    qsizetype counted = 0, characterCount = 0;
    for (const quendorak::Diagnostic &d : found) {
        lines.toLine(d.line - 1);
        const qsizetype lineStart = lines.lineStart();
        // Found once per line: a long line may hold many warnings.
        if (lineEnd < lineStart) {
            lineEnd = quendorak::text::lineEnd(text, lineStart);
            counted = lineStart;
            characterCount = 0;
        }
        const qsizetype column = std::min(lineStart + d.column - 1, lineEnd);
        if (column < counted) {
            counted = lineStart;
            characterCount = 0;
        }
        characterCount += characters(text.mid(counted, column - counted));
        counted = column;
        w.shown << formatWarning(request.name, d, text.mid(lineStart, lineEnd - lineStart), characterCount + 1);
    }
    return w;
}
