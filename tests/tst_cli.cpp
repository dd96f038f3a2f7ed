// The quendorak binary, run as a user would: inputs and outputs, exit codes,
// encodings, line breaks, diagnostics and refusals.
#include "files.h"
#include "language.h"
#include "process.h"
#include "require.h"
#include "sanitizer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Runs the built quendorak binary as a separate process and judges it by what a caller can see:
// its exit code, its two output streams and the files it leaves. Most tests write their inputs
// into a fresh temporary directory, run the binary through this helper and compare bytes with the
// shared sample and its expected C. Exit code 0 stands for success, 1 for an input or output that
// failed, and 2 for a command line that is refused. The tests for memory limits and terminals
// start their own process, because they need a shell or script(1) around the binary.
Run quendorak(const QStringList &args, const QByteArray &input = {}, const QString &cwd = {})
{
    return runQuendorak(args, input, cwd);
}

// What GDebut turns into. It ends at the brace without a line break, because the break typed after
// GDebut in the input is kept and follows it.
const QByteArray frame = "#include <stdio.h>\n#include <stdlib.h>\n#include <windows.h>\n\nint main(int argc, char *argv[])\n{";
const QByteArray program = "GDebut\n    GAffiche(\"[%entier]\", 1);\nGFin\n";
// GFin becomes a return, the closing brace and two line breaks; the input's own break after GFin
// makes the third at the end.
const QByteArray converted = frame + "\n    printf(\"%d\", 1);\nreturn 0;\n}\n\n\n";

} // namespace

class TestCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the tests, which compare the wording of messages and so depend on the
    // language.
    void initTestCase() { useEnglish(); }
    // Qt Test calls this before each test function and before each row of a table, so no row sees
    // the files of another. Assigning the new directory destroys the previous object, which
    // removes its directory from disk. If the check fails, the test itself is not run.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }
    void testStdinToStdout();
    void testOutputFile();
    void testOutputDir();
    void testUsageErrors_data();
    void testUsageErrors();
    void testEncodingRoundTrip_data();
    void testEncodingRoundTrip();
    void testBomAndCrlf_data();
    void testBomAndCrlf();
    void testInvalidUtf8();
    void testRefusals_data();
    void testRefusals();
    void testFailedInputLeavesOthers();
    void testStrictAndWarnings();
    void testOutOfMemory();
    void testProgressOnTerminal();
    void testExamplesHaveNoWarnings();

private:
    // An absolute path inside the current temporary directory. Tables that hold bare file names
    // can't call it, as they are filled separately from the test run; their tests pass the
    // directory as the working directory instead.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir; // a new one for each test
};

void TestCli::testStdinToStdout()
{
    // No argument at all and a single dash both mean standard input.
    for (const QStringList &args : {QStringList(), QStringList {QStringLiteral("-")}}) {
        const Run r = quendorak(args, program);
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, converted);
        QCOMPARE(r.err, QByteArray());
    }
    writeFile(path(QStringLiteral("one.txt")), program);
    const Run r = quendorak({path(QStringLiteral("one.txt"))});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, converted);
}

void TestCli::testOutputFile()
{
    writeFile(path(QStringLiteral("p.txt")), program);
    // The output exists beforehand, so the comparison below shows that it is replaced as a whole,
    // with nothing of the old text left.
    writeFile(path(QStringLiteral("p.c")), "old contents");
    const Run r = quendorak({QStringLiteral("-o"), path(QStringLiteral("p.c")), path(QStringLiteral("p.txt"))});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(readAll(path(QStringLiteral("p.c"))), converted);
    QCOMPARE(readAll(path(QStringLiteral("p.txt"))), program);
}

