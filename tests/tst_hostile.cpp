// The quendorak binary under hostile use: special files, broken standard
// input, outputs that are inputs, descriptor limits, invalid UTF-16/32,
// full disks, odd names and signals. Every row checks the exit status, the
// message and the bytes of every file involved.
#include "language.h"
#include "require.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

#include <QScopeGuard>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Files = QMap<QString, QByteArray>;

const QByteArray frame = "#include <stdio.h>\n#include <stdlib.h>\n#include <windows.h>\n\nint main(int argc, char *argv[])\n{";
const QByteArray program = "GDebut\nGAffiche(\"[%entier]\", 1);\nGFin\n";
const QByteArray converted = frame + "\nprintf(\"%d\", 1);\nreturn 0;\n}\n\n\n";
const QByteArray keep = "keep\n";

QByteArray utf16(const char *ascii, bool bigEndian)
{
    QByteArray out;
    for (const char *p = ascii; *p; ++p)
        out += bigEndian ? QByteArray(1, '\0') + *p : QByteArray(1, *p) + '\0';
    return out;
}

// What a path holds: its bytes, or what kind of file it is when it is not
// a regular one; "mode:NAME" keys give the permission bits instead.
QByteArray describe(const QString &dir, const QString &key)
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

} // namespace

class TestHostile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { useEnglish(); }
    void testHostileUse_data();
    void testHostileUse();
    void testSignalRemovesTemporary_data();
    void testSignalRemovesTemporary();
    void testBatchReportsInInputOrder();
};

