// quendorak run and quendorak build as a user meets them: the program's
// input, output, arguments and exit status; compiler messages at the
// pseudo-code's lines; and every way it can go wrong.
#include "files.h"
#include "language.h"
#include "process.h"
#include "require.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Puts the folder first, so that most calls can leave out standard input and the environment. The
// folder is where relative names such as "p.txt" are looked up.
Run quendorak(const QString &dir, const QStringList &args, const QByteArray &input = {},
              const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    return runQuendorak(args, input, dir, env);
}

} // namespace

class TestRun : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The expected messages below are compared as English text, so the language is set before
        // the first test.
        useEnglish();
        // Either compiler name will do. Checked once up front, so that a machine without one is
        // reported here and not as a string of failing rows.
        QUENDORAK_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("cc")).isEmpty()
                              || !QStandardPaths::findExecutable(QStringLiteral("gcc")).isEmpty(),
                          "no C compiler (cc or gcc) on this machine");
    }
    // Qt Test calls this before each data row as well as each plain test, so no row sees files
    // left by another. Assigning the new folder destroys the previous one, which removes it from
    // disk.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void testRun_data();
    void testRun();
    void testBuild();
    void testBuildRefusals();
    void testNoCompiler();
    void testTemporaryFolderRemoved();

private:
    // Gives the absolute path for the test's own file access; the commands themselves are mostly
    // given bare names.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRun::testRun_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QStringList>("options"); // before the file
    QTest::addColumn<QStringList>("after");   // after the file
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err"); // a part of standard error; empty: none at all

    const QStringList none;
    QTest::newRow("input-and-output") << QByteArray("GDebut\n    GEntier n;\n    GPrend(\"[%entier]\", &n);\n"
                                                    "    GAffiche(\"[%entier]\", n * 2);\nGFin\n")
                                      << none << none << QByteArray("21\n") << 0 << QByteArray("42") << QByteArray();
    // The program's own status becomes the status of run, and a non-zero value returned this way
    // puts nothing on standard error.
    QTest::newRow("exit-status") << QByteArray("GDebut\n    GRetourne 7;\nGFin\n") << none << none << QByteArray() << 7
                                 << QByteArray() << QByteArray();
    // The "--" is not passed on, and "-x" after it reaches the program instead of being read as an
    // option. That leaves the program name, "-x" and "deux": argc is 3 and argv[2] is "deux".
    QTest::newRow("arguments") << QByteArray("GDebut\n    GAffiche(\"[%entier] [%chaineCar]\", argc, argv[2]);\nGFin\n")
                               << none << QStringList {QStringLiteral("--"), QStringLiteral("-x"), QStringLiteral("deux")}
                               << QByteArray() << 0 << QByteArray("3 deux") << QByteArray();
    QTest::newRow("arguments-without-dashes") << QByteArray("GDebut\n    GAffiche(\"[%chaineCar]\", argv[1]);\nGFin\n")
                                              << none << QStringList {QStringLiteral("un")} << QByteArray() << 0
                                              << QByteArray("un") << QByteArray();
    // GPause alone brings no console header; run includes the runtime anyway.
    QTest::newRow("pause-without-header") << QByteArray("GDebut\n    GPause\n    GAffiche(\"ok\");\nGFin\n")
                                          << QStringList {QStringLiteral("-q")} << none << QByteArray("k") << 0
                                          << QByteArray("ok") << QByteArray();
    // The counter lives outside the main program, so the nested calls share it. They raise it to
    // 1, 2 and 3, and the third stops calling. Each then prints on its way out, when the value is
    // already 3, hence "333".
    QTest::newRow("main-program-called") << QByteArray("GEntier fois = 0;\nGDebut\n    fois = fois + 1;\n"
                                                       "    [si] (fois < 3) [%programmePrincipal]\n"
                                                       "    GAffiche(\"[%entier]\", fois);\nGFin\n")
                                         << none << none << QByteArray() << 0 << QByteArray("333") << QByteArray();
    // The blank third line counts, and y follows four spaces, so the position is 4:5 in the file
    // as typed.
    QTest::newRow("compile-error-line") << QByteArray("GDebut\n    GEntier x = 1;\n\n    y = x;\nGFin\n") << none << none
                                        << QByteArray() << 1 << QByteArray() << QByteArray("p.txt:4:5: error:");
    // The frame keyword shares its line with code here, which must not shift later lines. Column
    // 18 is where z stands in the pseudo-code, with both GVide counted at their typed length.
    QTest::newRow("compile-error-after-frame-line") << QByteArray("GDebut GEntier a = 1;\nGFin\nGVide f(GVide) { z = 1; }\n")
                                                    << none << none << QByteArray() << 1 << QByteArray()
                                                    << QByteArray("p.txt:3:18: error:");
    // Besides the compiler's own messages there is a closing summary, checked here apart from the
    // position.
    QTest::newRow("compile-error-reported") << QByteArray("GDebut\n    y = 1;\nGFin\n") << none << none << QByteArray() << 1
                                            << QByteArray() << QByteArray("p.txt: the C compiler failed (exit status 1)");
    QTest::newRow("crash") << QByteArray("GDebut\n    GEntier *p = 0;\n    *p = 1;\n    GAffiche(\"[%entier]\", *p);\nGFin\n")
                           << none << none << QByteArray() << 1 << QByteArray()
                           << QByteArray("p.txt:3: the program stopped on signal 11 (segmentation fault)");
    QTest::newRow("abort") << QByteArray("GDebut\n    abort();\nGFin\n") << none << none << QByteArray() << 1 << QByteArray()
                           << QByteArray("p.txt:2: the program stopped on signal 6 (aborted)");
    // The loop never ends by itself, so this row takes about the one second it allows.
    QTest::newRow("timeout") << QByteArray("GDebut\n    GTantQue (1) {}\nGFin\n")
                             << QStringList {QStringLiteral("--timeout"), QStringLiteral("1")} << none << QByteArray() << 1
                             << QByteArray() << QByteArray("p.txt: the program ran longer than 1 s (--timeout) and was stopped");
    // The standard command "false" plays a compiler that starts, says nothing and exits with 1.
    // The summary must therefore come from run itself.
    QTest::newRow("compiler-fails") << QByteArray("GDebut\nGFin\n") << QStringList {QStringLiteral("--cc"), QStringLiteral("false")}
                                    << none << QByteArray() << 1 << QByteArray()
                                    << QByteArray("p.txt: the C compiler failed (exit status 1)");
    // Differs from the row before in that nothing can be started at all. The message also says
    // which setting the name came from.
    QTest::newRow("compiler-missing") << QByteArray("GDebut\nGFin\n")
                                      << QStringList {QStringLiteral("--cc"), QStringLiteral("/no/such/cc")} << none
                                      << QByteArray() << 1 << QByteArray()
                                      << QByteArray("C compiler '/no/such/cc' (from --cc) not found or not executable");
    // The extra letter after the keyword is only a warning; --strict makes it enough to stop
    // before the compiler is called.
    QTest::newRow("strict-warnings") << QByteArray("GDebut\n    GAfficher(\"x\");\nGFin\n")
                                     << QStringList {QStringLiteral("--strict")} << none << QByteArray() << 1 << QByteArray()
                                     << QByteArray("p.txt: 1 warning with --strict; not compiled");
    // A mistake in the command line gives status 2, while a failure in the work itself gives 1.
    QTest::newRow("timeout-not-a-number") << QByteArray("GDebut\nGFin\n")
                                          << QStringList {QStringLiteral("--timeout"), QStringLiteral("soon")} << none
                                          << QByteArray() << 2 << QByteArray()
                                          << QByteArray("--timeout needs a positive number of seconds, not 'soon'");
}