void TestCli::testOutputDir()
{
    QDir(m_dir->path()).mkpath(QStringLiteral("a"));
    writeFile(path(QStringLiteral("a/first.txt")), program);
    // Just the last suffix is exchanged, so second.algo.txt gives second.algo.c; a name without a
    // suffix, like third below, gets .c added.
    writeFile(path(QStringLiteral("second.algo.txt")), "[si] (x) GRetourne 0;\n");
    writeFile(path(QStringLiteral("third")), "GAttend(1);\n");
    // Neither out nor out/sub exists yet, so the binary has to create both levels.
    const QString out = path(QStringLiteral("out/sub"));
    const Run r = quendorak({QStringLiteral("-d"), out, QStringLiteral("-j"), QStringLiteral("2"), path(QStringLiteral("a/first.txt")),
                             path(QStringLiteral("second.algo.txt")), path(QStringLiteral("third"))});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, QByteArray()); // no progress line: stderr is not a terminal
    QCOMPARE(readAll(out + QStringLiteral("/first.c")), converted);
    QCOMPARE(readAll(out + QStringLiteral("/second.algo.c")), QByteArray("if (x) return 0;\n"));
    // GAttend is a console word, so its header is put at the top even though the text has no
    // frame.
    QCOMPARE(readAll(out + QStringLiteral("/third.c")), QByteArray("#include <conio.c>\nsleep(1);\n"));
}

void TestCli::testUsageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("reason");

    QTest::newRow("unknown-option") << QStringList {QStringLiteral("--frobnicate")} << QByteArray("frobnicate");
    QTest::newRow("o-with-several") << QStringList {QStringLiteral("-o"), QStringLiteral("x.c"), QStringLiteral("a.txt"), QStringLiteral("b.txt")}
                                    << QByteArray("--output takes one input");
    QTest::newRow("several-without-d") << QStringList {QStringLiteral("a.txt"), QStringLiteral("b.txt")} << QByteArray("--output-dir");
    QTest::newRow("d-is-file") << QStringList {QStringLiteral("-d"), QStringLiteral("file"), QStringLiteral("a.txt")}
                               << QByteArray("not a directory");
    // The folder of an input is not carried over to the output: a.txt and sub/a.txt would both
    // become out/a.c, and the second would overwrite the first.
    QTest::newRow("collision") << QStringList {QStringLiteral("-d"), QStringLiteral("out"), QStringLiteral("a.txt"), QStringLiteral("sub/a.txt")}
                               << QByteArray("would both write");
    QTest::newRow("bad-encoding") << QStringList {QStringLiteral("-e"), QStringLiteral("klingon"), QStringLiteral("a.txt")}
                                  << QByteArray("unknown encoding");
    QTest::newRow("bad-jobs") << QStringList {QStringLiteral("-j"), QStringLiteral("0"), QStringLiteral("a.txt")} << QByteArray("--jobs");
}

void TestCli::testUsageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, reason);

    QDir(m_dir->path()).mkpath(QStringLiteral("sub"));
    // The inputs named in the table do exist, so a refusal comes from the command line and not
    // from a missing file.
    writeFile(path(QStringLiteral("a.txt")), program);
    writeFile(path(QStringLiteral("b.txt")), program);
    writeFile(path(QStringLiteral("sub/a.txt")), program);
    writeFile(path(QStringLiteral("file")), "x");
    // The names in the table are relative and need the temporary directory as the working
    // directory.
    const Run r = quendorak(args, {}, m_dir->path());
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains(reason), r.err.constData());
    QVERIFY(r.err.contains("--help"));
    // A usage error must be found before anything is touched: neither the output directory nor the
    // output file may have been created.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("out"))));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("x.c"))));
}

