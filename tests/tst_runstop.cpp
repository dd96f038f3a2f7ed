// quendorak run, build and trace stopped from outside or left by their reader:
// signals during the compilation and while the program runs, a compiler that
// hangs, programs that fork, a reader that goes away, a temporary folder
// where programs cannot run, outputs that are not regular files, and file
// names that C would read otherwise. Nothing is left behind: no build
// folder, no process.
#include "child.h"
#include "require.h"
#include "language.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

namespace {

const QByteArray hello = "GDebut\n    GAffiche(\"bonjour\");\nGFin\n";
// Forks; both processes write their pid to $PIDS and wait for ever.
const QByteArray forking = "#include <unistd.h>\nGDebut\n    fork();\n"
                           "    GFichier f = GOuvrirFichier(getenv(\"PIDS\"), \"a\");\n"
                           "    GEcrireDansFichier(f, \"[%entier]\\n\", (GEntier) getpid());\n"
                           "    GFermeFichier(f);\n    GTantQue (1) pause();\nGFin\n";
// A compiler that starts a helper, writes both pids to $PIDS and never ends.
const QByteArray hangingCompiler = "#!/bin/sh\nsleep 600 &\necho $! >> \"$PIDS\"\necho $$ >> \"$PIDS\"\nwait\n";

void writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    if (executable)
        QVERIFY(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
}

// Gone, or only waiting to be reaped.
bool ended(qint64 pid)
{
    if (::kill(pid_t(pid), 0) != 0)
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) == "Z";
}

QList<qint64> pidsIn(const QString &path)
{
    QFile f(path);
    QList<qint64> pids;
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray &line : f.readAll().split('\n'))
            if (!line.isEmpty())
                pids << line.toLongLong();
    return pids;
}

} // namespace

class TestRunStop : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        useEnglish();
        QUENDORAK_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("cc")).isEmpty(), "no C compiler on this machine");
    }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>(QDir::current().filePath(QStringLiteral("runstop-XXXXXX")));
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("tmp")));
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("tmp")));
        m_env.insert(QStringLiteral("PIDS"), path(QStringLiteral("pids")));
        m_env.insert(QStringLiteral("Q"), QStringLiteral(QUENDORAK_BIN));
        writeFile(path(QStringLiteral("p.txt")), hello);
        writeFile(path(QStringLiteral("fork.txt")), forking);
        writeFile(path(QStringLiteral("hang")), hangingCompiler, true);
    }
    // The build folder is always removed.
    void cleanup() { QCOMPARE(QDir(path(QStringLiteral("tmp"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList()); }

    void testSignalStopsEverything_data();
    void testSignalStopsEverything();
    void testTimeoutStopsTheGroup_data();
    void testTimeoutStopsTheGroup();
    void testShell_data();
    void testShell();
    void testGroupProcessKillsTheGroup();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
    QProcessEnvironment m_env;
};

// A signal to quendorak while the compiler runs, or while the program runs,
// stops them and everything they started, removes the build folder, and
// ends quendorak as the signal would have.
void TestRunStop::testSignalStopsEverything_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("toGroup"); // as Ctrl-C does, to quendorak's whole process group
    QTest::addColumn<QStringList>("arguments");

    const QStringList compiling {QStringLiteral("run"), QStringLiteral("--cc"), QStringLiteral("./hang"), QStringLiteral("p.txt")};
    const QStringList running {QStringLiteral("run"), QStringLiteral("-q"), QStringLiteral("fork.txt")};
    QTest::newRow("compiling, SIGINT to the group") << int(SIGINT) << true << compiling;
    QTest::newRow("compiling, SIGTERM") << int(SIGTERM) << false << compiling;
    QTest::newRow("compiling, SIGHUP") << int(SIGHUP) << false << compiling;
    QTest::newRow("running, SIGINT to the group") << int(SIGINT) << true << running;
    QTest::newRow("running, SIGTERM") << int(SIGTERM) << false << running;
    QTest::newRow("running, SIGHUP") << int(SIGHUP) << false << running;
    // quendorak trace: gdb and the program it steps through.
    const QStringList tracing {QStringLiteral("trace"), QStringLiteral("-q"), QStringLiteral("fork.txt")};
    QTest::newRow("tracing, SIGINT to the group") << int(SIGINT) << true << tracing;
    QTest::newRow("tracing, SIGTERM") << int(SIGTERM) << false << tracing;
}

void TestRunStop::testSignalStopsEverything()
{
    QFETCH(int, signal);
    QFETCH(bool, toGroup);
    QFETCH(QStringList, arguments);
    QUENDORAK_REQUIRE(arguments.first() != QLatin1String("trace") || !QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty(),
                      "gdb is not installed (apt-get install gdb)");
    QProcess p;
    p.setWorkingDirectory(m_dir->path());
    p.setProcessEnvironment(m_env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    // setsid: quendorak leads a process group of its own, as in a shell.
    p.start(QStringLiteral("setsid"), QStringList {QStringLiteral(QUENDORAK_BIN)} + arguments);
    QVERIFY(p.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(pidsIn(path(QStringLiteral("pids"))).size() == 2, 60000);
    const QList<qint64> pids = pidsIn(path(QStringLiteral("pids")));
    const pid_t quendorak = pid_t(p.processId());
    QCOMPARE(::getpgid(quendorak), quendorak);
    QCOMPARE(::kill(toGroup ? -quendorak : quendorak, signal), 0);
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::CrashExit);
    QCOMPARE(p.exitCode(), signal);
    for (qint64 pid : pids)
        QTRY_VERIFY2_WITH_TIMEOUT(ended(pid), qPrintable(QStringLiteral("process %1 is still running").arg(pid)), 10000);
}

// --timeout stops a compiler that hangs, and a program, with what they forked.
void TestRunStop::testTimeoutStopsTheGroup_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("compiler") << QStringList {QStringLiteral("--cc"), QStringLiteral("./hang"), QStringLiteral("p.txt")}
                              << QByteArray("p.txt: the C compiler ran longer than 1 s (--timeout) and was stopped");
    QTest::newRow("program") << QStringList {QStringLiteral("-q"), QStringLiteral("fork.txt")}
                             << QByteArray("fork.txt: the program ran longer than 1 s (--timeout) and was stopped");
}

void TestRunStop::testTimeoutStopsTheGroup()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    QProcess p;
    p.setWorkingDirectory(m_dir->path());
    p.setProcessEnvironment(m_env);
    p.start(QStringLiteral(QUENDORAK_BIN), QStringList {QStringLiteral("run"), QStringLiteral("--timeout"), QStringLiteral("1")} + arguments);
    QVERIFY(p.waitForFinished(60000));
    const QByteArray err = p.readAllStandardError();
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == 1, err.constData());
    QVERIFY2(err.contains(message), err.constData());
    const QList<qint64> pids = pidsIn(path(QStringLiteral("pids")));
    QCOMPARE(pids.size(), 2);
    for (qint64 pid : pids)
        QTRY_VERIFY2_WITH_TIMEOUT(ended(pid), qPrintable(QStringLiteral("process %1 is still running").arg(pid)), 10000);
}

