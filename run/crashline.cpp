/*
 * Turns a saved glibc backtrace into a line of the source: it keeps the frames that lie in the
 * given executable, passes their addresses in stack order to one addr2line process, and returns
 * the first answer that names the source with a positive line. A report that cannot be opened, no
 * usable frame or no addr2line on PATH gives 0.
 */
#include "crashline.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

namespace quendorak::run {

qsizetype crashLine(const QString &report, const QString &executable, const QString &sourceName)
{
    QFile file(report);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // Frame paths are made canonical too before they are compared, so a symbolic link to the
    // executable still matches.
    const QString program = QFileInfo(executable).canonicalFilePath();
    // glibc's frames: "PATH(+0xOFFSET)[0xADDRESS]", "PATH(SYMBOL+0xOFFSET)[...]"
    // or, outside a position-independent program, "PATH[0xADDRESS]".
    static const QRegularExpression frame(QStringLiteral("^(.*?)(?:\\((\\+0x[0-9a-fA-F]+)?[^)]*\\))?\\[(0x[0-9a-fA-F]+)\\]$"));
    QStringList addresses;
    for (const QByteArray &bytes : file.readAll().split('\n')) {
        const QRegularExpressionMatch m = frame.match(QString::fromLocal8Bit(bytes).trimmed());
        if (!m.hasMatch() || QFileInfo(m.captured(1)).canonicalFilePath() != program)
            continue;
        // "prog(+0x1149)[0x5581]" is relative: 0x1149 is used, and 0x1148 is looked up. An offset
        // that follows a symbol counts from that symbol, not from the file's start, so such a
        // frame is passed over.
        const bool relative = !m.captured(2).isEmpty();
        const bool plain = !m.captured(0).contains(QLatin1Char('('));
        if (!relative && !plain)
            continue;
        bool ok = false;
        const qulonglong at = (relative ? m.captured(2).mid(1) : m.captured(3)).toULongLong(&ok, 16);
        // A return address is just past its call: the byte before is in it.
        if (ok && at > 0)
            addresses << QStringLiteral("0x%1").arg(at - 1, 0, 16);
    }
    const QString addr2line = QStandardPaths::findExecutable(QStringLiteral("addr2line"));
    if (addresses.isEmpty() || addr2line.isEmpty())
        return 0;
    QProcess process;
    // addr2line answers in the order of its arguments, so the first match below belongs to the
    // innermost frame that has one.
    process.start(addr2line, QStringList {QStringLiteral("-e"), executable} + addresses);
    if (!process.waitForStarted(-1))
        return 0;
    process.closeWriteChannel();
    process.waitForFinished(-1);
    static const QRegularExpression place(QStringLiteral("^(.*):(\\d+)(?: \\(discriminator \\d+\\))?$"));
    for (const QByteArray &bytes : process.readAllStandardOutput().split('\n')) {
        const QRegularExpressionMatch m = place.match(QString::fromLocal8Bit(bytes).trimmed());
        if (!m.hasMatch())
            continue;
        const QString path = m.captured(1);
        if ((path == sourceName || path.endsWith(QLatin1Char('/') + sourceName)) && m.captured(2).toLongLong() > 0)
            return m.captured(2).toLongLong();
    }
    return 0;
}

} // namespace quendorak::run