void TestCli::testEncodingRoundTrip_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    // In windows-1252 the bytes 80 and 9C are the euro sign and a ligature, where Latin-1 has
    // control codes, so a mix-up of the two encodings would show. A hex escape in C++ takes in all
    // hex digits that follow it, so the character after one must not be a digit or a letter from a
    // to f.
    QTest::newRow("windows-1252") << QStringLiteral("windows-1252")
                                  << QByteArray("/* \xE9t\xE9 \x80 \x9C */ GAffiche(\"\xE0\");\n")
                                  << QByteArray("/* \xE9t\xE9 \x80 \x9C */ printf(\"\xE0\");\n");
    QTest::newRow("latin1") << QStringLiteral("latin1") << QByteArray("/* na\xEFve \xA0\xFF */ [si]\n")
                            << QByteArray("/* na\xEFve \xA0\xFF */ if\n");
    // The same accented letter is 82 in this code page, against E9 in the two above.
    QTest::newRow("cp850") << QStringLiteral("cp850") << QByteArray("/* \x82t\x82 */ GPause\n") << QByteArray("/* \x82t\x82 */ getch();\n");
    // The last character takes four bytes in UTF-8 and two units in a QString, so it also shows
    // that such pairs survive the conversion.
    QTest::newRow("utf-8") << QStringLiteral("utf-8") << QByteArray("/* \xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80 */ [et]\n")
                           << QByteArray("/* \xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80 */ &&\n");
}

void TestCli::testEncodingRoundTrip()
{
    QFETCH(QString, encoding);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);

    writeFile(path(QStringLiteral("in.txt")), input);
    const Run r = quendorak({QStringLiteral("--encoding"), encoding, path(QStringLiteral("in.txt"))});
    QCOMPARE(r.code, 0);
    // Comparing raw bytes shows that the output is written in the encoding of the input, not in
    // UTF-8.
    QCOMPARE(r.out, expected);
}

void TestCli::testBomAndCrlf_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray bom = "\xEF\xBB\xBF";
    QTest::newRow("bom") << bom + "GPause\n" << bom + "getch();\n";
    // An inserted header must go below the byte order mark, which has meaning just as the first
    // bytes of a file.
    QTest::newRow("bom-above-header") << bom + "GAttend(1);\n" << bom + "#include <conio.c>\nsleep(1);\n";
    // When all breaks of the input are CRLF, those added by the conversion are CRLF too. The frame
    // is copied first because replace() changes the array it is called on, and the constant is
    // shared.
    QTest::newRow("crlf") << QByteArray("GDebut\r\nGFin\r\n")
                          << QByteArray(frame).replace("\n", "\r\n") + "\r\nreturn 0;\r\n}\r\n\r\n\r\n";
    QTest::newRow("crlf-header") << QByteArray("GEffaceEcran\r\n") << QByteArray("#include <conio.c>\r\nclrscr();\r\n");
    // With mixed breaks there is no single style to follow: the breaks GFin brings are plain LF,
    // and the input's CRLF after it stays as it was.
    QTest::newRow("mixed-left-alone") << QByteArray("GFin\r\nx\n") << QByteArray("return 0;\n}\n\n\r\nx\n");
    // A lone carriage return also counts as a mix, so the added breaks are again plain LF although
    // the other break is CRLF.
    QTest::newRow("lone-cr-left-alone") << QByteArray("GFin\rx\r\n") << QByteArray("return 0;\n}\n\n\rx\r\n");
}

void TestCli::testBomAndCrlf()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    const Run r = quendorak({}, input);
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, expected);
}

void TestCli::testInvalidUtf8()
{
    writeFile(path(QStringLiteral("bad.txt")), "GDebut\n/* caf\xE9 */\nGFin\n");
    writeFile(path(QStringLiteral("bad.c")), "keep me");
    const Run r = quendorak({QStringLiteral("-o"), path(QStringLiteral("bad.c")), path(QStringLiteral("bad.txt"))});
    QCOMPARE(r.code, 1);
    const QByteArray expected = path(QStringLiteral("bad.txt")).toLocal8Bit()
        + ": not valid UTF-8 at line 2, column 7; try --encoding windows-1252\n";
    QCOMPARE(r.err, expected);
    // The input is checked before the output is opened for writing, so a failed run leaves the
    // earlier file whole.
    QCOMPARE(readAll(path(QStringLiteral("bad.c"))), QByteArray("keep me"));

    // The same bytes are fine as windows-1252.
    const Run ok = quendorak({QStringLiteral("-e"), QStringLiteral("windows-1252"), path(QStringLiteral("bad.txt"))});
    QCOMPARE(ok.code, 0);
    QVERIFY(ok.out.contains("/* caf\xE9 */"));

    // A sequence cut short at the very end of the file.
    writeFile(path(QStringLiteral("cut.txt")), "ab\n\xC3");
    const Run cut = quendorak({path(QStringLiteral("cut.txt"))});
    QCOMPARE(cut.code, 1);
    QVERIFY2(cut.err.contains("at line 2, column 1"), cut.err.constData());
}