void TestHostile::testHostileUse_data()
{
    QTest::addColumn<bool>("needsRoot");
    QTest::addColumn<QString>("setup");   // bash, run in the test folder first
    QTest::addColumn<QString>("command"); // bash words after the program's path ($Q)
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("message"); // standard error holds it (empty: standard error is empty)
    QTest::addColumn<Files>("files");         // "<stdout>" for standard output

    const QString none;
    const QByteArray silent;
    const Files untouched {{QStringLiteral("p.txt"), program}, {QStringLiteral("o.c"), keep}};

    // Special files: written in place, never replaced.
    QTest::newRow("device-node") << true << QStringLiteral("mknod n c 1 3") << QStringLiteral("-o n p.txt") << 0 << silent
                                 << Files {{QStringLiteral("n"), "<char-device>"}, {QStringLiteral("p.txt"), program}};
    QTest::newRow("dev-null") << false << none << QStringLiteral("-o /dev/null p.txt") << 0 << silent << untouched;
    QTest::newRow("dev-full") << false << none << QStringLiteral("-o /dev/full p.txt") << 1
                              << QByteArray("/dev/full: cannot write: No space left on device") << untouched;
    QTest::newRow("fifo") << false << QStringLiteral("mkfifo f; cat f > fifo.out &") << QStringLiteral("-o f p.txt") << 0 << silent
                          << Files {{QStringLiteral("f"), "<fifo>"}, {QStringLiteral("fifo.out"), converted}};

    // Standard input that cannot be read, or that is the output.
    QTest::newRow("stdin-directory") << false << none << QStringLiteral("-o o.c < adir") << 1
                                     << QByteArray("<stdin>: cannot read standard input: Is a directory") << untouched;
    QTest::newRow("stdin-closed") << false << none << QStringLiteral("-o o.c <&-") << 1
                                  << QByteArray("<stdin>: cannot read standard input: it is closed") << untouched;
    QTest::newRow("stdin-write-only") << false << none << QStringLiteral("-o o.c 0>>zz") << 1
                                      << QByteArray("<stdin>: cannot read standard input: Bad file descriptor") << untouched;
    QTest::newRow("output-is-stdin") << false << none << QStringLiteral("-o p.txt < p.txt") << 1
                                     << QByteArray("<stdin>: the output 'p.txt' is the input itself; nothing written") << untouched;
    QTest::newRow("output-is-stdin-through-link") << false << QStringLiteral("ln -s p.txt l.c") << QStringLiteral("-o l.c < p.txt") << 1
                                                  << QByteArray("is the input itself") << untouched;

    // Batches: every output checked against every input first.
    QTest::newRow("batch-output-is-other-input")
        << false << QStringLiteral("mkdir out && ln -s ../a.txt out/b.c") << QStringLiteral("-d out a.txt b.txt") << 1
        << QByteArray("b.txt: the output 'out/b.c' is the input 'a.txt'; nothing written")
        << Files {{QStringLiteral("a.txt"), program}, {QStringLiteral("b.txt"), program}, {QStringLiteral("out/a.c"), converted},
                  {QStringLiteral("out/b.c"), "<link>"}};
    QTest::newRow("batch-hard-link") << false << QStringLiteral("mkdir out && ln a.txt out/b.c") << QStringLiteral("-d out b.txt a.txt") << 1
                                     << QByteArray("b.txt: the output 'out/b.c' is the input 'a.txt'")
                                     << Files {{QStringLiteral("a.txt"), program}, {QStringLiteral("out/a.c"), converted}};
    QTest::newRow("jobs-over-descriptor-limit")
        << false << QStringLiteral("mkdir many && for i in $(seq 300); do cp p.txt many/f$i.txt; done; ulimit -n 48")
        << QStringLiteral("-j 1000 -d many-out many/*.txt") << 0 << silent
        << Files {{QStringLiteral("many-out/f1.c"), converted}, {QStringLiteral("many-out/f300.c"), converted}};

    // UTF-16 and UTF-32: invalid units refused, the byte-order mark decides.
    QTest::newRow("utf16-odd-byte") << false << QStringLiteral("printf 'ab\\377' > u") << QStringLiteral("-e utf-16le -o o.c u") << 1
                                    << QByteArray("u: not valid UTF-16LE at line 1, column 2") << untouched;
    QTest::newRow("utf16-lone-low-surrogate") << false << QStringLiteral("printf 'a\\0\\n\\0\\0\\334b\\0' > u") << QStringLiteral("-e utf-16le u") << 1
                                              << QByteArray("u: not valid UTF-16LE at line 2, column 1") << untouched;
    QTest::newRow("utf16-high-surrogate-at-end") << false << QStringLiteral("printf '\\0a\\330\\0' > u") << QStringLiteral("-e utf-16be u") << 1
                                                 << QByteArray("u: not valid UTF-16BE at line 1, column 2") << untouched;
    QTest::newRow("utf32-past-max") << false << QStringLiteral("printf 'a\\0\\0\\0\\0\\0\\021\\0' > u") << QStringLiteral("-e utf-32le u") << 1
                                    << QByteArray("u: not valid UTF-32LE at line 1, column 2") << untouched;
    QTest::newRow("utf32-surrogate-value") << false << QStringLiteral("printf '\\0\\0\\330\\0' > u") << QStringLiteral("-e UTF-32BE u") << 1
                                           << QByteArray("u: not valid UTF-32BE at line 1, column 1") << untouched;
    QTest::newRow("utf16-big-endian-mark") << false << QStringLiteral("printf '\\376\\377\\0G\\0E\\0n\\0t\\0i\\0e\\0r' > u")
                                           << QStringLiteral("-e utf-16 u") << 0 << silent
                                           << Files {{QStringLiteral("<stdout>"), "\xFE\xFF" + utf16("int", true)}};
    QTest::newRow("utf16-no-mark") << false << QStringLiteral("printf 'G\\0P\\0a\\0u\\0s\\0e\\0' > u") << QStringLiteral("-e utf-16 u") << 1
                                   << QByteArray("u: UTF-16 text without a byte-order mark; give --encoding utf-16le or utf-16be")
                                   << Files {{QStringLiteral("<stdout>"), {}}};
    QTest::newRow("utf16-mark-contradicts") << false << QStringLiteral("printf '\\376\\377\\0G' > u") << QStringLiteral("-e utf-16le u") << 1
                                            << QByteArray("u: the byte-order mark says UTF-16BE, not UTF-16LE") << untouched;
    QTest::newRow("utf16-mark-above-header") << false << QStringLiteral("printf '\\377\\376G\\0A\\0t\\0t\\0e\\0n\\0d\\0' > u")
                                             << QStringLiteral("-e utf-16 u") << 0 << silent
                                             << Files {{QStringLiteral("<stdout>"), "\xFF\xFE" + utf16("#include <conio.c>\nsleep", false)}};
    QTest::newRow("utf8-mark-other-spellings") << false << QStringLiteral("printf '\\357\\273\\277GAttend' > u")
                                               << QStringLiteral("-e u-t-f-8 u && \"$Q\" -e UTF_8 u") << 0 << silent
                                               << Files {{QStringLiteral("<stdout>"), "\xEF\xBB\xBF#include <conio.c>\nsleep\xEF\xBB\xBF#include <conio.c>\nsleep"}};
    QTest::newRow("windows-1252-undefined-bytes") << false << QStringLiteral("printf 'a\\201\\215\\217\\220\\235[si]' > w")
                                                  << QStringLiteral("-e windows-1252 w") << 0 << silent
                                                  << Files {{QStringLiteral("<stdout>"), "a\x81\x8D\x8F\x90\x9Dif"}};

    // Command-line edges.
    QTest::newRow("help-to-full-device") << false << none << QStringLiteral("--help > /dev/full") << 1
                                         << QByteArray("quendorak: cannot write standard output: No space left on device") << untouched;
    QTest::newRow("empty-output-name") << false << none << QStringLiteral("-o '' p.txt") << 2
                                       << QByteArray("quendorak: --output needs a file name") << untouched;
    QTest::newRow("empty-output-dir") << false << none << QStringLiteral("-d '' p.txt") << 2
                                      << QByteArray("quendorak: --output-dir needs a directory name") << untouched;

    // The system's reasons, and names that are not valid UTF-8.
    QTest::newRow("full-disk") << true << QStringLiteral("mkdir full && mount -t tmpfs -o size=16k none full && echo keep > full/x.c && head -c 40000 /dev/zero | tr '\\0' a > big.txt")
                               << QStringLiteral("-o full/x.c big.txt; s=$?; ls -A full; exit $s") << 1
                               << QByteArray("full/x.c: cannot write: No space left on device")
                               << Files {{QStringLiteral("<stdout>"), "x.c\n"}};
    QTest::newRow("link-loop") << false << QStringLiteral("ln -s loop1 loop2 && ln -s loop2 loop1") << QStringLiteral("-o o.c loop1") << 1
                               << QByteArray("loop1: cannot read: Too many levels of symbolic links") << untouched;
    QTest::newRow("name-not-utf8") << false << QStringLiteral("cp p.txt $'caf\\351.txt'") << QStringLiteral("-d out $'caf\\351.txt'") << 0 << silent
                                   << Files {{QString::fromLatin1("out/caf\xE9.c"), converted}};
    QTest::newRow("name-not-utf8-missing") << false << none << QStringLiteral("$'caf\\351.txt'") << 1
                                           << QByteArray("caf\\xE9.txt: no such file") << untouched;

    // Lines end at CR, LF and CRLF for warnings.
    QTest::newRow("lone-cr-lines") << false << QStringLiteral("printf 'x\\r  GAfiche\\r\\n [Si]\\n' > cr.txt") << QStringLiteral("-o o.c cr.txt") << 0
                                   << QByteArray("cr.txt:2:3: warning: unknown keyword 'GAfiche'")
                                   << Files {{QStringLiteral("o.c"), "x\r  GAfiche\r\n [Si]\n"}};
    QTest::newRow("mode-kept") << false << QStringLiteral("chmod 444 o.c") << QStringLiteral("-o o.c p.txt") << 0 << silent
                               << Files {{QStringLiteral("o.c"), converted}, {QStringLiteral("mode:o.c"), "444"}};
}

