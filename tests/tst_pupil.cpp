// What a pupil sees when something goes wrong, through quendorak run: the
// compiler's messages at the pseudo-code's own line and column, in its words,
// explained, in English and in French (gcc's French messages included);
// crashes named at their line with the output before them kept; and the
// column map against the conversion on generated lines.
#include "language.h"
#include "process.h"
#include "require.h"
#include "ruletexts.h"

#include "columnmap.h"
#include "compiler.h"
#include "compilermessages.h"
#include "debugbuild.h"
#include "linemap.h"

#include <quendorak/quendorak.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Gives quendorak small faulty programs and compares what it reports with the expected place,
// words and explanation. Most tests write p.txt into a temporary directory and start the command
// line program, through pipes with run() or on a pseudo-terminal with runOnTerminal();
// testListMatchesCommandLine and testLineBreaks call the build and report functions directly
// instead. testColumnsAgainstConversion runs no compiler: it checks ColumnMap, character by
// character, on random lines. The directory is replaced before each data row, so no row sees
// another's program.
QProcessEnvironment environment(bool french)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (french) {
        // As a French pupil's machine says it; the locale itself need not be
        // installed.
        env.remove(QStringLiteral("LC_ALL"));
        // LC_ALL and LC_MESSAGES both outrank LANG, so a value inherited from the machine running
        // the tests would win over the French one set below.
        env.remove(QStringLiteral("LC_MESSAGES"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("fr_FR.UTF-8"));
        // gettext consults LANGUAGE ahead of the locale's own name, so an inherited list could
        // otherwise choose another language.
        env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("fr"));
    }
    // Removed in both languages, so that a CC set on the developer's machine cannot stand in for
    // the default compiler in the rows that name none.
    env.remove(QStringLiteral("CC"));
    return env;
}

// Output and errors come back apart here, in r.out and r.err; the tests that look for messages in
// r.err depend on that.
Run run(const QString &dir, const QStringList &args, const QByteArray &input, const QProcessEnvironment &env)
{
    return runQuendorak(args, input, dir, env);
}

// The same on a pseudo-terminal: standard input, output and error all on it.
Run runOnTerminal(const QString &dir, const QStringList &args, const QByteArray &input)
{
    // Owns the bytes that argv points into, so it must neither change nor go out of scope before
    // execv. The program's path comes first because it is both argv[0] and the file executed.
    QList<QByteArray> words {QByteArray(QUENDORAK_BIN)};
    for (const QString &a : args)
        words << a.toLocal8Bit();
    std::vector<char *> argv;
    for (QByteArray &w : words)
        argv.push_back(w.data());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    // Converted before the fork, like argv, which leaves the child nothing to do but chdir and
    // execv.
    const QByteArray where = dir.toLocal8Bit();
    int master = -1;
    // The child gets the terminal as its three standard streams and takes over this process's
    // environment, unlike run(), which is handed one.
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
        if (chdir(where.constData()) == 0)
            execv(argv[0], argv.data());
        // Reached when chdir fails or execv returns. _exit ends the child without running the exit
        // handlers it copied from the test process, and the parent sees code 127.
        _exit(127);
    }
    Run r;
    if (child < 0)
        return r;
    // Sent before anything is read, as if typed ahead: the terminal keeps it until the program
    // asks. That suits the line or less these tests send.
    if (write(master, input.constData(), size_t(input.size())) != input.size())
        return r;
    char buffer[4096];
    for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;)
        r.out.append(buffer, int(n)); // ends with EIO once the child is gone
    // Waited for only after the output is read to its end: a child blocked on a full terminal
    // buffer would never exit.
    int status = 0;
    waitpid(child, &status, 0);
    close(master);
    // A quendorak that itself dies of a signal gives -1, which no expected exit code can match.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The French environment is not enough by itself: without its catalogue gcc goes on in English. A
// file such as gcc-12.mo in this directory counts as installed.
bool frenchCompilerMessages()
{
    const QDir messages(QStringLiteral("/usr/share/locale/fr/LC_MESSAGES"));
    return !messages.entryList({QStringLiteral("gcc*.mo")}, QDir::Files).isEmpty();
}