void TestCli::testRefusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("reason");

    QTest::newRow("missing") << QStringList {QStringLiteral("nope.txt")} << QByteArray("nope.txt: no such file");
    QTest::newRow("directory") << QStringList {QStringLiteral("adir")} << QByteArray("adir: is a directory");
    QTest::newRow("output-is-input") << QStringList {QStringLiteral("-o"), QStringLiteral("p.txt"), QStringLiteral("p.txt")}
                                     << QByteArray("is the input itself");
    // The two names differ but lead to the same file, so comparing the paths as text would miss it
    // and the input would be overwritten.
    QTest::newRow("output-links-to-input") << QStringList {QStringLiteral("-o"), QStringLiteral("link.c"), QStringLiteral("p.txt")}
                                           << QByteArray("is the input itself");
    // Linux lets nobody create files under /proc, not even root, so this row also holds where
    // tests run as root, unlike one based on permissions.
    QTest::newRow("unwritable-output") << QStringList {QStringLiteral("-o"), QStringLiteral("/proc/quendorak/p.c"), QStringLiteral("p.txt")}
                                       << QByteArray("/proc/quendorak/p.c: cannot write");
    QTest::newRow("unwritable-dir") << QStringList {QStringLiteral("-d"), QStringLiteral("/proc/quendorak"), QStringLiteral("p.txt")}
                                    << QByteArray("cannot create directory");
}

void TestCli::testRefusals()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, reason);

    writeFile(path(QStringLiteral("p.txt")), program);
    QDir(m_dir->path()).mkpath(QStringLiteral("adir"));
    // The link is made for each row, though just one uses it.
    QFile::link(path(QStringLiteral("p.txt")), path(QStringLiteral("link.c")));
    const Run r = quendorak(args, {}, m_dir->path());
    // The command line is well formed and the fault lies in the files, hence 1 and not the 2 of a
    // usage error.
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(reason), r.err.constData());
    // Whatever the reason for the refusal, the input must come through unchanged, above all in the
    // rows where it is also the output.
    QCOMPARE(readAll(path(QStringLiteral("p.txt"))), program);
}

void TestCli::testFailedInputLeavesOthers()
{
    writeFile(path(QStringLiteral("good.txt")), program);
    writeFile(path(QStringLiteral("bad.txt")), "x\xFF\n"); // FF FE alone would be a UTF-16 mark
    // The two failing inputs come first, so good.txt is converted only if the run goes on after a
    // failure. The exit code still reports that something failed.
    const Run r = quendorak({QStringLiteral("-d"), path(QStringLiteral("out")), path(QStringLiteral("bad.txt")),
                             path(QStringLiteral("missing.txt")), path(QStringLiteral("good.txt"))});
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.contains("bad.txt: not valid UTF-8"));
    QVERIFY(r.err.contains("missing.txt: no such file"));
    QCOMPARE(readAll(path(QStringLiteral("out/good.c"))), converted);
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("out/bad.c"))));
}