void TestHostile::testHostileUse()
{
    QFETCH(bool, needsRoot);
    QFETCH(QString, setup);
    QFETCH(QString, command);
    QFETCH(int, code);
    QFETCH(QByteArray, message);
    QFETCH(Files, files);

    const bool root = ::geteuid() == 0;
    QUENDORAK_REQUIRE(!needsRoot || root, "needs root (device nodes, or a private mount namespace for a small tmpfs)");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // QTemporaryDir cannot remove names that are not valid UTF-8.
    const auto removeAll = qScopeGuard([&] { QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), dir.path()}); });
    for (const char *name : {"p.txt", "a.txt", "b.txt"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(program) == program.size());
    }
    {
        QFile f(dir.filePath(QStringLiteral("o.c")));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(keep) == keep.size());
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("adir")));

    const QString script = (setup.isEmpty() ? QString() : setup + QStringLiteral("\n")) + QStringLiteral("\"$Q\" ") + command;
    QStringList program {QStringLiteral("bash"), QStringLiteral("-c"), script};
    if (needsRoot && setup.contains(QLatin1String("mount ")))
        program.prepend(QStringLiteral("-m")), program.prepend(QStringLiteral("unshare"));
    QProcess p;
    p.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("Q"), QStringLiteral(QUENDORAK_BIN));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(program.takeFirst(), program);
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

