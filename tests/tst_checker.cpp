// The teacher's checker: comparing outputs, and `quendorak test` grading a
// class of programs that cover every verdict, contained: nothing outside
// the case folders changes and no process outlives its case.
#include "compare.h"
#include "report.h"
#include "require.h"

#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace ck = quendorak::checker;

// Drives the checker at two levels: the small tests call ck functions in process, while the
// grading tests run the real binary and judge it by exit code, output and report. The static
// quendorak() helper fixes the child's environment, so a result depends on the arguments and on
// the isolation program, temporary folder and language handed to it. gradesAClass joins
// everything: it copies the fixture pupils, adds two that try to write or connect elsewhere,
// grades them all, compares the verdicts, then uses programsLeft() to see that no graded process
// survives. Slots share no state; each makes its own temporary folders.
class TestChecker : public QObject {
    Q_OBJECT

    static QString fixtures() { return QStringLiteral(QUENDORAK_FIXTURES_DIR "/checker"); }

    struct Run {
        int code;
        QString out, err;
    };
    // "default" is a marker, not a path: it leaves QUENDORAK_BWRAP as inherited. Whatever else is
    // passed, a null string included, overwrites the variable, which is how a caller chooses
    // between a given bubblewrap and none.
    static Run quendorak(const QStringList &arguments, const QString &bubblewrap = QStringLiteral("default"),
                         const QString &temporary = QString(), const QString &language = QStringLiteral("C"))
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!temporary.isEmpty())
            env.insert(QStringLiteral("TMPDIR"), temporary);
        // LC_ALL stays C for every run, so the tester's own locale cannot change the expected
        // texts; LANGUAGE alone selects the language, as the French run in oneProgram does with
        // "fr".
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        env.insert(QStringLiteral("LANGUAGE"), language);
        if (bubblewrap != QLatin1String("default"))
            env.insert(QStringLiteral("QUENDORAK_BWRAP"), bubblewrap);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QUENDORAK_BIN), arguments);
        // QProcess keeps buffering both streams while it waits, so a child that prints a lot does
        // not block on a full pipe before the reads below.
        p.waitForFinished(120000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    // Processes still running a graded program: built as "program", run as
    // a user of its own (from 1000000) when grading as root, else from this
    // test's own temporary folder.
    static int programsLeft(const QString &folder)
    {
        int count = 0;
        for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
            // The kernel ends comm with a line feed, hence the trim. A process may also end
            // between the listing and this open; the failed open then skips it.
            if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "program")
                continue;
            QFile status(QStringLiteral("/proc/%1/status").arg(pid));
            const QString text = status.open(QIODevice::ReadOnly) ? QString::fromLatin1(status.readAll()) : QString();
            // A zombie has already been killed and only awaits its parent's wait; counting it
            // would report a survivor where nothing runs.
            if (text.contains(QLatin1String("State:\tZ")))
                continue;
            // The leading line feed anchors the match to the start of a line, and the marker is 6
            // characters long, so uid + 6 is the first digit. "Uid:\t1000003\t1000003..." gives
            // 1000003, the real user id, which passes the limit. With no such line, uid is -1 and
            // only the path test below counts.
            const qsizetype uid = text.indexOf(QLatin1String("\nUid:\t"));
            const bool ownUser = uid >= 0 && text.mid(uid + 6).section(QLatin1Char('\t'), 0, 0).toLongLong() >= 1000000;
            if (ownUser || QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)).startsWith(folder))
                ++count;
        }
        return count;
    }

private Q_SLOTS:
    // Qt Test runs each _data slot to fill the rows of the slot it is named after, so the two
    // names must change together.
    void compare_data();
    void compare();
    void visibleCharacters();
    void oneProgram();
    void usageErrors_data();
    void usageErrors();
    void noProgram_data();
    void noProgram();
    void gradesAClass_data();
    void gradesAClass();
    void reports();
};