// Through bash: pipes whose reader leaves, special files as build outputs,
// a temporary folder mounted noexec, and names with trigraphs and quotes.
void TestRunStop::testShell_data()
{
    QTest::addColumn<bool>("needsRoot");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err"); // a part of standard error; empty: none at all

    const QByteArray silent;
    // SIGPIPE because the reader left is how such a pipeline ends: quietly, 141.
    QTest::newRow("program's reader leaves")
        << false << QStringLiteral("printf 'GDebut\\n GTantQue (1) GAffiche(\"y\\\\n\");\\nGFin\\n' > yes.txt\n"
                                   "\"$Q\" run -q yes.txt | head -c 4; echo \" ${PIPESTATUS[0]}\"")
        << QByteArray("y\ny\n 141\n") << silent;
    // The compiler's messages and quendorak's go to a reader that left.
    QTest::newRow("messages' reader leaves")
        << false << QStringLiteral("{ echo GDebut; for i in $(seq 3000); do echo \"y$i = 1;\"; done; echo GFin; } > errs.txt\n"
                                   "\"$Q\" run errs.txt 2>&1 | head -1 | cut -c1-9; echo \"${PIPESTATUS[0]}\"")
        << QByteArray("errs.txt:\n1\n") << silent;
    // On a terminal (script's), the program has it while it runs: it reads the
    // keys, and is not stopped for reading from the background.
    QTest::newRow("terminal")
        << false << QStringLiteral("cat > in.txt <<'END'\nGDebut\n GEntier n;\n GPrend(\"[%entier]\", &n);\n"
                                   " GAffiche(\"[%entier]\\n\", 2 * n);\nGFin\nEND\n"
                                   "printf '21\\n' | script -qec 'exec \"$Q\" run -q in.txt' /dev/null | tr -d '\\r'")
        << QByteArray("21\n42\n") << silent;
    QTest::newRow("build into a FIFO")
        << false << QStringLiteral("mkfifo ff; cat ff > ff.out & \"$Q\" build -q p.txt -o ff; echo $?; wait\n"
                                   "test -p ff && echo fifo; chmod +x ff.out && ./ff.out")
        << QByteArray("0\nfifo\nbonjour") << silent;
    QTest::newRow("build into /dev/null") << false << QStringLiteral("\"$Q\" build -q p.txt -o /dev/null; echo $?; test -c /dev/null && echo device")
                                          << QByteArray("0\ndevice\n") << silent;
    QTest::newRow("build into a device node") << true << QStringLiteral("mknod n c 1 3; \"$Q\" build -q p.txt -o n; echo $?; test -c n && echo device")
                                              << QByteArray("0\ndevice\n") << silent;
    QTest::newRow("build through a link, executable")
        << false << QStringLiteral("touch prog; chmod 600 prog; ln -s prog l; \"$Q\" build -q p.txt -o l; echo $?; test -L l && ./prog")
        << QByteArray("0\nbonjour") << silent;
    // In a mount namespace: TMPDIR noexec, and an empty /tmp to fall back on.
    QTest::newRow("noexec TMPDIR")
        << true << QStringLiteral("mkdir nx && mount -t tmpfs -o noexec none nx || exit\n"
                                  // A build tree under /tmp stays where it is, seen through the new /tmp.
                                  "root=$(cd \"$(dirname \"$Q\")/..\" && pwd -P); top=\n"
                                  "case $root in /tmp/*) top=${root#/tmp/}; top=${top%%/*}; mkdir -p /run/qk$$ && mount --rbind \"/tmp/$top\" /run/qk$$ ;; esac\n"
                                  "mount -t tmpfs none /tmp || exit\n"
                                  "[ -n \"$top\" ] && mkdir -p \"/tmp/$top\" && mount --rbind /run/qk$$ \"/tmp/$top\"\n"
                                  "TMPDIR=$PWD/nx \"$Q\" run -q p.txt; echo \" $? [$(ls -A nx)] [$(ls -A /tmp | grep -v -x -e \"$top\")]\"")
        << QByteArray("bonjour 0 [] []\n")
        << QByteArray("quendorak: programs cannot run from TMPDIR=");
    for (const char *name : {"y\?\?=.txt", "a\?\?/b.txt", "a\?\?/\"x.txt", "back\\slash.txt", "w\?\?\?/.txt"}) {
        const QString quoted = QStringLiteral("'%1'").arg(QString::fromLatin1(name));
        QTest::newRow(qPrintable(QStringLiteral("file named ") + QString::fromLatin1(name)))
            << false << QStringLiteral("mkdir -p \"$(dirname %1)\"; printf 'GDebut\\n    y = 1;\\nGFin\\n' > %1\n"
                                       "\"$Q\" run %1 2>&1 | grep -F -c %2").arg(quoted, QStringLiteral("'%1:2:5: error'").arg(QString::fromLatin1(name)))
            << QByteArray("1\n") << silent;
    }
}