void TestRun::testRun()
{
    QFETCH(QByteArray, program);
    QFETCH(QStringList, options);
    QFETCH(QStringList, after);
    QFETCH(QByteArray, input);
    QFETCH(int, code);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);

    writeFile(path(QStringLiteral("p.txt")), program);
    // Options for run go before the file and the program's arguments after it; the position
    // decides which side reads them.
    const Run r = quendorak(m_dir->path(), QStringList {QStringLiteral("run")} + options + QStringList {QStringLiteral("p.txt")} + after, input);
    // QVERIFY2 is used in place of QCOMPARE so that a wrong status shows what the command wrote to
    // standard error.
    QVERIFY2(r.code == code, r.err.constData());
    QCOMPARE(r.out, out);
    // An empty expectation is strict: standard error must then be empty. Otherwise a part is
    // enough, since compiler wording around it differs between machines.
    if (err.isEmpty())
        QVERIFY2(r.err.isEmpty(), r.err.constData());
    else
        QVERIFY2(r.err.contains(err), r.err.constData());
    // Running must leave the source at its original length.
    QCOMPARE(QFile(path(QStringLiteral("p.txt"))).size(), qint64(program.size()));
}

void TestRun::testBuild()
{
    writeFile(path(QStringLiteral("jeu.algo.txt")), "GDebut\n    GAffiche(\"bonjour\");\nGFin\n");
    Run r = quendorak(m_dir->path(), {QStringLiteral("build"), QStringLiteral("jeu.algo.txt")});
    QCOMPARE(r.code, 0);
    // Without -o the output name is the source name less its last suffix only: "jeu.algo.txt"
    // gives "jeu.algo", not "jeu".
    QVERIFY(QFileInfo(path(QStringLiteral("jeu.algo"))).isExecutable());

    // Here -o follows the file; the refusal tests put it in front, so both orders are covered.
    r = quendorak(m_dir->path(), {QStringLiteral("build"), QStringLiteral("jeu.algo.txt"), QStringLiteral("-o"), QStringLiteral("jeu")});
    QCOMPARE(r.code, 0);
    QProcess p;
    // Started directly, not through run, to show that the result works by itself.
    p.start(path(QStringLiteral("jeu")), QStringList());
    QVERIFY(p.waitForFinished());
    QCOMPARE(p.readAllStandardOutput(), QByteArray("bonjour"));

    // A file named "run" is converted, as before there were subcommands.
    writeFile(path(QStringLiteral("run")), "GEntier x;\n");
    // The "./" keeps the name from being read as the subcommand, which a bare "run" would be. The
    // converted text goes to standard output and nothing is compiled.
    r = quendorak(m_dir->path(), {QStringLiteral("./run")});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QByteArray("int x;\n"));
}