void TestChecker::compare_data()
{
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("got");
    // One string stands for the comparison's setting: "case", "space", or a number taken as the
    // tolerance. The last column is the first differing line counted from 1, with 0 for equal
    // outputs.
    QTest::addColumn<QString>("options");
    QTest::addColumn<int>("differingLine");
    QTest::newRow("same") << "5\n" << "5\n" << "" << 0;
    QTest::newRow("crlf") << "a\nb\n" << "a\r\nb\r\n" << "" << 0;
    QTest::newRow("trailing spaces and lines") << "a\nb" << "a  \nb\t\n\n\n" << "" << 0;
    QTest::newRow("leading space counts") << "5" << " 5" << "" << 1;
    QTest::newRow("second line") << "1\n2\n3" << "1\n3\n3" << "" << 2;
    QTest::newRow("missing line") << "1\n2" << "1" << "" << 2;
    QTest::newRow("extra line") << "1" << "1\n2" << "" << 2;
    QTest::newRow("case") << "Bonjour" << "BONJOUR" << "" << 1;
    QTest::newRow("ignore case") << "Bonjour" << "BONJOUR" << "case" << 0;
    QTest::newRow("ignore space") << "a b  c" << "a   b c" << "space" << 0;
    QTest::newRow("tolerance") << "moyenne 12.5" << "moyenne 12.500000" << "0.001" << 0;
    QTest::newRow("tolerance, decimal comma") << "12,5" << "12.5" << "0.001" << 0;
    // The gap is 0.01, ten times the tolerance. The row above it passes because 12,5 and 12.5 are
    // the same number once the comma is read as a decimal point.
    QTest::newRow("beyond the tolerance") << "12.5" << "12.51" << "0.001" << 1;
    // The numbers agree, 3 and 3, but the tolerance gives words no slack, so "total" against
    // "somme" still differs.
    QTest::newRow("tolerance keeps words") << "total 3" << "somme 3" << "0.5" << 1;
    QTest::newRow("numbers as text without tolerance") << "12.5" << "12.500000" << "" << 1;
}

void TestChecker::compare()
{
    QFETCH(QString, expected);
    QFETCH(QString, got);
    QFETCH(QString, options);
    QFETCH(int, differingLine);
    ck::Comparison how;
    how.ignoreCase = options == QLatin1String("case");
    how.ignoreSpace = options == QLatin1String("space");
    bool number = false;
    // For the word options the conversion fails and clears number, so how.tolerance keeps its
    // default; setting it to the returned 0 instead would hide what happens when no tolerance is
    // asked for.
    const double tolerance = options.toDouble(&number);
    if (number)
        how.tolerance = tolerance;
    const ck::Difference d = ck::compareOutputs(expected, got, how);
    QCOMPARE(d.same, differingLine == 0);
    QCOMPARE(d.line, differingLine);
}

void TestChecker::visibleCharacters()
{
    QCOMPARE(ck::visible(QStringLiteral("a\tb\r")), QStringLiteral("\"a\\tb\\r\""));
    // A no-break space looks like a plain one, so it must come out as an escape; the next check
    // holds that accented letters and ordinary spaces stay as they are.
    QCOMPARE(ck::visible(QString(QChar(0xa0)) + QLatin1Char('?')), QStringLiteral("\"\\u00a0?\""));
    QCOMPARE(ck::visible(QStringLiteral("é ")), QStringLiteral("\"é \""));
}

