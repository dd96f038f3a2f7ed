/*
 * Builds the bwrap command words for a helper, and finds which folders outside the system's hold
 * libraries mapped into this process.
 */
#include "sandboxwords.h"

#include "containment.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace quendorak::serve {

QStringList sandboxWords(const QString &bubblewrap, const QString &folder, const QStringList &more)
{
    QStringList words = run::sandboxPrefix(bubblewrap, folder);
    // The closing "--" ends bwrap's options, so it is taken off and put back after `more`; words
    // behind it would be read as the command.
    words.removeLast(); // "--"
    return words << more << QStringLiteral("--");
}

QStringList ownLibraryFolders()
{
    QStringList folders;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return folders;
    QSet<QString> seen;
    const QList<QByteArray> lines = maps.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const qsizetype at = line.indexOf(" /");
        if (at < 0 || !line.contains(".so"))
            continue;
        const QString path = QFile::decodeName(line.mid(at + 1).trimmed());
        if (path.startsWith(QLatin1String("/usr/")) || path.startsWith(QLatin1String("/lib")))
            continue;
        const QString folder = QFileInfo(path).absolutePath();
        // A library is mapped in several pieces, so its folder comes up more than once and is
        // listed the first time.
        if (!seen.contains(folder) && QFileInfo(folder).isDir()) {
            seen.insert(folder);
            folders << folder;
        }
    }
    return folders;
}

} // namespace quendorak::serve