bool hasCompiler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("cc")).isEmpty()
        || !QStandardPaths::findExecutable(QStringLiteral("gcc")).isEmpty();
}

} // namespace

// Each data row works in its own m_dir, which holds p.txt and, for the tests that build directly,
// the compiler's output.
class TestPupil : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before all the tests. The need for a compiler is settled here, so the tests
    // themselves ask only for what a row adds, clang or gcc's French messages.
    void initTestCase()
    {
        useEnglish();
        QUENDORAK_REQUIRE(hasCompiler(), "no C compiler on this machine");
    }
    // Called before every data row. Assigning the new directory destroys the previous
    // QTemporaryDir, which removes its files.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void testMistakes_data();
    void testMistakes();
    void testListMatchesCommandLine();
    void testNoMainProgram_data();
    void testNoMainProgram();
    void testLineBreaks_data();
    void testLineBreaks();
    void testColumnsAgainstConversion();
    void testCrash_data();
    void testCrash();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // The file is closed, and so flushed, when f goes out of scope; callers can start quendorak as
    // soon as this returns. Within the class the name hides the POSIX write() used by
    // runOnTerminal.
    void write(const QByteArray &program)
    {
        QFile f(path(QStringLiteral("p.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(program);
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

// One row per mistake of the explanations' table, in each language: where
// the message is, a word of the compiler's message as the pupil wrote it,
// the explanation, and what must not be shown.
void TestPupil::testMistakes_data()
{
    QTest::addColumn<bool>("french");
    QTest::addColumn<QString>("cc"); // empty: the default compiler (gcc, read as JSON)
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QByteArray>("where");   // file, line, column and severity
    QTest::addColumn<QByteArray>("word");    // in the compiler's message
    QTest::addColumn<QByteArray>("explanation");
    QTest::addColumn<QByteArray>("absent");  // empty: no check

    const QByteArray undeclared = "GDebut\n    GEntier total = 0;\n    GAffiche(\"[%entier]\", totl);\nGFin\n";
    const QByteArray semicolon = "GDebut\n    GEntier age = 3\n    GAffiche(\"[%entier]\", age);\nGFin\n";
    // The conversion leaves the unknown word GAfiche as it is, so the C compiler takes it for an
    // undeclared function and only warns; the build then fails at the link. The rows therefore
    // expect the warning and forbid the linker's "undefined reference".
    const QByteArray keyword = "GDebut\n    GAfiche(\"x\");\nGFin\n";
    const QByteArray format = "GDebut\n    GDouble moyenne = 12.5;\n    GAffiche(\"[%entier]\", moyenne);\nGFin\n";
    const QByteArray address = "GDebut\n    GEntier n = 0;\n    GPrend(\"[%entier]\", n);\n    GAffiche(\"[%entier]\", n);\nGFin\n";

    QTest::newRow("undeclared") << false << QString() << undeclared << QByteArray("p.txt:3:27: error: \xe2\x80\x98totl\xe2\x80\x99 undeclared")
                                << QByteArray("\xe2\x80\x98total\xe2\x80\x99")
                                << QByteArray("'totl' is not declared; the closest declared name is 'total' (line 2)") << QByteArray();
    QTest::newRow("missing-semicolon") << false << QString() << semicolon << QByteArray("p.txt:2:20: error: ")
                                       << QByteArray("\xe2\x80\x98GAffiche\xe2\x80\x99")
                                       << QByteArray("A ';' is missing at the end of line 2") << QByteArray("printf");
    QTest::newRow("keyword-misspelt") << false << QString() << keyword << QByteArray("p.txt:2:5: warning: ") << QByteArray("GAfiche")
                                      << QByteArray("GAfiche is not a keyword: did you mean GAffiche?")
                                      << QByteArray("undefined reference");
    // gcc points at the opening quote of the format, column 14, while clang points at the value,
    // column 27; hence the different places in the clang rows for this program and the address
    // one.
    QTest::newRow("format") << false << QString() << format << QByteArray("p.txt:3:14: warning: ")
                            << QByteArray("\xe2\x80\x98[%entier]\xe2\x80\x99")
                            << QByteArray("[%entier] is for a GEntier, but the value given is a GDouble: for a GDouble, write [%double].")
                            << QByteArray("\xe2\x80\x98%d");
    QTest::newRow("address") << false << QString() << address << QByteArray("p.txt:3:12: warning: ")
                             << QByteArray("\xe2\x80\x98GEntier *\xe2\x80\x99")
                             << QByteArray("GPrend stores what it reads into a variable: give the variable's address, &n.")
                             << QByteArray("int *");

    // The places are those of the English rows. gcc puts no-break spaces inside its French quotes,
    // the explanation ordinary ones, and the bytes must match each. A literal is split after \xa9
    // when a letter from a to f follows, since a hex escape would swallow it.
    QTest::newRow("fr-undeclared") << true << QString() << undeclared << QByteArray("p.txt:3:27: erreur: \xc2\xab\xc2\xa0totl\xc2\xa0\xc2\xbb non d\xc3\xa9""clar\xc3\xa9")
                                   << QByteArray("total")
                                   << QByteArray("le nom d\xc3\xa9""clar\xc3\xa9 le plus proche est \xc2\xab total \xc2\xbb (ligne 2)")
                                   << QByteArray("undeclared");
    QTest::newRow("fr-missing-semicolon") << true << QString() << semicolon << QByteArray("p.txt:2:20: erreur: ")
                                          << QByteArray("GAffiche\xc2\xa0\xc2\xbb")
                                          << QByteArray("Il manque un \xc2\xab ; \xc2\xbb \xc3\xa0 la fin de la ligne 2")
                                          << QByteArray("printf");
    QTest::newRow("fr-keyword-misspelt") << true << QString() << keyword << QByteArray("p.txt:2:5: attention: d\xc3\xa9""claration implicite")
                                         << QByteArray("GAfiche")
                                         << QByteArray("GAfiche n'est pas un mot-cl\xc3\xa9 : vouliez-vous \xc3\xa9""crire GAffiche ?")
                                         << QByteArray("undefined reference");
    QTest::newRow("fr-format") << true << QString() << format << QByteArray("p.txt:3:14: attention: format ")
                               << QByteArray("[%entier]\xc2\xa0\xc2\xbb")
                               << QByteArray("[%entier] est pour un GEntier, mais la valeur donn\xc3\xa9""e est un GDouble : pour un GDouble, \xc3\xa9""crivez [%double].")
                               << QByteArray("\xc2\xab\xc2\xa0%d");
    QTest::newRow("fr-address") << true << QString() << address << QByteArray("p.txt:3:12: attention: format ")
                                << QByteArray("GEntier *\xc2\xa0\xc2\xbb")
                                << QByteArray("GPrend range ce qu'il lit dans une variable : donnez l'adresse de la variable, &n.")
                                << QByteArray("int *");

    // clang's text messages, matched on their untranslated words.
    const QString clang = QStringLiteral("clang");
    // clang quotes names with plain apostrophes, so the expected words differ from gcc's curly
    // quotes.
    QTest::newRow("clang-undeclared") << false << clang << undeclared << QByteArray("p.txt:3:27: error: use of undeclared identifier")
                                      << QByteArray("'totl'") << QByteArray("the closest declared name is 'total' (line 2)")
                                      << QByteArray();
    QTest::newRow("clang-missing-semicolon") << false << clang << semicolon << QByteArray("p.txt:2:20: error: expected ';'")
                                             << QByteArray("';'") << QByteArray("A ';' is missing at the end of line 2")
                                             << QByteArray();
    QTest::newRow("clang-keyword-misspelt") << false << clang << keyword << QByteArray("p.txt:2:5: warning: implicit declaration")
                                            << QByteArray("'GAfiche'") << QByteArray("GAfiche is not a keyword: did you mean GAffiche?")
                                            << QByteArray("undefined reference");
    QTest::newRow("clang-format") << false << clang << format << QByteArray("p.txt:3:27: warning: format specifies type")
                                  << QByteArray("'GDouble'") << QByteArray("[%entier] is for a GEntier, but the value given is a GDouble")
                                  << QByteArray();
    QTest::newRow("clang-address") << false << clang << address << QByteArray("p.txt:3:25: warning: format specifies type")
                                   << QByteArray("'GEntier *'") << QByteArray("give the variable's address, &n.") << QByteArray();
}

// Finds the message by its place, cuts out the lines belonging to it and checks each part of that
// block.
void TestPupil::testMistakes()
{
    QFETCH(bool, french);
    QFETCH(QString, cc);
    QFETCH(QByteArray, program);
    QFETCH(QByteArray, where);
    QFETCH(QByteArray, word);
    QFETCH(QByteArray, explanation);
    QFETCH(QByteArray, absent);
    QUENDORAK_REQUIRE(!french || frenchCompilerMessages(), "gcc's French messages are not installed (apt-get install gcc-12-locales)");
    QUENDORAK_REQUIRE(cc.isEmpty() || !QStandardPaths::findExecutable(cc).isEmpty(), "clang is not installed");

    write(program);
    QStringList args = {QStringLiteral("run"), QStringLiteral("-q"), QStringLiteral("--timeout"), QStringLiteral("10")};
    if (!cc.isEmpty())
        args << QStringLiteral("--cc") << cc;
    // The line of input is for the GPrend of the address rows; a program that only draws warnings
    // is still built and started. The exit code is left unchecked here.
    const Run r = run(m_dir->path(), args << QStringLiteral("p.txt"), "4\n", environment(french));
    // The message's own line, then the pseudo-code line, the caret and the
    // explanation under it.
    const qsizetype at = r.err.indexOf(where);
    QVERIFY2(at >= 0, r.err.constData());
    // Searching from the message onwards keeps an earlier message's explanation from counting for
    // this one.
    const qsizetype explained = r.err.indexOf("\n      = ", at);
    QVERIFY2(explained > at, r.err.constData());
    // From the message to the end of its first explanation line, without the final line feed.
    const QByteArray block = r.err.mid(at, r.err.indexOf("\n", explained + 1) - at);
    const QByteArray message = block.left(block.indexOf('\n'));
    QVERIFY2(message.contains(word), r.err.constData());
    QVERIFY2(block.mid(block.lastIndexOf("\n      = ")).contains(explanation), r.err.constData());
    const QList<QByteArray> lines = block.split('\n');
    QVERIFY(lines.size() >= 4);
    // "p.txt:3:27: error" split at the colons gives 27 as its third part.
    const int column = where.split(':').at(2).toInt();
    // The source text starts two characters after the bar's index, and columns count from 1. For
    // column 27 the caret is 28 characters after the bar, and 28 - 2 + 1 = 27.
    QCOMPARE(lines.at(2).indexOf('^') - lines.at(2).indexOf("| ") - 2 + 1, column);
    // Looked for in all of the error output, not just this block, so a word of the generated C
    // fails the row wherever it appears.
    if (!absent.isEmpty())
        QVERIFY2(!r.err.contains(absent), r.err.constData());
    // A link that fails because of a misspelt keyword says so once.
    if (program.contains("GAfiche"))
        QCOMPARE(r.err.count(french ? "ne peut pas \xc3\xaatre construit" : "cannot be built"), 1);
}

// The list the studio shows is read by the same code, from the same build.
void TestPupil::testListMatchesCommandLine()
{
    const QString pseudo = QStringLiteral("GDebut\n    GEntier total = 0;\n    GAffiche(\"[%entier]\", totl);\nGFin\n");
    const quendorak::run::CompilerChoice choice = quendorak::run::findCompiler(QString(), environment(false));
    QVERIFY(choice.error.isEmpty());
    const quendorak::run::MappedSource source = quendorak::run::mappedSource(pseudo, QStringLiteral("p.txt"), true);
    const quendorak::run::BuildResult build = quendorak::run::compile(choice.compiler, source.c, m_dir->path(),
                                                                      path(QStringLiteral("program")), QProcess::MergedChannels);
    QVERIFY(!build.ok);
    const quendorak::run::CompilerReport report = quendorak::run::readCompilerOutput(build, source);
    QVERIFY(!report.messages.isEmpty());
    const quendorak::run::CompilerMessage &first = report.messages.first();
    QCOMPARE(first.line, 3);
    QCOMPARE(first.column, 27);
    QCOMPARE(first.severity, QStringLiteral("error"));
    // The list's line: the message, a dash, the explanation (the dash whole, not its UTF-8 bytes as Latin-1).
    QCOMPARE(quendorak::run::describe(first),
             QStringLiteral("error: %1 \u2014 %2").arg(first.text, first.explanation));
    QVERIFY(first.explanation.contains(QLatin1String("'total'")));
    // Every message in the list must have its place in the text as well, so the two cannot drift
    // apart.
    for (const quendorak::run::CompilerMessage &m : report.messages)
        QVERIFY2(report.text.contains(QStringLiteral("p.txt:%1:%2: ").arg(m.line).arg(m.column)), qPrintable(report.text));
    // The program has no brace of its own, so a quoted source line cannot trip this check.
    QVERIFY(!report.text.contains(QLatin1Char('{'))); // no JSON left
}

// A text with no main program (an empty file, functions without the frame,
// with gcc and clang): one sentence at line 1 naming the frame's keywords,
// not the linker's lines about _start.
void TestPupil::testNoMainProgram_data()
{
    QTest::addColumn<bool>("french");
    QTest::addColumn<QString>("cc");
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QByteArray>("sentence");
    // The sentence has a line but no column, and its line feed is part of the comparison, so
    // nothing may follow it on the line.
    const QByteArray english = "p.txt:1: error: the program cannot be built: it has no main program; write it between GDebut and GFin\n";
    const QByteArray french = "p.txt:1: erreur: le programme ne peut pas \xc3\xaatre construit : il n'a pas de programme principal ; "
                              "\xc3\xa9""crivez-le entre GDebut et GFin\n";
    // Valid as it stands: the function compiles, and only the link fails for want of a main
    // function.
    const QByteArray functions = "GEntier carre(GEntier x)\n{\n    GRetourne x * x;\n}\n";
    QTest::newRow("empty") << false << QString() << QByteArray() << english;
    QTest::newRow("functions") << false << QString() << functions << english;
    QTest::newRow("functions, clang") << false << QStringLiteral("clang") << functions << english;
    QTest::newRow("empty, French") << true << QString() << QByteArray() << french;
}

void TestPupil::testNoMainProgram()
{
    QFETCH(bool, french);
    QFETCH(QString, cc);
    QFETCH(QByteArray, program);
    QFETCH(QByteArray, sentence);
    // Unlike testMistakes, the French row does not ask for gcc's catalogue, because the expected
    // sentence contains none of the compiler's own words.
    QUENDORAK_REQUIRE(cc.isEmpty() || !QStandardPaths::findExecutable(cc).isEmpty(), "clang is not installed");
    write(program);
    QStringList args = {QStringLiteral("run"), QStringLiteral("--timeout"), QStringLiteral("30")};
    if (!cc.isEmpty())
        args << QStringLiteral("--cc") << cc;
    const Run r = run(m_dir->path(), args << QStringLiteral("p.txt"), QByteArray(), environment(french));
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(sentence), r.err.constData());
    // These names come from the linker and gcc's link driver and would mean nothing to a pupil.
    QVERIFY2(!r.err.contains("_start") && !r.err.contains("collect2"), r.err.constData());
}

// A file's lines as the compiler counts them, whatever ends them (a lone
// CR too): each message at its line, with that line shown and explained.
void TestPupil::testLineBreaks_data()
{
    QTest::addColumn<QString>("lineBreak");
    QTest::newRow("lf") << QStringLiteral("\n");
    QTest::newRow("crlf") << QStringLiteral("\r\n");
    QTest::newRow("cr") << QStringLiteral("\r");
}

void TestPupil::testLineBreaks()
{
    QFETCH(QString, lineBreak);
    // The empty last string makes join() put a line break after GFin too.
    const QString pseudo = QStringList {QStringLiteral("GDebut"), QStringLiteral("    GEntier total = 0;"),
                                        QStringLiteral("    GAffiche(\"[%entier]\", totl);"), QStringLiteral("GFin"), QString()}
                               .join(lineBreak);
    const quendorak::run::CompilerChoice choice = quendorak::run::findCompiler(QString(), environment(false));
    QVERIFY(choice.error.isEmpty());
    const quendorak::run::DebugBuild build = quendorak::run::buildProgram(pseudo, QStringLiteral("p.txt"), choice.compiler, m_dir->path());
    QVERIFY(!build.ok);
    QVERIFY(!build.report.messages.isEmpty());
    const quendorak::run::CompilerMessage &first = build.report.messages.first();
    // The same line whatever the break: counting both halves of CR LF would give 5, and ignoring a
    // lone CR would give 1.
    QCOMPARE(first.line, 3);
    QCOMPARE(first.column, 27);
    QVERIFY(first.explanation.contains(QLatin1String("'total'")));
    QVERIFY2(build.report.text.contains(QStringLiteral("    3 |     GAffiche(\"[%entier]\", totl);\n")), qPrintable(build.report.text));
    // The breaks of the file must not leak into the quoted lines, where a CR would send a
    // terminal's cursor back to the left edge.
    QVERIFY(!build.report.text.contains(QLatin1Char('\r')));
}

// Lines made of pupil names between keywords and markers of every length
// (cascades included): each name maps back to its own column, every other
// character of a replacement to where its keyword or marker starts, and the
// replayed line is the conversion's.
void TestPupil::testColumnsAgainstConversion()
{
    // A fixed seed: a line that fails once fails again on the next run.
    QRandomGenerator random(20);
    QStringList patterns;
    // Taken from the library's own rules, so a rule added there is tried here without a change to
    // this test.
    for (std::size_t i = 0; i < quendorak::rules.size(); ++i) {
        const std::u16string_view p = quendorak::patternText(i);
        patterns << QString::fromUtf16(p.data(), qsizetype(p.size()));
    }
    // Keywords inside a marker's brackets or straight after another G, where one replacement can
    // touch the text of another.
    patterns << QStringLiteral("[%GDouble]") << QStringLiteral("[%GEntier]") << QStringLiteral("GGAffiche");
    // The empty string lets pieces touch. The accented letter is one QString position but two
    // UTF-8 bytes, so a map counting bytes would be off after it.
    const QStringList glue = {QStringLiteral(" "), QStringLiteral("("), QStringLiteral(", "), QStringLiteral("\""),
                              QStringLiteral("é"), QStringLiteral(""), QStringLiteral("\t")};
    for (int trial = 0; trial < 2000; ++trial) {
        QString line;
        QList<QPair<qsizetype, QString>> names;
        const int pieces = 1 + int(random.bounded(8));
        for (int i = 0; i < pieces; ++i) {
            line += glue.at(int(random.bounded(glue.size())));
            if (random.bounded(2)) {
                // zq0x to zq7x: the number makes each name unique in its line, so indexOf finds
                // the right one later, and without a G or a bracket no keyword or marker can start
                // inside it.
                const QString name = QStringLiteral("zq%1x").arg(i);
                // Recorded before the name is appended, while line.size() is still the index where
                // it will start.
                names.append({line.size(), name});
                line += name;
            } else {
                line += patterns.at(int(random.bounded(patterns.size())));
            }
            line += glue.at(int(random.bounded(glue.size())));
        }
        const quendorak::run::ColumnMap columns(line);
        const QString &c = columns.converted();
        QString converted = line;
        myQuendorakClass::conversion(converted);
        const QString header = QStringLiteral("#include <conio.c>\n");
        // The full conversion puts the console header on top for words such as GAttend, and the
        // column map, which deals with one line, does not. It is taken off only when the rest
        // agrees, so any other difference still reaches the comparison below.
        if (converted.startsWith(header) && converted.mid(header.size()) == c)
            converted.remove(0, header.size());
        QCOMPARE(c, converted);
        for (const auto &name : names) {
            const qsizetype inC = c.indexOf(name.second);
            QVERIFY2(inC >= 0, qPrintable(line));
            for (qsizetype k = 0; k < name.second.size(); ++k) {
                // In " GAttend  zq1x " the name starts at 10, and at 8 once GAttend has become
                // sleep, so pseudoStart(8) must be 10. pseudoEnd takes and returns the position
                // after a character: pseudoEnd(9) is 11.
                QCOMPARE(columns.pseudoStart(inC + k), name.first + k);
                QCOMPARE(columns.pseudoEnd(inC + k + 1), name.first + k + 1);
            }
        }
        for (qsizetype i = 0; i < c.size(); ++i) {
            const qsizetype start = columns.pseudoStart(i), end = columns.pseudoEnd(i + 1);
            // A span of one character is taken as copied text; the checks below are for characters
            // that came from a replacement.
            if (end - start == 1)
                continue; // copied
            // Every character of sleep, in the example above, must lead back to the G at index 1,
            // never into the middle of the keyword.
            QVERIFY2(line.at(start) == QLatin1Char('G') || line.at(start) == QLatin1Char('['), qPrintable(line));
            QVERIFY2(end - start >= 2 && end <= line.size(), qPrintable(line));
        }
        // The position after the last character must map too: a message about a missing semicolon
        // points there.
        QCOMPARE(columns.pseudoStart(c.size()), line.size());
    }
}

void TestPupil::testCrash_data()
{
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("before");  // printed before the crash
    QTest::addColumn<QByteArray>("message");

    const QByteArray division = "GDebut\n    GEntier d;\n    GAffiche(\"Diviseur ? \");\n    GPrend(\"[%entier]\", &d);\n"
                                "    GAffiche(\"[%entier]\", 10 / d);\nGFin\n";
    const QByteArray null = "GDebut\n    GEntier *p = 0;\n    GAffiche(\"avant\");\n    *p = 1;\nGFin\n";
    // Inside a C library call: the line that called it.
    const QByteArray library = "GDebut\n    GAffiche(\"avant\");\n    GPrend(\"[%entier]\", (GEntier *)0);\nGFin\n";
    // C output is normally buffered by line on a terminal and in blocks on a pipe, so text printed
    // before a crash is at risk in different ways; each program runs both ways.
    for (bool terminal : {false, true}) {
        const char *how = terminal ? "terminal" : "pipe";
        QTest::addRow("division-%s", how) << terminal << division << QByteArray("0\n") << QByteArray("Diviseur ? ")
                                          << QByteArray("p.txt:5: the program stopped on signal 8 (arithmetic error, such as a division by zero)");
        QTest::addRow("null-write-%s", how) << terminal << null << QByteArray() << QByteArray("avant")
                                            << QByteArray("p.txt:4: the program stopped on signal 11 (segmentation fault)");
        QTest::addRow("library-call-%s", how) << terminal << library << QByteArray("7\n") << QByteArray("avant")
                                              << QByteArray("p.txt:3: the program stopped on signal 11 (segmentation fault)");
    }
}

void TestPupil::testCrash()
{
    QFETCH(bool, terminal);
    QFETCH(QByteArray, program);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, message);
    write(program);
    const QStringList args = {QStringLiteral("run"), QStringLiteral("-q"), QStringLiteral("p.txt")};
    const Run r = terminal ? runOnTerminal(m_dir->path(), args, input) : run(m_dir->path(), args, input, environment(false));
    QCOMPARE(r.code, 1);
    // On the terminal both streams arrive together in r.out, and r.err stays empty.
    const QByteArray said = terminal ? r.out : r.err;
    QVERIFY2(said.contains(message), said.constData());
    QVERIFY2(r.out.contains(before), r.out.constData());
    // The order can be checked only here, as separate pipes do not tell which text came first.
    if (terminal)
        QVERIFY2(r.out.indexOf(before) < r.out.indexOf(message), r.out.constData());
}

// Provides a QCoreApplication without needing a display.
QTEST_GUILESS_MAIN(TestPupil)
#include "tst_pupil.moc"
