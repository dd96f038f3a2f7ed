// The hostile tests' fixture: a fresh folder holding a program in p.txt,
// a.txt and b.txt, "keep\n" in o.c, and an empty adir/; a bash script run
// there with $Q naming the quendorak binary; and checks of its exit status,
// its standard error and the bytes of every file involved.
#pragma once

#include "require.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hostile {

using Files = QMap<QString, QByteArray>;

const QByteArray frame = "#include <stdio.h>\n#include <stdlib.h>\n#include <windows.h>\n\nint main(int argc, char *argv[])\n{";
const QByteArray program = "GDebut\nGAffiche(\"[%entier]\", 1);\nGFin\n";
const QByteArray converted = frame + "\nprintf(\"%d\", 1);\nreturn 0;\n}\n\n\n";
const QByteArray keep = "keep\n";

// What a path holds: its bytes, or what kind of file it is when it is not
// a regular one; "mode:NAME" keys give the permission bits instead.
inline QByteArray describe(const QString &dir, const QString &key)
{
    const bool mode = key.startsWith(QLatin1String("mode:"));
    // Keys are Latin-1 so that a row can name a file by bytes that are not UTF-8.
    const QByteArray path = QFile::encodeName(dir) + '/' + (mode ? key.mid(5) : key).toLatin1();
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return "<missing>";
    if (mode)
        return QByteArray::number(st.st_mode & 0777, 8);
    if (S_ISCHR(st.st_mode))
        return "<char-device>";
    if (S_ISFIFO(st.st_mode))
        return "<fifo>";
    if (S_ISLNK(st.st_mode))
        return "<link>";
    QFile f;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0 || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return "<unreadable>";
    return f.readAll();
}

// Who runs the program: the test's user, or (when the test runs as root)
// the unprivileged user nobody, for what root may always do.
enum class User { Self, Nobody };

// Runs `setup`, then `"$Q" command`, in a fresh fixture (the setup always as
// the test's user), and checks the outcome. Call it last: it may skip.
inline void runScript(bool needsRoot, User user, const QString &setup, const QString &command, int code,
                      const QByteArray &message, const Files &files)
{
    const bool root = ::geteuid() == 0;
    QUENDORAK_REQUIRE(!needsRoot || root, "needs root (device nodes, other users' files, or a private mount namespace for a small tmpfs)");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // QTemporaryDir cannot remove names that are not valid UTF-8, nor
    // folders left read-only.
    const auto removeAll = qScopeGuard([&] {
        QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+rwx"), dir.path()});
        QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), dir.path()});
    });
    for (const char *name : {"p.txt", "a.txt", "b.txt"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(program) == program.size());
    }
    {
        QFile f(dir.filePath(QStringLiteral("o.c")));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(keep) == keep.size());
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("adir")));

    const bool asNobody = user == User::Nobody && root;
    if (asNobody)
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0777) == 0);
    QString script = setup.isEmpty() ? QString() : setup + QStringLiteral("\n");
    if (user == User::Nobody) // the command given to a shell of its own, as the other user
        script += QStringLiteral("exec %1bash -c \"$QCOMMAND\"")
                      .arg(asNobody ? QStringLiteral("setpriv --reuid=65534 --regid=65534 --clear-groups -- ") : QString());
    else
        script += QStringLiteral("\"$Q\" ") + command;
    QStringList words {QStringLiteral("bash"), QStringLiteral("-c"), script};
    if (needsRoot && setup.contains(QLatin1String("mount ")))
        words.prepend(QStringLiteral("-m")), words.prepend(QStringLiteral("unshare"));
    QProcess p;
    p.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("Q"), QStringLiteral(QUENDORAK_BIN));
    env.insert(QStringLiteral("QCOMMAND"), QStringLiteral("\"$Q\" ") + command);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(words.takeFirst(), words);
    QVERIFY(p.waitForStarted());
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(60000));
    const QByteArray err = p.readAllStandardError();
    const QByteArray out = p.readAllStandardOutput();
    QUENDORAK_REQUIRE(!needsRoot || !err.contains("unshare:"), "no private mount namespace here");
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == code, err.constData());
    if (message.isEmpty())
        QVERIFY2(err.isEmpty(), err.constData());
    else
        QVERIFY2(err.contains(message), err.constData());

    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (it.key() == QLatin1String("<stdout>")) {
            QCOMPARE(out, it.value());
            continue;
        }
        // A FIFO's reader may still be writing what it read.
        QByteArray actual = describe(dir.path(), it.key());
        for (int i = 0; i < 200 && actual != it.value(); ++i) {
            QThread::msleep(10);
            actual = describe(dir.path(), it.key());
        }
        QCOMPARE(actual, it.value());
    }
}

} // namespace hostile