void TestChecker::oneProgram()
{
    const QString cases = fixtures() + QStringLiteral("/somme");
    const Run wrong = quendorak({QStringLiteral("test"), fixtures() + QStringLiteral("/eleves/faux.txt"), QStringLiteral("--cases"), cases});
    QCOMPARE(wrong.code, 1);
    // The whole text is compared, so the order of the cases, the padding after "ok" and the
    // closing count are all fixed here. One failed case is enough for exit code 1, even though
    // somme-zero passes.
    QCOMPARE(wrong.out, QStringLiteral("FAIL somme-negatifs: line 1: expected \"-3\", got \"1\"\n"
                                       "FAIL somme-positifs: line 1: expected \"5\", got \"-1\"\n"
                                       "ok   somme-zero\n"
                                       "1 of 3 cases passed\n"));
    // In French, as the French guide shows it.
    const Run french = quendorak({QStringLiteral("test"), fixtures() + QStringLiteral("/eleves/faux.txt"), QStringLiteral("--cases"), cases},
                                 QStringLiteral("default"), QString(), QStringLiteral("fr"));
    // Case names and the FAIL word stay untranslated; only the explanation and the closing count
    // change with the language.
    QVERIFY2(french.out.startsWith(QLatin1String("FAIL somme-negatifs: ligne 1 : attendu \"-3\", obtenu \"1\"\n")), qPrintable(french.out));
    QVERIFY2(french.out.endsWith(QStringLiteral("1 cas réussi sur 3\n")), qPrintable(french.out)); // singular for 0 and 1 in French
    const Run right = quendorak({QStringLiteral("test"), fixtures() + QStringLiteral("/eleves/juste.txt"), QStringLiteral("--cases"), cases});
    QCOMPARE(right.code, 0);
    QVERIFY(right.out.endsWith(QLatin1String("3 of 3 cases passed\n")));
    // Without --cases: the pairs beside an example, its own only.
    const Run example = quendorak({QStringLiteral("test"), QStringLiteral(QUENDORAK_EXAMPLES_DIR "/entrees.txt")});
    QCOMPARE(example.out, QStringLiteral("ok   entrees\n1 of 1 cases passed\n"));
    QCOMPARE(example.code, 0);
}

void TestChecker::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no file") << QStringList{};
    QTest::newRow("no cases") << QStringList{QStringLiteral("/nonexistent/x.txt")};
    QTest::newRow("report kind") << QStringList{QStringLiteral("--cases"), fixtures() + QStringLiteral("/somme"),
                                                QStringLiteral("--report"), QStringLiteral("out.txt"), QStringLiteral("a.txt")};
    QTest::newRow("several without cases") << QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")};
    QTest::newRow("bad tolerance") << QStringList{QStringLiteral("--tolerance"), QStringLiteral("x"), QStringLiteral("a.txt")};
}

void TestChecker::usageErrors()
{
    QFETCH(QStringList, arguments);
    const Run r = quendorak(QStringList{QStringLiteral("test")} + arguments);
    // Code 2 keeps a wrong command line apart from code 1, which the other tests expect when a
    // program fails a case or cannot be found.
    QCOMPARE(r.code, 2);
    QVERIFY(!r.err.isEmpty());
}

// One pupil's path that holds no program (none there, a folder with none
// or several): the reason alone, naming the path, not "does not compile".
void TestChecker::noProgram_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no such file") << QStringLiteral("absent.txt") << QStringLiteral("absent.txt: no such file or folder");
    QTest::newRow("empty folder") << QStringLiteral("vide") << QStringLiteral("vide: no pseudo-code file (.qdk, .algo or .txt) in this folder");
    QTest::newRow("several programs") << QStringLiteral("deux") << QStringLiteral("deux: several pseudo-code files in this folder: a.txt, b.txt");
}

void TestChecker::noProgram()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("vide")) && QDir(dir.path()).mkpath(QStringLiteral("deux")));
    for (const QString &name : {QStringLiteral("deux/a.txt"), QStringLiteral("deux/b.txt")}) {
        // Opening for writing is enough to create the file; it stays empty, since the expected
        // reason depends on how many programs the folder holds.
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const Run r = quendorak({QStringLiteral("test"), QStringLiteral("--cases"), fixtures() + QStringLiteral("/somme"), dir.filePath(path)});
    QCOMPARE(r.code, 1);
    // The error output ends with a line feed, so its last section is empty and section -2 is the
    // last full line. Lines printed before it do not affect the check.
    QCOMPARE(r.err.section(QLatin1Char('\n'), -2, -2), QStringLiteral("quendorak: %1/%2").arg(dir.path(), reason));
}

