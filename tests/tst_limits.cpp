// The quendorak binary under signals and resource limits: every signal
// that ends it removes the temporary file it was writing and leaves the old
// output as it was; threads that cannot be created (no address space for
// their stacks, a process limit) make it use fewer, never abort or hang.
#include "hostile.h"
#include "language.h"
#include "sanitizer.h"

#include <QDeadlineTimer>
#include <QDirIterator>

#include <csignal>
#include <utility>

using namespace hostile;

namespace {

// The fields of /proc/PID/stat (or of a thread's) after the command name:
// [0] is the state.
QList<QByteArray> statFields(const QString &statPath)
{
    QFile f(statPath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = f.readAll();
    return line.mid(line.lastIndexOf(')') + 2).split(' ');
}

// Whether every thread of `pid` is stopped; false once it has ended.
bool allStopped(qint64 pid)
{
    bool any = false;
    QDirIterator threads(QStringLiteral("/proc/%1/task").arg(pid), QDir::Dirs | QDir::NoDotAndDotDot);
    while (threads.hasNext()) {
        const QList<QByteArray> fields = statFields(threads.next() + QStringLiteral("/stat"));
        if (fields.isEmpty())
            continue; // a thread that just ended
        if (fields.at(0) != "T")
            return false;
        any = true;
    }
    return any;
}

// Nanoseconds that the threads of `pid` have run, or -1 once it has ended.
qint64 runTime(qint64 pid)
{
    const QList<QByteArray> state = statFields(QStringLiteral("/proc/%1/stat").arg(pid));
    if (state.isEmpty() || state.at(0) == "Z")
        return -1;
    qint64 total = 0;
    QDirIterator threads(QStringLiteral("/proc/%1/task").arg(pid), QDir::Dirs | QDir::NoDotAndDotDot);
    while (threads.hasNext()) {
        QFile f(threads.next() + QStringLiteral("/schedstat"));
        if (f.open(QIODevice::ReadOnly))
            total += f.readAll().split(' ').value(0).toLongLong();
    }
    return total;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
}

} // namespace

class TestLimits : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { useEnglish(); }
    void testSignalRemovesTemporary_data();
    void testSignalRemovesTemporary();
    void testThreadsThatCannotStart_data();
    void testThreadsThatCannotStart();
};

void TestLimits::testSignalRemovesTemporary_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("batch"); // several inputs on several threads, any of which may take the signal
    const std::pair<const char *, int> terminating[] {{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGQUIT", SIGQUIT},
                                                      {"SIGUSR1", SIGUSR1}, {"SIGUSR2", SIGUSR2}, {"SIGALRM", SIGALRM}, {"SIGVTALRM", SIGVTALRM},
                                                      {"SIGXCPU", SIGXCPU}, {"SIGPROF", SIGPROF}, {"SIGPWR", SIGPWR}, {"SIGRTMIN", SIGRTMIN}};
    for (const auto &[name, number] : terminating)
        QTest::newRow(name) << number << false;
    QTest::newRow("SIGTERM-batch") << int(SIGTERM) << true;
    QTest::newRow("SIGQUIT-batch") << int(SIGQUIT) << true;
}

