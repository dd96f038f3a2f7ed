#include "runtime.h"
#include "runtext.h"

#include "runtime_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstring>
#include <initializer_list>
#include <utility>

namespace quendorak::run {

QString writeRuntime(Target target, const QString &folder)
{
    using File = std::pair<const char *, const char *>;
    const std::initializer_list<File> posix = {
        {"conio.c", runtime_posix_conio_c}, {"windows.h", runtime_posix_windows_h}, {"crash.c", runtime_posix_crash_c}};
    const std::initializer_list<File> windows = {{"conio.c", runtime_windows_conio_c}, {"crash.c", runtime_windows_crash_c}};
    for (const File &file : target == Target::Windows ? windows : posix) {
        QFile out(QDir(folder).filePath(QString::fromLatin1(file.first)));
        const qint64 size = qint64(std::strlen(file.second));
        if (!out.open(QIODevice::WriteOnly) || out.write(file.second, size) != size || !out.flush())
            return RunText::tr("cannot write the console runtime: %1").arg(out.errorString());
    }
    return QString();
}

} // namespace quendorak::run

namespace quendorak::run {

QStringList runtimeSources(Target, const QString &folder)
{
    return {QDir(folder).filePath(QStringLiteral("crash.c"))};
}

} // namespace quendorak::run
