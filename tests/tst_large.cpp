// Large and hostile texts: a 256 MB text within the memory bound, and texts
// with no line feed, made only of patterns, or only of marked "Debut".
#include "corpus.h"
#include "reference_chain.h"
#include "sanitizer.h"
#include "testutil.h"

#include <QTest>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>


#ifndef QUENDORAK_UNDER_SANITIZER
namespace {
long peakKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
} // namespace
#endif

class TestLarge : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testHostile_data();
    void testHostile();
    void testLargeWithinMemoryBound();
};

void TestLarge::testHostile_data()
{
    QTest::addColumn<QString>("text");

    QString allPatterns;
    for (const quendorak::Rule &r : quendorak::rules)
        allPatterns += (r.kind == quendorak::RuleKind::Keyword ? QStringLiteral("G") : QString()) + reference::latin1(r.word);
    QString oneLine = exampleCorpus(QStringLiteral(QUENDORAK_EXAMPLES_DIR), 2 << 20);
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));

    QTest::newRow("no-line-feed") << oneLine;
    QTest::newRow("only-patterns") << allPatterns.repeated(2000);
    QTest::newRow("only-patterns-lines") << (allPatterns + QLatin1Char('\n')).repeated(2000);
    QTest::newRow("only-debut") << QStringLiteral("GDebut").repeated(200000);
}

void TestLarge::testHostile()
{
    QFETCH(QString, text);
    QString chain = text;
    reference::conversion(chain);
    QString source = text;
    const QString result = myQuendorakClass::conversion(source);
    QVERIFY(result == chain); // not QCOMPARE: the texts are too long to print
}

// Peak memory of the conversion, measured in a child process: at most 1.25
// times the input and output held as UTF-16.
void TestLarge::testLargeWithinMemoryBound()
{
#ifdef QUENDORAK_UNDER_SANITIZER
    QSKIP("sanitizers change memory use");
#else
    const pid_t pid = fork();
    QVERIFY(pid >= 0);
    if (pid == 0) {
        const long before = peakKilobytes();
        QString source = exampleCorpus(QStringLiteral(QUENDORAK_EXAMPLES_DIR), qsizetype(128) << 20);
        const double in = double(source.size()) * 2;
        const QString result = myQuendorakClass::conversion(source);
        const double out = double(result.size()) * 2;
        const double used = double(peakKilobytes() - before) * 1024;
        const double bound = 1.25 * (in + out);
        std::fprintf(stderr, "input %.0f MB, output %.0f MB, peak %.0f MB, bound %.0f MB\n", in / 1e6, out / 1e6,
                     used / 1e6, bound / 1e6);
        _exit(used <= bound ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(pid, &status, 0), pid);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
#endif
}

QTEST_APPLESS_MAIN(TestLarge)
#include "tst_large.moc"
