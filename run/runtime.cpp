/*
 * Supplies the console runtime's embedded texts for a target and writes them into a given folder.
 * writeRuntime() follows the list in runtimeFiles(), so a file added there is written too, but one
 * that must be compiled also has to be named in runtimeSources().
 */
#include "runtime.h"
#include "runtext.h"

#include "runtime_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstring>

namespace quendorak::run {

std::vector<std::pair<const char *, const char *>> runtimeFiles(Target target)
{
    if (target == Target::Windows)
        return {{"conio.c", runtime_windows_conio_c}, {"crash.c", runtime_windows_crash_c}};
    return {{"conio.c", runtime_posix_conio_c}, {"windows.h", runtime_posix_windows_h}, {"crash.c", runtime_posix_crash_c}};
}

QString writeRuntime(Target target, const QString &folder)
{
    for (const auto &file : runtimeFiles(target)) {
        QFile out(QDir(folder).filePath(QString::fromLatin1(file.first)));
        const qint64 size = qint64(std::strlen(file.second));
        // flush() brings out a write error that buffering could otherwise hide until the file
        // closes.
        if (!out.open(QIODevice::WriteOnly) || out.write(file.second, size) != size || !out.flush())
            return RunText::tr("cannot write the console runtime: %1").arg(out.errorString());
    }
    return QString();
}

// Both targets have a crash.c, so the target makes no difference here.
QStringList runtimeSources(Target, const QString &folder)
{
    return {QDir(folder).filePath(QStringLiteral("crash.c"))};
}

} // namespace quendorak::run
