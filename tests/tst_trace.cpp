// quendorak trace: the trace table of a program with a loop, a condition, a
// function call and input, against a fixture; a program that runs past
// --max-steps, one that crashes, one that does not compile, and no gdb.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the built command as a separate process and checks its exit code, standard output and
// standard error. The tests go through trace(), which fixes the language, the input and, on
// request, the PATH, so that results do not depend on the machine's settings. Expected tables come
// from fixtures or from the data rows.
class TestTrace : public QObject {
    Q_OBJECT

    struct Run {
        int code;
        QByteArray out;
        QString err;
    };
    static QString fixture(const QString &name) { return QStringLiteral(QUENDORAK_FIXTURES_DIR "/trace/") + name; }
    static Run trace(const QStringList &arguments, const QString &inputFile = QString(), const QString &path = QString())
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Messages are compared as text, so the tester's own language must not reach the command.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("C"));
        // A null path keeps the inherited PATH; this is a test for null, not for empty, so an
        // empty string would replace it.
        if (!path.isNull())
            env.insert(QStringLiteral("PATH"), path);
        p.setProcessEnvironment(env);
        if (!inputFile.isEmpty())
            p.setStandardInputFile(inputFile);
        else
            p.setStandardInputFile(QProcess::nullDevice());
        p.start(QStringLiteral(QUENDORAK_BIN), QStringList{QStringLiteral("trace"), QStringLiteral("-q")} + arguments);
        // Allows two minutes for the build and the trace; QProcess buffers both outputs meanwhile,
        // and they are read after the end.
        p.waitForFinished(120000);
        return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
    }

private Q_SLOTS:
    void tableOfAProgram();
    void textColumnsInDeclarationOrder();
    void ends_data();
    void ends();
    void doesNotCompile();
    void withoutGdb();
};

void TestTrace::tableOfAProgram()
{
    const Run r = trace({QStringLiteral("--format"), QStringLiteral("json"), fixture(QStringLiteral("suivi.txt"))},
                        fixture(QStringLiteral("suivi.input")));
    QCOMPARE(r.code, 0);
    QFile expected(fixture(QStringLiteral("suivi.json")));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    const QJsonObject want = QJsonDocument::fromJson(expected.readAll()).object();
    const QJsonObject got = QJsonDocument::fromJson(r.out).object();
    const QJsonArray wantSteps = want.value(QStringLiteral("steps")).toArray(), gotSteps = got.value(QStringLiteral("steps")).toArray();
    // The sizes are compared first, then step by step, so a failure points at one step and not at
    // the whole table.
    QCOMPARE(gotSteps.size(), wantSteps.size());
    for (int i = 0; i < wantSteps.size(); ++i)
        QCOMPARE(gotSteps.at(i).toObject(), wantSteps.at(i).toObject());
    QCOMPARE(got.value(QStringLiteral("exit")).toInt(), 0);
    // The function's lines are steps too, with its parameter.
    bool inFunction = false;
    // A variable of a called function carries the function's name: "carre.x" is x in carre. One
    // step that has it is enough.
    for (const QJsonValue &s : gotSteps)
        inFunction = inFunction || s.toObject().value(QStringLiteral("variables")).toObject().contains(QStringLiteral("carre.x"));
    QVERIFY(inFunction);
}

void TestTrace::textColumnsInDeclarationOrder()
{
    const Run r = trace({fixture(QStringLiteral("suivi.txt"))}, fixture(QStringLiteral("suivi.input")));
    // Takes the header line and folds its padding into single spaces, so that column widths do not
    // matter, only names and order.
    const QString head = QString::fromUtf8(r.out).section(QLatin1Char('\n'), 0, 0).simplified();
    QCOMPARE(head, QStringLiteral("step line code n i somme lettre moyenne t nom carre.x output"));
    QVERIFY(QString::fromUtf8(r.out).contains(QLatin1String("Combien ?")));
}

// "code" is the exit code of the command itself, "rows" the number of steps in the table, and
// "message" the text under "end" in the JSON.
void TestTrace::ends_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("message");
    // A program ended by a signal gives 128 plus its number, as in a shell: 136 for signal 8. The
    // steps made before the crash are still expected.
    QTest::newRow("crash") << "div.txt" << QStringList{} << 128 + 8 << 3
                           << "div.txt:4: the program stopped on signal 8 (arithmetic error, such as a division by zero)";
    // A trace cut short by the limit exits with 1 but keeps its rows, here exactly five.
    QTest::newRow("max steps") << "loop.txt" << QStringList{QStringLiteral("--max-steps"), QStringLiteral("5")} << 1 << 5
                               << "more than 5 steps (--max-steps): the trace stops here";
}

void TestTrace::ends()
{
    QFETCH(QString, file);
    QFETCH(QStringList, options);
    QFETCH(int, code);
    QFETCH(int, rows);
    QFETCH(QString, message);
    const Run r = trace(options + QStringList{QStringLiteral("--format"), QStringLiteral("json"), fixture(file)});
    QCOMPARE(r.code, code);
    const QJsonObject got = QJsonDocument::fromJson(r.out).object();
    const QJsonArray steps = got.value(QStringLiteral("steps")).toArray();
    QCOMPARE(steps.size(), rows);
    QCOMPARE(got.value(QStringLiteral("end")).toString(), message);
    if (file == QLatin1String("div.txt")) {
        // The line that divides is the last step, although it never finished.
        QCOMPARE(steps.last().toObject().value(QStringLiteral("line")).toInt(), 4);
        // The output printed before the crash must not be lost; it belongs to the second step.
        QCOMPARE(steps.at(1).toObject().value(QStringLiteral("output")).toString(), QStringLiteral("avant "));
    } else {
        // The loop on one line stops at each time round: 1, 2, 3, 4.
        QCOMPARE(steps.last().toObject().value(QStringLiteral("variables")).toObject().value(QStringLiteral("i")).toString(),
                 QStringLiteral("4"));
    }
}

void TestTrace::doesNotCompile()
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("faux.txt")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("GDebut\n    GEntier total = 0;\n    GAffiche(\"[%entier]\", totl);\nGFin\n");
    // Closed so that the text is on disk before the other process opens the file.
    f.close();
    const Run r = trace({f.fileName()});
    QCOMPARE(r.code, 1);
    // A failed build prints no partial table: the misspelt name is reported on standard error
    // only.
    QVERIFY(r.out.isEmpty());
    QVERIFY(r.err.contains(QLatin1String("totl")));
}

void TestTrace::withoutGdb()
{
    QTemporaryDir empty;
    // Looked up with the test's own PATH. The command gets an empty directory as its PATH, so the
    // compiler has to be handed over by full path, and gdb is then the tool it cannot find.
    const QString gcc = QStandardPaths::findExecutable(QStringLiteral("gcc"));
    QVERIFY(!gcc.isEmpty());
    const Run r = trace({QStringLiteral("--cc"), gcc, fixture(QStringLiteral("div.txt"))}, QString(), empty.path());
    QCOMPARE(r.code, 1);
    // The message must tell the user how to install the debugger.
    QVERIFY2(r.err.contains(QLatin1String("apt-get install gdb")), qPrintable(r.err));
}

QTEST_GUILESS_MAIN(TestTrace)
#include "tst_trace.moc"
