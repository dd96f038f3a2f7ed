/*
 * Picks the diagnostics about one source file out of a compiler's text output, line by line,
 * trying the gcc and clang form before cl's. Lines that fit neither form, or that name another
 * file, are skipped.
 */
#include "compilermessages.h"

#include <QRegularExpression>
#include <QStringList>

namespace quendorak::run {

QList<CompilerMessage> compilerMessages(const QString &output, const QString &sourceName)
{
    // gcc and clang: "NAME:LINE:COL: error: TEXT" (the column may be absent);
    // cl: "NAME(LINE): error C2065: TEXT".
    static const QRegularExpression gnu(QStringLiteral("^(.*?):(\\d+):(?:(\\d+):)? (fatal error|error|warning|note): (.*)$"));
    static const QRegularExpression msvc(QStringLiteral("^(.*?)\\((\\d+)\\): (fatal error|error|warning) \\w*: (.*)$"));
    QList<CompilerMessage> found;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        // Trimming also removes the carriage return of a CRLF line, which would otherwise end up
        // in the message text.
        const QString trimmed = line.trimmed();
        QRegularExpressionMatch m = gnu.match(trimmed);
        if (m.hasMatch() && m.captured(1) == sourceName) {
            const QString severity = m.captured(4) == QLatin1String("fatal error") ? QStringLiteral("error") : m.captured(4);
            found.append({m.captured(2).toLongLong(), m.captured(3).toLongLong(), severity, m.captured(5)});
            continue;
        }
        m = msvc.match(trimmed);
        if (m.hasMatch() && m.captured(1) == sourceName)
            found.append({m.captured(2).toLongLong(), 0, m.captured(3) == QLatin1String("warning") ? m.captured(3) : QStringLiteral("error"),
                          m.captured(4)});
    }
    return found;
}

} // namespace quendorak::run