// Nothing the user has is overwritten or half-written.
void TestRun::testBuildRefusals()
{
    const QByteArray program = "GDebut\nGFin\n";
    writeFile(path(QStringLiteral("p.txt")), program);
    Run r = quendorak(m_dir->path(), {QStringLiteral("build"), QStringLiteral("-o"), QStringLiteral("p.txt"), QStringLiteral("p.txt")});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("would overwrite its own source"), r.err.constData());
    // The refusal has to come before the file is opened for writing, or the source would already
    // be cut to nothing.
    QCOMPARE(QFile(path(QStringLiteral("p.txt"))).size(), qint64(program.size()));

    QDir(m_dir->path()).mkdir(QStringLiteral("d"));
    r = quendorak(m_dir->path(), {QStringLiteral("build"), QStringLiteral("-o"), QStringLiteral("d"), QStringLiteral("p.txt")});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("Is a directory"), r.err.constData());

    // A failed build leaves the previous program in place.
    writeFile(path(QStringLiteral("old")), "previous");
    writeFile(path(QStringLiteral("bad.txt")), "GDebut\n    y = 1;\nGFin\n");
    // "bad.txt" converts but does not compile, as y is undeclared. The failure thus comes late,
    // and the existing output must still hold its old bytes.
    r = quendorak(m_dir->path(), {QStringLiteral("build"), QStringLiteral("-o"), QStringLiteral("old"), QStringLiteral("bad.txt")});
    QCOMPARE(r.code, 1);
    QFile old(path(QStringLiteral("old")));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("previous"));

    r = quendorak(m_dir->path(), {QStringLiteral("run"), QStringLiteral("missing.txt")});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("missing.txt: no such file"), r.err.constData());
    r = quendorak(m_dir->path(), {QStringLiteral("run")});
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains("run needs a FILE"), r.err.constData());
    // Two sources are a usage error. "q.txt" does not exist either, but the status is 2 and not
    // the 1 of a missing file.
    r = quendorak(m_dir->path(), {QStringLiteral("build"), QStringLiteral("p.txt"), QStringLiteral("q.txt")});
    QCOMPARE(r.code, 2);
}

void TestRun::testNoCompiler()
{
    writeFile(path(QStringLiteral("p.txt")), "GDebut\nGFin\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Replaces the whole search path, so compilers installed on the machine are out of reach. CC
    // is removed too, as a value set by whoever runs the tests would take another branch.
    env.insert(QStringLiteral("PATH"), m_dir->path()); // nothing to find there
    env.remove(QStringLiteral("CC"));
    Run r = quendorak(m_dir->path(), {QStringLiteral("run"), QStringLiteral("p.txt")}, {}, env);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("no C compiler found: install gcc or clang"), r.err.constData());

    // CC may hold flags after the command. The message names only "nocc", so the value must be
    // split before the search.
    env.insert(QStringLiteral("CC"), QStringLiteral("nocc --flag"));
    r = quendorak(m_dir->path(), {QStringLiteral("run"), QStringLiteral("p.txt")}, {}, env);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("C compiler 'nocc' (from $CC) not found"), r.err.constData());
}

void TestRun::testTemporaryFolderRemoved()
{
    const QString temp = path(QStringLiteral("tmp"));
    // The folder must exist before the command starts, because TMPDIR only names a place and does
    // not create it.
    QVERIFY(QDir().mkpath(temp));
    writeFile(path(QStringLiteral("p.txt")), "GDebut\n    GAffiche(\"x\");\nGFin\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points temporary files at a folder that starts empty, so anything still listed afterwards
    // was left by this run.
    env.insert(QStringLiteral("TMPDIR"), temp);
    const Run r = quendorak(m_dir->path(), {QStringLiteral("run"), QStringLiteral("p.txt")}, {}, env);
    QCOMPARE(r.code, 0);
    QCOMPARE(QDir(temp).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// Creates a QCoreApplication but no GUI application, so the tests can start processes on a machine
// without a display.
QTEST_GUILESS_MAIN(TestRun)
#include "tst_run.moc"
