// The quendorak binary on large work: a large input streamed into its
// output, a batch of 40,000 inputs whose outputs are other inputs, and a
// batch replacing more outputs than one round syncs together.
#include "convert.h"
#include "files.h"
#include "language.h"
#include "process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

class TestBatch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { useEnglish(); }
    void testLargeStreamed_data();
    void testLargeStreamed();
    void testLargeStrictLeavesNothing();
    void testOutputsThatAreInputsAt40k();
    void testReplacingOverRounds();
};

void TestBatch::testLargeStreamed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray program = "GDebut\r\n    GAffiche(\"\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80 [%entier]\", 1); GAttend(5);\r\nGFin\r\n";
    const qsizetype times = 3 * 1024 * 1024 / program.size(); // past the size from which inputs stream
    QTest::newRow("crlf, multi-byte") << program.repeated(times);
    QTest::newRow("mark, line feeds") << QByteArray("\xef\xbb\xbf") + QByteArray(program).replace("\r\n", "\n").repeated(times);
    QTest::newRow("one line") << QByteArray(program).replace("\r\n", " ").repeated(times);
}

// Streamed on one thread or several, a large input's output is the whole
// text's, and no temporary file is left beside it.
void TestBatch::testLargeStreamed()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("p.txt")), bytes);
    const QByteArray whole = convertBytes(bytes, *Codec::forName(QStringLiteral("utf-8"))).output;
    for (const char *jobs : {"-j1", "-j4"}) {
        const Run run = runQuendorak({QStringLiteral("-q"), QLatin1String(jobs), QStringLiteral("-o"), QStringLiteral("p.c"), QStringLiteral("p.txt")}, {},
                                  dir.path());
        QCOMPARE(run.code, 0);
        QVERIFY(readAll(dir.filePath(QStringLiteral("p.c"))) == whole);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("p.c"), QStringLiteral("p.txt")}));
    }
}

// With --strict, a large input with warnings, streamed into a temporary
// file, leaves the existing output as it was and nothing beside it.
void TestBatch::testLargeStrictLeavesNothing()
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("p.txt")), QByteArray("GAfiche(1);\n").repeated(300000));
    writeFile(dir.filePath(QStringLiteral("p.c")), "before\n");
    const Run run = runQuendorak({QStringLiteral("-q"), QStringLiteral("--strict"), QStringLiteral("-o"), QStringLiteral("p.c"),
                               QStringLiteral("p.txt")}, {}, dir.path());
    QCOMPARE(run.code, 1);
    QVERIFY(run.err.contains("with --strict; nothing written"));
    QCOMPARE(readAll(dir.filePath(QStringLiteral("p.c"))), QByteArray("before\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("p.c"), QStringLiteral("p.txt")}));
}

// 40,000 inputs, each but the last two with an output that is a hard link
// to the next input: each of those is refused, naming that input, in
// order, and nothing is written over any input; the last two convert. A
// correctness test at that size: the check must not be pairwise to be quick.
void TestBatch::testOutputsThatAreInputsAt40k()
{
    constexpr int count = 40000;
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("i")) && QDir(dir.path()).mkdir(QStringLiteral("o")));
    const QByteArray base = QFile::encodeName(dir.path());
    QStringList args {QStringLiteral("-q"), QStringLiteral("-d"), QStringLiteral("o")};
    QByteArray expected;
    for (int k = 0; k < count; ++k) {
        const QByteArray input = base + "/i/" + QByteArray::number(k) + ".txt";
        const int fd = ::open(input.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644); // empty: quick to make and remove
        QVERIFY(fd >= 0);
        ::close(fd);
        args << QStringLiteral("i/%1.txt").arg(k);
        if (k > 0 && k < count - 1) {
            QCOMPARE(::link(input.constData(), (base + "/o/" + QByteArray::number(k - 1) + ".c").constData()), 0);
            expected += "i/" + QByteArray::number(k - 1) + ".txt: the output 'o/" + QByteArray::number(k - 1)
                        + ".c' is the input 'i/" + QByteArray::number(k) + ".txt'; nothing written\n";
        }
    }
    const Run run = runQuendorak(args, {}, dir.path());
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err == expected, run.err.left(400).constData());
    QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("i/1.txt"))).size(), 0);
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("o/%1.c").arg(count - 2))));
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("o/%1.c").arg(count - 1))));
    QCOMPARE(QDir(dir.filePath(QStringLiteral("o"))).entryList(QDir::Files | QDir::Hidden).size(), count);
}

// 2,100 existing outputs replaced, more than one round, with few
// descriptors allowed: each replaced file is held only through its rename,
// so the second round still has descriptors for its temporary files; every
// output is the new text, and no temporary file is left.
void TestBatch::testReplacingOverRounds()
{
    constexpr int count = 2100;
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("i")) && QDir(dir.path()).mkdir(QStringLiteral("o")));
    const QByteArray program = "GDebut\n    GAffiche(\"[%entier]\", 1);\nGFin\n";
    QStringList args {QStringLiteral("ulimit -n 64 && exec \"$0\" \"$@\""), QStringLiteral(QUENDORAK_BIN), QStringLiteral("-q"),
                      QStringLiteral("-j"), QStringLiteral("8"), QStringLiteral("-d"), QStringLiteral("o")};
    for (int k = 0; k < count; ++k) {
        writeFile(dir.filePath(QStringLiteral("i/%1.txt").arg(k)), program);
        writeFile(dir.filePath(QStringLiteral("o/%1.c").arg(k)), "old\n");
        args << QStringLiteral("i/%1.txt").arg(k);
    }
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral("bash"), QStringList {QStringLiteral("-c")} + args);
    QVERIFY(p.waitForFinished(120000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().left(400).constData());
    const QByteArray converted = convertBytes(program, *Codec::forName(QStringLiteral("utf-8"))).output;
    for (int k : {0, 2047, 2048, count - 1})
        QCOMPARE(readAll(dir.filePath(QStringLiteral("o/%1.c").arg(k))), converted);
    QCOMPARE(QDir(dir.filePath(QStringLiteral("o"))).entryList(QDir::Files | QDir::Hidden).size(), count);
}

QTEST_APPLESS_MAIN(TestBatch)
#include "tst_batch.moc"