void TestCli::testStrictAndWarnings()
{
    // Two misspellings of different kinds, so that one can be silenced while the other stays.
    writeFile(path(QStringLiteral("w.txt")), "GDebut\n  GAfiche(\"[%entiers]\");\nGFin\n");
    const QByteArray name = path(QStringLiteral("w.txt")).toLocal8Bit();

    // As gcc prints them: the place, the message and its code, the line, a
    // caret under the span and the fix.
    const Run loud = quendorak({path(QStringLiteral("w.txt"))});
    QCOMPARE(loud.code, 0);
    // The marker starts at column 12: two spaces, seven letters, the parenthesis and the quote
    // come before it. The caret and tildes cover the whole span, 7 characters for the keyword and
    // 10 for the marker, and the suggested spelling starts in the same column.
    QCOMPARE(loud.err, name + ":2:3: warning: unknown keyword 'GAfiche' left as is; did you mean 'GAffiche'? [unknown-keyword]\n"
                              "    2 |   GAfiche(\"[%entiers]\");\n"
                              "      |   ^~~~~~~\n"
                              "      |   GAffiche\n"
                 + name + ":2:12: warning: unknown marker '[%entiers]' left as is; did you mean '[%entier]'? [unknown-marker]\n"
                          "    2 |   GAfiche(\"[%entiers]\");\n"
                          "      |            ^~~~~~~~~~\n"
                          "      |            [%entier]\n"
                          "2 warnings\n");

    const Run quiet = quendorak({QStringLiteral("-q"), path(QStringLiteral("w.txt"))});
    QCOMPARE(quiet.code, 0);
    QCOMPARE(quiet.err, QByteArray());
    // Hiding the warnings must not change the C that is produced.
    QCOMPARE(quiet.out, loud.out);

    // One kind silenced by its code; the other still shown.
    const Run some = quendorak({QStringLiteral("-Wno-unknown-keyword"), path(QStringLiteral("w.txt"))});
    QCOMPARE(some.code, 0);
    QVERIFY(!some.err.contains("[unknown-keyword]"));
    QVERIFY(some.err.contains("[unknown-marker]"));
    // The total counts what is shown, not what was found, and takes the singular for one.
    QVERIFY(some.err.endsWith("1 warning\n"));
    QCOMPARE(some.out, loud.out);

    // A misspelt code is a usage error rather than being ignored, and the message lists the known
    // codes, of which keyword-suffix is one.
    const Run unknown = quendorak({QStringLiteral("-Wno-spelling"), path(QStringLiteral("w.txt"))});
    QCOMPARE(unknown.code, 2);
    QVERIFY2(unknown.err.contains("unknown warning 'spelling'"), unknown.err.constData());
    QVERIFY(unknown.err.contains("keyword-suffix"));
    QCOMPARE(unknown.out, QByteArray());

    const Run strict = quendorak({QStringLiteral("--strict"), QStringLiteral("-o"), path(QStringLiteral("w.c")), path(QStringLiteral("w.txt"))});
    QCOMPARE(strict.code, 1);
    QVERIFY(strict.err.contains("2 warnings with --strict; nothing written"));
    // Also prepares the next run: the file's existence there proves something because it is absent
    // here.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("w.c"))));

    // Silenced warnings do not count for --strict.
    const Run both = quendorak({QStringLiteral("--strict"), QStringLiteral("-Wno-unknown-keyword"), QStringLiteral("-Wno-unknown-marker"),
                                QStringLiteral("-o"), path(QStringLiteral("w.c")), path(QStringLiteral("w.txt"))});
    QCOMPARE(both.code, 0);
    QVERIFY(QFileInfo::exists(path(QStringLiteral("w.c"))));
}

