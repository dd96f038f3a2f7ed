// The entry point's contract: in place and returned, shared storage,
// untouched texts, any UTF-16, concurrent calls, and failure leaving the
// caller's text as it was.
#include "reference_chain.h"
#include "sanitizer.h"
#include "testutil.h"

#include <QTest>

#include <new>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>


// Calls myQuendorakClass::conversion() directly and checks both of its results, the text changed
// in place and the text returned. Several tests compare addresses from constData() as well as
// contents, to show when QString storage is shared and when a text has been left alone. The
// concurrent test takes its expected texts from reference::conversion(), and the out-of-memory
// test works in a forked child so that its limit does not touch the other tests.
class TestInterface : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testInPlace_data();
    void testInPlace();
    void testUnchangedTextKeepsStorage();
    void testAnyUtf16Kept_data();
    void testAnyUtf16Kept();
    void testConcurrentCalls();
    void testOutOfMemoryLeavesSource();
};

void TestInterface::testInPlace_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("plain") << QStringLiteral("int x = 1;\n") << QStringLiteral("int x = 1;\n");
    QTest::newRow("keyword") << QStringLiteral("GAffiche(\"hi\");") << QStringLiteral("printf(\"hi\");");
    // GAttend needs the console header, so the result grows at the top of the text as well as at
    // the keyword.
    QTest::newRow("header") << QStringLiteral("GAttend(1);") << consoleHeader() + QStringLiteral("sleep(1);");
}

void TestInterface::testInPlace()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);

    QString source = input;
    const QString result = myQuendorakClass::conversion(source);
    QCOMPARE(source, expected);
    QCOMPARE(result, expected);
    // constData() does not detach, unlike data() on a non-const string, so equal addresses mean
    // that both strings share one buffer.
    QCOMPARE(result.constData(), source.constData()); // one shared text
    QCOMPARE(input.isNull(), expected.isNull());
}

void TestInterface::testUnchangedTextKeepsStorage()
{
    // Gx begins like a keyword but is none, so the text gives the converter something to look at
    // and nothing to change.
    const QString original = QStringLiteral("for (i = 0; i < n; i++) a[i] = Gx + g;\n").repeated(5000);
    QString source = original;
    const QString result = myQuendorakClass::conversion(source);
    QCOMPARE(result, original);
    // Nothing to rewrite: no new text was made.
    QCOMPARE(source.constData(), original.constData());
    // The three strings shared one buffer from the start; a detach anywhere in the call would show
    // as a different address.
    QCOMPARE(result.constData(), original.constData());
}

void TestInterface::testAnyUtf16Kept_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // Half a surrogate pair is not valid Unicode text, but a QString can hold it. These rows put
    // such units, and NUL, on both sides of a keyword to show that they neither stop the
    // conversion nor get replaced.
    const QChar high(char16_t(0xD800)), low(char16_t(0xDC00)), nul(char16_t(0));
    QTest::newRow("accents") << QStringLiteral("/* \u00E9t\u00E9 */ GPause") << QStringLiteral("/* \u00E9t\u00E9 */ getch();");
    QTest::newRow("emoji") << QStringLiteral("GAffiche(\"\U0001F600\");") << QStringLiteral("printf(\"\U0001F600\");");
    QTest::newRow("lone-high") << QString(high) + QStringLiteral("GVide") + high
                               << QString(high) + QStringLiteral("void") + high;
    QTest::newRow("lone-low") << QString(low) + QStringLiteral("[si]") + low << QString(low) + QStringLiteral("if") + low;
    QTest::newRow("nul") << QString(nul) + QStringLiteral("[et]") + nul << QString(nul) + QStringLiteral("&&") + nul;
    // U+FF27 looks like a G but is another character, so no keyword starts here.
    QTest::newRow("fullwidth-G") << QStringLiteral("\uFF27Affiche") << QStringLiteral("\uFF27Affiche");
}

void TestInterface::testAnyUtf16Kept()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(converted(input), expected);
}