// The program runs in short slices between stops, so that it can be seen,
// stopped, with its temporary file; the signal then comes as it goes on.
void TestLimits::testSignalRemovesTemporary()
{
    QFETCH(int, signal);
    QFETCH(bool, batch);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFile(dir.filePath(QStringLiteral("big.txt")), QByteArray("GDebut\n").repeated(500000)); // 3.5 MB in, 47 MB of C
    writeFile(dir.filePath(QStringLiteral("small.txt")), program);
    const QDir folder(dir.path() + (batch ? QStringLiteral("/out") : QString()));
    QVERIFY(QDir().mkpath(folder.path()));
    writeFile(folder.filePath(QStringLiteral("big.c")), keep);
    const QStringList output = batch ? QStringList {QStringLiteral("-j"), QStringLiteral("2"), QStringLiteral("-d"), QStringLiteral("out"),
                                                    QStringLiteral("small.txt")}
                                     : QStringList {QStringLiteral("-o"), QStringLiteral("big.c")};
    QProcess p;
    p.setWorkingDirectory(dir.path());
    // No core file for the signals that would write one.
    p.start(QStringLiteral("bash"), QStringList {QStringLiteral("-c"), QStringLiteral("ulimit -c 0 && exec \"$0\" \"$@\""),
                                                 QStringLiteral(QUENDORAK_BIN), QStringLiteral("-q")}
                                        + output + QStringList {QStringLiteral("big.txt")});
    QVERIFY(p.waitForStarted());
    const qint64 pid = p.processId();
    const QStringList pattern {QStringLiteral(".big.c.*")};
    QDeadlineTimer deadline(60000);
    bool seen = false;
    while (!seen && !deadline.hasExpired()) {
        // Let it run for a millisecond of processor time, then stop it.
        const qint64 before = runTime(pid);
        while (before >= 0 && runTime(pid) >= 0 && runTime(pid) < before + 1000000 && !deadline.hasExpired())
            QThread::usleep(100);
        if (runTime(pid) < 0)
            break;
        ::kill(pid_t(pid), SIGSTOP);
        while (!allStopped(pid) && runTime(pid) >= 0 && !deadline.hasExpired())
            QThread::usleep(100);
        seen = !folder.entryList(pattern, QDir::Files | QDir::Hidden).isEmpty();
        if (!seen)
            ::kill(pid_t(pid), SIGCONT);
    }
    QVERIFY2(seen, "the output was written before its temporary file could be seen");
    ::kill(pid_t(pid), signal);
    ::kill(pid_t(pid), SIGCONT);
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::CrashExit);
    QCOMPARE(p.exitCode(), signal);
    QCOMPARE(folder.entryList(pattern, QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(describe(folder.path(), QStringLiteral("big.c")), keep);
}

void TestLimits::testThreadsThatCannotStart_data()
{
    QTest::addColumn<QString>("limit"); // bash, run just before the program, as the user below
    QTest::addColumn<bool>("asNobody"); // as nobody when the test runs as root (who has no process limit)
    QTest::addColumn<bool>("batch");
    // A thread's stack takes the size of the stack limit: 4 GB of stack
    // cannot fit in 3 GB of address space.
    const QString noStacks = QStringLiteral("ulimit -s 4000000 && ulimit -v 3000000");
    const QString oneProcess = QStringLiteral("ulimit -u 1");
    QTest::newRow("address-space-one-input") << noStacks << false << false;
    QTest::newRow("address-space-batch") << noStacks << false << true;
    QTest::newRow("process-limit-one-input") << oneProcess << true << false;
    QTest::newRow("process-limit-batch") << oneProcess << true << true;
}

// A large input (converted in pieces, its warnings looked for beside it),
// or a batch of three on three threads: the same output as without a
// limit, exit 0, nothing on standard error.
void TestLimits::testThreadsThatCannotStart()
{
#ifdef QUENDORAK_UNDER_SANITIZER
    QSKIP("the sanitizers' runtimes need address space and threads of their own");
#else
    QFETCH(QString, limit);
    QFETCH(bool, asNobody);
    QFETCH(bool, batch);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0777) == 0);
    const QByteArray big = "GDebut\n" + QByteArray("GAffiche(\"[%entier]\", 1);\n").repeated(300000) + "GFin\n"; // 8 MB
    writeFile(dir.filePath(QStringLiteral("big.txt")), big);
    writeFile(dir.filePath(QStringLiteral("a.txt")), program);
    writeFile(dir.filePath(QStringLiteral("b.txt")), program);
    const QStringList args = batch ? QStringList {QStringLiteral("-j"), QStringLiteral("3"), QStringLiteral("-d"), QStringLiteral("out"),
                                                  QStringLiteral("big.txt"), QStringLiteral("a.txt"), QStringLiteral("b.txt")}
                                   : QStringList {QStringLiteral("big.txt")};
    const auto run = [&](const QString &limits) {
        QStringList words {QStringLiteral("bash"), QStringLiteral("-c"), limits + QStringLiteral(" && exec \"$0\" \"$@\""),
                           QStringLiteral(QUENDORAK_BIN)};
        if (asNobody && ::geteuid() == 0)
            words = QStringList {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                 QStringLiteral("--clear-groups"), QStringLiteral("--")} + words;
        auto p = std::make_unique<QProcess>();
        p->setWorkingDirectory(dir.path());
        const QString bash = words.takeFirst();
        p->start(bash, words + args);
        return p;
    };
    const std::unique_ptr<QProcess> free = run(QStringLiteral("true"));
    QVERIFY(free->waitForFinished(60000));
    QCOMPARE(free->exitCode(), 0);
    const QByteArray expected = batch ? describe(dir.path(), QStringLiteral("out/big.c")) : free->readAllStandardOutput();
    QVERIFY(expected.startsWith(frame));
    QVERIFY(QDir(dir.filePath(QStringLiteral("out"))).removeRecursively());

    const std::unique_ptr<QProcess> limited = run(limit);
    QVERIFY2(limited->waitForFinished(60000), "the program hung");
    const QByteArray err = limited->readAllStandardError();
    QCOMPARE(limited->exitStatus(), QProcess::NormalExit);
    QVERIFY2(limited->exitCode() == 0, err.constData());
    QCOMPARE(err, QByteArray());
    if (!batch) {
        QCOMPARE(limited->readAllStandardOutput(), expected);
        return;
    }
    QCOMPARE(describe(dir.path(), QStringLiteral("out/big.c")), expected);
    QCOMPARE(describe(dir.path(), QStringLiteral("out/a.c")), converted);
    QCOMPARE(describe(dir.path(), QStringLiteral("out/b.c")), converted);
#endif
}

QTEST_GUILESS_MAIN(TestLimits)
#include "tst_limits.moc"