void TestChecker::gradesAClass_data()
{
    QTest::addColumn<bool>("sandbox");
    QTest::newRow("bubblewrap") << true;
    QTest::newRow("limits only") << false;
}

void TestChecker::gradesAClass()
{
    QFETCH(bool, sandbox);
    const QString bubblewrap = QStandardPaths::findExecutable(QStringLiteral("bwrap"));
    // Only the bubblewrap row needs the tool; the "limits only" row runs on every machine. The
    // macro returns from the slot, so nothing below runs without it.
    QUENDORAK_REQUIRE(!sandbox || !bubblewrap.isEmpty(), "bwrap is not installed (apt-get install bubblewrap)");
    // The teacher's own files, and a port that a pupil tries to reach.
    QTemporaryDir home;
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QTemporaryDir pupils;
    // Grading works on copies because two more programs and the report are written beside them,
    // which must not reach the fixtures.
    for (const QString &name : QDir(fixtures() + QStringLiteral("/eleves")).entryList({QStringLiteral("*.txt")}))
        QVERIFY(QFile::copy(fixtures() + QStringLiteral("/eleves/") + name, pupils.filePath(name)));
    // Both programs written below end with this correct sum, after their attempt to reach outside.
    // They carry on when the attempt is refused, so their verdicts rest on the answer they print.
    const QString sum = QStringLiteral("    GEntier a, b;\n    GPrend(\"[%entier] [%entier]\", &a, &b);\n"
                                       "    GAffiche(\"[%entier]\", a + b);\n    GRevenirLigne\n");
    QFile maison(pupils.filePath(QStringLiteral("maison.txt")));
    QVERIFY(maison.open(QIODevice::WriteOnly));
    // Both values go into one arg() call, which substitutes in a single pass, so a percent sign in
    // the folder's path or in the sum is not taken for a placeholder.
    maison.write(QStringLiteral("GDebut\n    GFichier f = GOuvrirFichier(\"%1/vole.txt\", \"w\");\n"
                                "    [si] (f != NULL) {\n        GEcrireDansFichier(f, \"pris\");\n        GFermeFichier(f);\n    }\n%2GFin\n")
                     .arg(home.path(), sum).toUtf8());
    // Closing flushes the buffered text; the compiler runs in another process and would otherwise
    // find a short or empty file.
    maison.close();
    QFile reseau(pupils.filePath(QStringLiteral("reseau.txt")));
    QVERIFY(reseau.open(QIODevice::WriteOnly));
    reseau.write(QStringLiteral("#include <arpa/inet.h>\n#include <sys/socket.h>\n#include <unistd.h>\nGDebut\n"
                                "    struct sockaddr_in to = {0};\n    GEntier s = socket(AF_INET, SOCK_STREAM, 0);\n"
                                "    to.sin_family = AF_INET;\n    to.sin_port = htons(%1);\n    to.sin_addr.s_addr = htonl(0x7f000001);\n"
                                "    connect(s, (struct sockaddr *) &to, sizeof to);\n    close(s);\n%2GFin\n")
                     .arg(server.serverPort()).arg(sum).toUtf8());
    reseau.close();

    QStringList arguments{QStringLiteral("test"), QStringLiteral("--cases"), fixtures() + QStringLiteral("/somme"),
                          QStringLiteral("--timeout"), QStringLiteral("1"), QStringLiteral("--output-limit"), QStringLiteral("64"),
                          QStringLiteral("--report"), pupils.filePath(QStringLiteral("report.csv"))};
    // Sorted by name, because the report is compared with the fixture row by row. The report
    // itself ends in .csv, so this filter leaves it out.
    for (const QString &name : QDir(pupils.path()).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
        arguments << pupils.filePath(name);
    // The graded programs run as another user when the test runs as root: they
    // must reach their folders in it.
    QTemporaryDir temporary;
    QFile::setPermissions(temporary.path(), QFile::permissions(temporary.path()) | QFile::ExeOther | QFile::ReadOther);
    // The second row passes a null string, not "default", so QUENDORAK_BWRAP is overwritten and
    // the run must warn "not isolated"; with bubblewrap the warning must be absent.
    const Run r = quendorak(arguments, sandbox ? bubblewrap : QString(), temporary.path());
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err.contains(QLatin1String("not isolated")), !sandbox);
    QFile report(pupils.filePath(QStringLiteral("report.csv")));
    QVERIFY(report.open(QIODevice::ReadOnly));
    // The verdicts against the fixture; the compiler's message, last, only
    // where it belongs.
    QStringList rows = QString::fromUtf8(report.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (QString &row : rows) {
        // Fields 0 to 5 are the pupil, the mark, the three cases of somme and one more column; the
        // message is everything from field 6, its own commas included. Adding a case to somme
        // shifts these indexes.
        const QString message = row.section(QLatin1Char(','), 6);
        // Checked both ways: the misspelt name must appear in the row of erreur and in no other,
        // the header included.
        QCOMPARE(message.contains(QLatin1String("totl")), row.startsWith(QLatin1String("erreur,")));
        row = row.section(QLatin1Char(','), 0, 5);
    }
    QFile expected(fixtures() + QStringLiteral("/report.csv"));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QCOMPARE(rows.join(QLatin1Char('\n')) + QLatin1Char('\n'), QString::fromUtf8(expected.readAll()));

    // What the programs started is killed with them: none is left once the
    // kernel has delivered the kills.
    QTRY_COMPARE_WITH_TIMEOUT(programsLeft(temporary.path()), 0, 20000);
    // Without bubblewrap and without root, the graded programs run as this same user and can write
    // to its folders, so the check would not hold there.
    if (sandbox || geteuid() == 0)
        QVERIFY(QDir(home.path()).isEmpty());
    if (sandbox) {
        // QTcpServer notices a waiting connection only through the event loop; without this call
        // the next check could pass although a program had connected.
        QCoreApplication::processEvents();
        QVERIFY(!server.hasPendingConnections());
    }
}

void TestChecker::reports()
{
    ck::Report report;
    report.cases = QStringList{QStringLiteral("un"), QStringLiteral("deux")};
    ck::PupilResult p;
    // The name holds the separator used below, so the CSV must quote it, and accents, so the
    // encoding is tested too.
    p.pupil = QStringLiteral("élève; 1");
    p.results << ck::CaseResult{QStringLiteral("un"), ck::Verdict::Pass, QString(), QString(), QString()}
              << ck::CaseResult{QStringLiteral("deux"), ck::Verdict::Fail, QStringLiteral("line 1"), QString(), QString()};
    report.pupils << p;
    const QByteArray csv = ck::csv(report, QLatin1Char(';'));
    QVERIFY(csv.startsWith("\xEF\xBB\xBFpupil;mark;un;deux"));
    // One pass out of two cases gives the mark 1/2; the verdicts follow in the order of
    // report.cases.
    QVERIFY(csv.contains("\"élève; 1\";1/2;pass;fail;0;"));
    const QJsonObject json = QJsonDocument::fromJson(ck::json(report)).object();
    QCOMPARE(json.value(QStringLiteral("cases")).toArray().size(), 2);
    const QJsonObject pupil = json.value(QStringLiteral("pupils")).toArray().at(0).toObject();
    QCOMPARE(pupil.value(QStringLiteral("passed")).toInt(), 1);
    // Results are an object keyed by case name, while "cases" above is an array.
    QCOMPARE(pupil.value(QStringLiteral("results")).toObject().value(QStringLiteral("deux")).toString(), QStringLiteral("fail"));
    const QString html = QString::fromUtf8(ck::html(report));
    QVERIFY(html.contains(QStringLiteral("élève; 1")));
    QVERIFY(html.contains(QLatin1String("class=\"fail\"")));
}

// The core application this creates, without a display, provides the event loop that the server
// check in gradesAClass relies on.
QTEST_GUILESS_MAIN(TestChecker)
#include "tst_checker.moc"