// SIGINT, SIGTERM and SIGHUP while an output is being written remove the
// temporary file and leave the old output as it was.
void TestHostile::testSignalRemovesTemporary_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestHostile::testSignalRemovesTemporary()
{
    QFETCH(int, signal);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        QFile big(dir.filePath(QStringLiteral("big.txt"))); // 24 MB of input, 330 MB of C
        QVERIFY(big.open(QIODevice::WriteOnly));
        big.write(QByteArray("GDebut\n").repeated(3500000));
        QFile old(dir.filePath(QStringLiteral("x.c")));
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write(keep) == keep.size());
    }
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(QUENDORAK_BIN), {QStringLiteral("-o"), QStringLiteral("x.c"), QStringLiteral("big.txt")});
    QVERIFY(p.waitForStarted());
    const QDir folder(dir.path());
    // Until the temporary file is there (330 MB take far longer to write
    // than a look), or the program has ended.
    QStringList temporaries;
    do
        temporaries = folder.entryList({QStringLiteral(".x.c.*")}, QDir::Files | QDir::Hidden);
    while (temporaries.isEmpty() && !p.waitForFinished(1));
    QVERIFY2(!temporaries.isEmpty(), "the program ended before its temporary file was seen");
    ::kill(pid_t(p.processId()), signal);
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::CrashExit);
    QCOMPARE(folder.entryList({QStringLiteral(".x.c.*")}, QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(describe(dir.path(), QStringLiteral("x.c")), keep);
}

// Messages come in input order whatever order the conversions end in.
void TestHostile::testBatchReportsInInputOrder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList args {QStringLiteral("-j"), QStringLiteral("4"), QStringLiteral("-d"), dir.filePath(QStringLiteral("out"))};
    QByteArray expected;
    for (int i = 0; i < 12; ++i) {
        const QString name = dir.filePath(QStringLiteral("f%1.txt").arg(i));
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Uneven sizes so that the conversions end out of order.
        f.write(QByteArray("GAfiche\n") + QByteArray("x\n").repeated(i % 3 == 0 ? 2000000 : 1));
        args << name;
        expected += name.toLocal8Bit() + ":1:1: warning: unknown keyword 'GAfiche' left as is; did you mean 'GAffiche'? [unknown-keyword]\n"
                    "    1 | GAfiche\n      | ^~~~~~~\n      | GAffiche\n";
    }
    QProcess p;
    p.start(QStringLiteral(QUENDORAK_BIN), args);
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(p.readAllStandardError(), expected + "12 warnings\n");
}

QTEST_GUILESS_MAIN(TestHostile)
#include "tst_hostile.moc"
