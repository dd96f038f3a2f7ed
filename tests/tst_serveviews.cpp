// quendorak serve's flowchart and step by step at the protocol level: the
// chart of a program, a step session's rows and variables, its sandbox,
// and an endless loop stopped by the program's CPU limit.
#include "serveclient.h"
#include "require.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString classCode = QStringLiteral("CLASSE-42");

bool hasGdb()
{
    // Searched for in the PATH of the test itself; an empty result means that it was not found.
    return !QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty();
}

// Builds a message with its type and at most one more field. An empty key leaves the field out,
// while an empty value under a key is still sent.
QJsonObject message(const QString &type, const QString &key = {}, const QString &value = {})
{
    QJsonObject m{{QStringLiteral("type"), type}};
    if (!key.isEmpty())
        m.insert(key, value);
    return m;
}

} // namespace

// The tests share one server and one data directory, and each joins under its own pupil name. A
// stepping test goes through stepping() first, then sends "step" messages and reads the "step-at"
// answers, or "step-ended" once the session is over.
class TestServeViews : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir data;
    ServerProcess server;

    // A pupil whose program is `text`, at its first step.
    std::unique_ptr<Client> stepping(const QString &name, const QString &text)
    {
        auto c = savedWriter(server.port, name, classCode, text);
        if (!c)
            return nullptr;
        c->send(message(QStringLiteral("step-start")));
        // The message waited for stays in c->messages, so a test calling waitFor again for
        // "step-at" without a starting index gets this first step once more.
        if (c->waitFor(QStringLiteral("step-at"), 60000).isEmpty()) {
            // qAsConst keeps the loop from detaching, and so copying, the shared list.
            for (const QJsonObject &m : qAsConst(c->messages)) // what came instead
                qDebug() << m;
            return nullptr;
        }
        return c;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(data.isValid());
        QVERIFY2(server.start(data.path(), {QStringLiteral("--code"), classCode}), server.log().constData());
    }

    void flowchartOfTheProgram()
    {
        auto c = savedWriter(server.port, QStringLiteral("Flora"), classCode,
                             QStringLiteral("GDebut\n    GEntier n;\n    n = 2;\n    GAffiche(\"[%entier]\", n);\nGFin\n"));
        QVERIFY(c);
        // The language asked for decides the words in the boxes: "fr" gives the "Début" looked for
        // in the drawing.
        c->send(message(QStringLiteral("flowchart"), QStringLiteral("language"), QStringLiteral("fr")));
        const QString svg = c->waitFor(QStringLiteral("flowchart")).value(QLatin1String("svg")).toString();
        QVERIFY2(svg.contains(QLatin1String("<svg")) && svg.contains(QStringLiteral("Début")), qPrintable(svg.left(400)));
        // Each box carries its lines, for the page to go to them.
        QVERIFY(svg.contains(QLatin1String("class=\"node io\" data-id=\"3\" data-first-line=\"4\"")));
    }

    void stepSessionShowsTheVariables()
    {
        QUENDORAK_REQUIRE(hasGdb(), "gdb is not installed");
        auto c = stepping(QStringLiteral("Pas à pas"),
                          QStringLiteral("GDebut\n    GEntier n;\n    n = 1;\n    n = n + 5;\n    GAffiche(\"n=[%entier]\", n);\nGFin\n"));
        QVERIFY2(c, server.log().constData());
        QCOMPARE(c->waitFor(QStringLiteral("step-at")).value(QLatin1String("line")).toInt(), 3);
        QJsonObject at;
        QStringList values;
        for (int step = 0; step < 2; ++step) {
            // Taken before sending, so that waitFor looks only at newer messages; otherwise it
            // would find an earlier "step-at" again.
            const int from = int(c->messages.size());
            c->send(message(QStringLiteral("step"), QStringLiteral("how"), QStringLiteral("next")));
            at = c->waitFor(QStringLiteral("step-at"), 20000, from);
            const QJsonObject row = at.value(QLatin1String("row")).toObject();
            QCOMPARE(row.value(QLatin1String("line")).toInt(), 3 + step);
            values << row.value(QLatin1String("values")).toObject().value(QLatin1String("n")).toString();
        }
        QCOMPARE(values, (QStringList{QStringLiteral("1"), QStringLiteral("6")}));
        QCOMPARE(at.value(QLatin1String("line")).toInt(), 5);
        QCOMPARE(at.value(QLatin1String("columns")).toArray(), QJsonArray{QStringLiteral("n")});
        c->send(message(QStringLiteral("stop")));
        QCOMPARE(c->waitFor(QStringLiteral("step-ended")).value(QLatin1String("how")).toString(), QStringLiteral("stopped"));
        QVERIFY(!c->output.contains("n=6")); // stopped before it printed
    }

    // Into the function a line calls, then out of it, back in main.
    void stepIntoAndOutOfAFunction()
    {
        QUENDORAK_REQUIRE(hasGdb(), "gdb is not installed");
        auto c = stepping(QStringLiteral("Entre et sort"),
                          QStringLiteral("GEntier carre(GEntier x)\n{\n    GRetourne x * x;\n}\n"
                                         "GDebut\n    GEntier n;\n    n = carre(3);\n    GAffiche(\"[%entier]\", n);\nGFin\n"));
        QVERIFY2(c, server.log().constData());
        QCOMPARE(c->waitFor(QStringLiteral("step-at")).value(QLatin1String("line")).toInt(), 7);
        // Sends one step and returns the answer to that step, not an older one, by searching from
        // the number of messages held before sending.
        const auto move = [&](const QString &how) {
            const int from = int(c->messages.size());
            c->send(message(QStringLiteral("step"), QStringLiteral("how"), how));
            return c->waitFor(QStringLiteral("step-at"), 20000, from);
        };
        // The frames come innermost first, so the first one names the function the program is in.
        const auto innermost = [](const QJsonObject &at) {
            return at.value(QLatin1String("frames")).toArray().first().toObject().value(QLatin1String("function")).toString();
        };
        QJsonObject at = move(QStringLiteral("in"));
        QCOMPARE(at.value(QLatin1String("line")).toInt(), 3);
        QCOMPARE(innermost(at), QStringLiteral("carre"));
        at = move(QStringLiteral("out"));
        QVERIFY2(at.value(QLatin1String("line")).toInt() >= 7, qPrintable(QString::number(at.value(QLatin1String("line")).toInt())));
        QCOMPARE(innermost(at), QStringLiteral("main"));
        const int from = int(c->messages.size());
        // A kind of step that does not exist is answered with an error and does not end the
        // session: the "stop" after it still gets its usual answer.
        c->send(message(QStringLiteral("step"), QStringLiteral("how"), QStringLiteral("sideways")));
        QVERIFY(!c->waitFor(QStringLiteral("error"), 10000, from).isEmpty());
        c->send(message(QStringLiteral("stop")));
        QCOMPARE(c->waitFor(QStringLiteral("step-ended")).value(QLatin1String("how")).toString(), QStringLiteral("stopped"));
    }

    void stepSessionIsContained()
    {
        QUENDORAK_REQUIRE(hasGdb(), "gdb is not installed");
        QUENDORAK_REQUIRE(hasBubblewrap(), "bubblewrap is not installed");
        // A file in the server's own data directory, which the pupil's program must not be able to
        // open.
        const QString codes = QDir(data.path()).filePath(QStringLiteral("codes"));
        // arg() replaces only a '%' followed by a digit, so the path goes in at %1 and the marker
        // [%chaineCar] is left as it is. The program prints READ if the file opens and "hidden" if
        // not.
        auto c = stepping(QStringLiteral("Fouineur pas à pas"),
                          QStringLiteral("GDebut\n    FILE *f = fopen(\"%1\", \"r\");\n"
                                         "    GAffiche(\"codes: [%chaineCar]\\n\", f ? \"READ\" : \"hidden\");\nGFin\n").arg(codes));
        QVERIFY2(c, server.log().constData());
        c->send(message(QStringLiteral("step"), QStringLiteral("how"), QStringLiteral("continue")));
        // The program has to reach its end normally, so that the missing file is seen in its
        // output and not guessed from a crash.
        QCOMPARE(c->waitFor(QStringLiteral("step-ended")).value(QLatin1String("how")).toString(), QStringLiteral("exited"));
        QVERIFY2(c->output.contains("codes: hidden"), c->output.constData());
    }

    void stepSessionOfAnEndlessLoopIsStopped()
    {
        // On to the end of a loop that has none: the program's CPU limit.
        QUENDORAK_REQUIRE(hasGdb(), "gdb is not installed");
        // The empty loop never waits for anything, so it uses up CPU time steadily and does reach
        // a limit counted in it.
        auto c = stepping(QStringLiteral("Boucle pas à pas"), QStringLiteral("GDebut\n    GTantQue (1) { }\nGFin\n"));
        QVERIFY2(c, server.log().constData());
        c->send(message(QStringLiteral("step"), QStringLiteral("how"), QStringLiteral("continue")));
        QCOMPARE(c->waitFor(QStringLiteral("step-ended"), 60000).value(QLatin1String("how")).toString(), QStringLiteral("timeout"));
        // Its place is given back: the pupil can run again.
        c->send({{QStringLiteral("type"), QStringLiteral("edit")},
                 {QStringLiteral("text"), QStringLiteral("GDebut\n    GAffiche(\"encore\");\nGFin\n")}});
        // "run" carries no text: it follows the edit on the same connection, and the output
        // "encore" shows that the edited program is the one that ran.
        c->send(message(QStringLiteral("run")));
        QCOMPARE(c->waitFor(QStringLiteral("ended"), 60000).value(QLatin1String("how")).toString(), QStringLiteral("exited"));
        QVERIFY2(c->output.contains("encore"), c->output.constData());
    }
};

QTEST_GUILESS_MAIN(TestServeViews)
#include "tst_serveviews.moc"