void TestInterface::testConcurrentCalls()
{
    // Different texts per thread, each checked against the plain chain.
    std::vector<QString> texts, expected;
    // The texts differ in length, from 300 to 650 blocks, and in the number t, so a mix-up between
    // threads shows in the result.
    for (int t = 0; t < 8; ++t) {
        QString text;
        for (int i = 0; i < 300 + t * 50; ++i)
            text += QStringLiteral("GDebut\nGAffiche(\"[%entier] [rouge]\\n\", %1);\nGAttend(%2);\n[si] GFin\n")
                        .arg(i)
                        .arg(t);
        texts.push_back(text);
        QString copy = text;
        // The expected texts are worked out here, before the first thread starts.
        expected.push_back(reference::conversion(copy));
    }
    // One counter per thread, so no lock is needed. The counts are compared after the joins, since
    // QCOMPARE belongs in the test function: on failure it returns from the function it stands in.
    std::vector<int> failures(texts.size(), 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < texts.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 40; ++round) {
                // source shares its buffer with texts[t], so the conversion has to detach before
                // changing it; otherwise the next round would start from converted text.
                QString source = texts[t];
                const QString result = myQuendorakClass::conversion(source);
                if (result != expected[t] || source != expected[t])
                    ++failures[t];
            }
        });
    }
    for (std::thread &th : threads)
        th.join();
    for (std::size_t t = 0; t < texts.size(); ++t)
        QCOMPARE(failures[t], 0);
}

// In a child process with a lowered address-space limit, a text whose
// expansion cannot fit: std::bad_alloc reaches the caller and the text is
// exactly as it was passed in.
void TestInterface::testOutOfMemoryLeavesSource()
{
#ifdef QUENDORAK_UNDER_SANITIZER
    QSKIP("address-space limits do not work under sanitizers");
#else
    // The child's exit statuses. Intact is the one that passes, so a limit that could not be set
    // also fails the test.
    enum { Intact = 0, Changed = 1, NoException = 2, OtherException = 3, NoLimit = 4 };
    const pid_t pid = fork();
    QVERIFY(pid >= 0);
    if (pid == 0) {
        // Each marked "Debut" grows from 6 to 95 characters: 8 MB of them
        // would need about 130 MB, while the limit leaves 48 MB free.
        QString source = QStringLiteral("GDebut").repeated(700000);
        // This constructor copies the characters, so the comparison text does not share a buffer
        // with source and would reveal a change made in place. It is made before the limit, while
        // memory is still plentiful.
        const QString original(source.constData(), source.size());
        long pages = 0;
        if (FILE *f = fopen("/proc/self/statm", "r")) {
            if (fscanf(f, "%ld", &pages) != 1)
                pages = 0;
            fclose(f);
        }
        if (pages == 0)
            _exit(NoLimit);
        // The first number in statm is the size of the address space in pages. With 20000 pages of
        // 4096 bytes the limit is 81920000 + 50331648 bytes, so the room left is the same however
        // large the test program is.
        const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (48u << 20);
        const rlimit rl {limit, limit};
        if (setrlimit(RLIMIT_AS, &rl) != 0)
            _exit(NoLimit);
        // Stands if the conversion returns normally, which would mean that the limit did not bite.
        int status = NoException;
        try {
            myQuendorakClass::conversion(source);
        } catch (const std::bad_alloc &) {
            status = source == original ? Intact : Changed;
        } catch (...) {
            status = OtherException;
        }
        // _exit() skips exit handlers and does not flush the output buffers copied from the
        // parent, so the test log is not printed twice.
        _exit(status);
    }
    int status = 0;
    QCOMPARE(waitpid(pid, &status, 0), pid);
    // A child ended by a signal, such as an abort on an uncaught exception, has no exit status to
    // compare and fails here.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), int(Intact));
#endif
}

QTEST_APPLESS_MAIN(TestInterface)
#include "tst_interface.moc"