void TestRunStop::testShell()
{
    QFETCH(bool, needsRoot);
    QFETCH(QString, script);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QUENDORAK_REQUIRE(!needsRoot || ::geteuid() == 0, "needs root (device nodes, mounts)");
    QStringList program {QStringLiteral("bash"), QStringLiteral("-c"), script};
    if (script.contains(QLatin1String("mount ")))
        program = QStringList {QStringLiteral("unshare"), QStringLiteral("-m")} + program;
    QProcess p;
    p.setWorkingDirectory(m_dir->path());
    p.setProcessEnvironment(m_env);
    p.start(program.takeFirst(), program);
    QVERIFY(p.waitForStarted());
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(60000));
    const QByteArray stderrText = p.readAllStandardError();
    QUENDORAK_REQUIRE(!needsRoot || !stderrText.contains("unshare:"), "no private mount namespace here");
    QCOMPARE(p.readAllStandardOutput(), out);
    if (err.isEmpty())
        QVERIFY2(stderrText.isEmpty(), stderrText.constData());
    else
        QVERIFY2(stderrText.contains(err), stderrText.constData());
}

// The studio's Stop: the program and what it started end together.
void TestRunStop::testGroupProcessKillsTheGroup()
{
    quendorak::run::GroupProcess p;
    p.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("sleep 600 & echo $!; wait")});
    QVERIFY(p.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(p.canReadLine(), 10000);
    const qint64 helper = p.readLine().trimmed().toLongLong();
    QVERIFY(helper > 0);
    p.killGroup();
    QVERIFY(p.waitForFinished(10000));
    QTRY_VERIFY_WITH_TIMEOUT(ended(helper), 10000);
}

QTEST_GUILESS_MAIN(TestRunStop)
#include "tst_runstop.moc"