// Under an address-space limit, the input whose expansion cannot fit fails
// with "out of memory" and nothing written; the other one is converted. The
// large input is one word: no piece of it converts alone.
void TestCli::testOutOfMemory()
{
#ifdef QUENDORAK_UNDER_SANITIZER
    QSKIP("address-space limits do not work under sanitizers");
#else
    // The word is 6 bytes and its expansion 95, so four million of them give 380 MB of C, and
    // twice that as the 16-bit characters of a QString.
    writeFile(path(QStringLiteral("big.txt")), QByteArray("GDebut").repeated(4000000)); // 24 MB, ~0.8 GB of C
    writeFile(path(QStringLiteral("small.txt")), "GPause\n");
    QProcess p;
    // The limit is in units of 1024 bytes, about 614 MB, and is set in a shell so that it doesn't
    // bind the test itself. The first argument after the script becomes $0, here the binary, and
    // the rest become its arguments. With exec the binary takes the shell's place, so the exit
    // code is its own. One job keeps the two inputs from being converted at the same time.
    p.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("ulimit -v 600000 && exec \"$0\" \"$@\""),
                                     QStringLiteral(QUENDORAK_BIN), QStringLiteral("-q"), QStringLiteral("-j"), QStringLiteral("1"),
                                     QStringLiteral("-d"), path(QStringLiteral("out")), path(QStringLiteral("big.txt")),
                                     path(QStringLiteral("small.txt"))});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 1);
    // With -q the error still appears, as that option silences warnings and not failures.
    QCOMPARE(p.readAllStandardError(), path(QStringLiteral("big.txt")).toLocal8Bit() + ": out of memory\n");
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("out/big.c"))));
    QCOMPARE(readAll(path(QStringLiteral("out/small.c"))), QByteArray("getch();\n"));
#endif
}

// With standard error on a terminal (script(1) gives it one), several
// inputs show a count that is cleared at the end.
void TestCli::testProgressOnTerminal()
{
    QUENDORAK_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty(), "script(1) is not installed");
    // An installed script(1) may still be unable to open a terminal, as in some containers, so a
    // harmless command is tried first.
    QUENDORAK_REQUIRE(QProcess::execute(QStringLiteral("script"), {QStringLiteral("-q"), QStringLiteral("-e"), QStringLiteral("-c"),
                                                                   QStringLiteral("true"), QStringLiteral("/dev/null")})
                          == 0,
                      "script(1) cannot open a terminal here");
    QStringList command {QStringLiteral(QUENDORAK_BIN), QStringLiteral("-d"), path(QStringLiteral("out"))};
    // The command is joined with spaces into one string for a shell to split again, so the names
    // here must hold no spaces.
    for (const char *name : {"a.txt", "b.txt", "c.txt"}) {
        writeFile(path(QString::fromLatin1(name)), program);
        command << path(QString::fromLatin1(name));
    }
    QProcess p;
    // The option -e makes script(1) return the exit code of the command instead of its own, which
    // the check below relies on. The recording itself goes to /dev/null.
    p.start(QStringLiteral("script"), {QStringLiteral("-q"), QStringLiteral("-e"), QStringLiteral("-c"),
                                       command.join(QLatin1Char(' ')), QStringLiteral("/dev/null")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    // On a terminal both streams of the binary end up on the same screen, so the progress line
    // arrives through the standard output of script(1).
    const QByteArray screen = p.readAllStandardOutput();
    QVERIFY2(screen.contains("\r[3/3] converting"), screen.constData());
    // A return to the start of the line and the sequence that erases to its end must come last, so
    // that no count is left in front of the user's prompt.
    QVERIFY(screen.endsWith("\r\033[K"));
    QCOMPARE(readAll(path(QStringLiteral("out/c.c"))), converted);
}

void TestCli::testExamplesHaveNoWarnings()
{
    const QDir examples(QStringLiteral(QUENDORAK_EXAMPLES_DIR));
    QStringList files;
    for (const QString &name : examples.entryList({QStringLiteral("*.txt")}, QDir::Files))
        files << examples.filePath(name);
    // Guards against a wrong directory: with no files found, the run would tell nothing about the
    // examples.
    QVERIFY(files.size() >= 5);
    // Under --strict a single warning in one example is enough to make the exit code 1.
    const Run r = quendorak(QStringList {QStringLiteral("--strict"), QStringLiteral("-d"), path(QStringLiteral("c"))} + files);
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, QByteArray());
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
