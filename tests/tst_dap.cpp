// quendorak-dap driven over a pipe as an editor drives it: a session
// through a program with a function (breakpoints, variables, next, step in
// and out, continue to the exit code), the program on the client's own
// terminal, and what must fail cleanly: a file that does not compile, no
// gdb, messages that are not requests.
#include "dapclient.h"
#include "pseudoterminal.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// Each test starts an adapter of its own through DapClient, so no session leaks into the next
// test. The usual order is initialize, launch, breakpoints, configurationDone, then a wait for a
// stop; the static helpers wrap these steps and read the JSON replies.
class TestDap : public QObject {
    Q_OBJECT

    static QString fixture(const QString &name) { return QStringLiteral(QUENDORAK_FIXTURES_DIR "/dap/") + name; }
    // The tests compare messages with English text, such as "main program", so the tester's
    // language must not reach the adapter. The rest of the environment is kept, PATH included,
    // which the adapter needs to find its tools.
    static QProcessEnvironment english()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("C"));
        return env;
    }
    // The terminal flag is what the client claims it can do. With false, the program's output
    // comes back in output events; with true, the adapter may answer a launch by asking for
    // runInTerminal first. Lines count from 1, as in the fixtures.
    static QJsonObject initialize(DapClient &client, bool terminal = false)
    {
        return client.request(QStringLiteral("initialize"),
                              {{QStringLiteral("adapterID"), QStringLiteral("quendorak")}, {QStringLiteral("linesStartAt1"), true},
                               {QStringLiteral("supportsRunInTerminalRequest"), terminal}});
    }
    // This waits for the launch's answer, so it suits only launches that the adapter answers
    // without asking the client for something first. programOnTheClientsTerminal sends its own
    // launch for that reason.
    static QJsonObject launch(DapClient &client, const QString &program, bool stopOnEntry = false)
    {
        return client.request(QStringLiteral("launch"), {{QStringLiteral("program"), program}, {QStringLiteral("stopOnEntry"), stopOnEntry}});
    }
    static QJsonObject onThread() { return {{QStringLiteral("threadId"), 1}}; }
    // The stop that follows a request: its line and the innermost frame's name.
    static QPair<int, QString> stopAfter(DapClient &client, const QString &command, QString *reason = nullptr)
    {
        // An empty command sends nothing and only waits for a stop that is already on its way, as
        // after configurationDone. A refused request returns line -1, which no real stop has,
        // instead of waiting for a stop that would not come.
        if (!command.isEmpty() && !client.request(command, onThread()).value(QLatin1String("success")).toBool())
            return {-1, QString()};
        // The answer to a step only says that the program was set going; the stopped event says
        // that it has halted again. The stack is asked for after that event, since a running
        // program has no settled frames to show.
        const QJsonObject stopped = client.event(QStringLiteral("stopped"));
        if (reason)
            *reason = DapClient::body(stopped).value(QLatin1String("reason")).toString();
        const QJsonObject frame = DapClient::body(client.request(QStringLiteral("stackTrace"), onThread()))
                                      .value(QLatin1String("stackFrames")).toArray().first().toObject();
        return {frame.value(QLatin1String("line")).toInt(), frame.value(QLatin1String("name")).toString()};
    }
    // The innermost frame's variables, by name.
    static QMap<QString, QJsonObject> variables(DapClient &client, int reference = 0)
    {
        // In the protocol a reference of 0 means that there is nothing to expand, so it is free to
        // stand here for the first scope of frame 1. A positive reference, such as that of an
        // array, is passed on as it is and lists that value's elements.
        if (reference == 0) {
            const QJsonObject scopes = DapClient::body(client.request(QStringLiteral("scopes"), {{QStringLiteral("frameId"), 1}}));
            reference = scopes.value(QLatin1String("scopes")).toArray().first().toObject().value(QLatin1String("variablesReference")).toInt();
        }
        // A QMap keeps its keys sorted, so keys() can be compared with a fixed list whatever order
        // the adapter replies in. Of two variables with the same name, the later one in the list
        // would replace the earlier.
        QMap<QString, QJsonObject> byName;
        const QJsonArray list = DapClient::body(client.request(QStringLiteral("variables"), {{QStringLiteral("variablesReference"), reference}}))
                                    .value(QLatin1String("variables")).toArray();
        for (const QJsonValue &v : list)
            byName.insert(v.toObject().value(QLatin1String("name")).toString(), v.toObject());
        return byName;
    }

private Q_SLOTS:
    void session();
    void stopOnEntry();
    void programWaitingForInput();
    void crash();
    void endedBySignal_data();
    void endedBySignal();
    void programOnTheClientsTerminal();
    void launchEndedWhileTheTerminalIsAwaited();
    void launchFails_data();
    void launchFails();
    void badMessages_data();
    void badMessages();
    void framesAfterBadHeaders_data();
    void framesAfterBadHeaders();
};

// The stops run 14, 18, then 4 and 5 inside double_de, back to the main program, and 19. On the
// way n goes from 4 to 8, which the program prints before it ends with code 3.
void TestDap::session()
{
    DapClient client(QStringLiteral(QUENDORAK_DAP_BIN), english());
    const QJsonObject capabilities = DapClient::body(initialize(client));
    // The capability matters because the session relies on configurationDone to hold the program
    // back until its breakpoints are in place.
    QVERIFY(capabilities.value(QLatin1String("supportsConfigurationDoneRequest")).toBool());
    QVERIFY(launch(client, fixture(QStringLiteral("pas.qdk"))).value(QLatin1String("success")).toBool());
    // The initialized event tells a client that the adapter is ready to take breakpoints, so it is
    // awaited before they are sent.
    QVERIFY(!client.event(QStringLiteral("initialized")).isEmpty());

    // Line 13 is blank: the breakpoint moves to 14, the next line with code.
    const QJsonObject set = client.request(QStringLiteral("setBreakpoints"),
        {{QStringLiteral("source"), QJsonObject {{QStringLiteral("path"), fixture(QStringLiteral("pas.qdk"))}}},
         {QStringLiteral("breakpoints"), QJsonArray {QJsonObject {{QStringLiteral("line"), 13}}, QJsonObject {{QStringLiteral("line"), 18}}}}});
    // The reply lists the breakpoints in the order of the request: the first entry is the one
    // asked for at 13, the second the one at 18, which has code and stays where it was put.
    const QJsonArray breakpoints = DapClient::body(set).value(QLatin1String("breakpoints")).toArray();
    QCOMPARE(breakpoints.size(), 2);
    QVERIFY(breakpoints.at(0).toObject().value(QLatin1String("verified")).toBool());
    QCOMPARE(breakpoints.at(0).toObject().value(QLatin1String("line")).toInt(), 14);
    QCOMPARE(breakpoints.at(1).toObject().value(QLatin1String("line")).toInt(), 18);
    QVERIFY(client.request(QStringLiteral("configurationDone")).value(QLatin1String("success")).toBool());

    QString reason;
    // No command is given, because configurationDone has already set the program going towards its
    // first breakpoint.
    QCOMPARE(stopAfter(client, QString(), &reason), qMakePair(14, QStringLiteral("main program")));
    QCOMPARE(reason, QStringLiteral("breakpoint"));
    const QJsonArray frames = DapClient::body(client.request(QStringLiteral("stackTrace"), onThread())).value(QLatin1String("stackFrames")).toArray();
    QCOMPARE(frames.first().toObject().value(QLatin1String("source")).toObject().value(QLatin1String("name")).toString(), QStringLiteral("pas.qdk"));

    QCOMPARE(stopAfter(client, QStringLiteral("continue"), &reason).first, 18);
    QCOMPARE(reason, QStringLiteral("breakpoint"));
    QMap<QString, QJsonObject> v = variables(client);
    QCOMPARE(v.value(QStringLiteral("n")).value(QLatin1String("value")).toString(), QStringLiteral("4"));
    QCOMPARE(v.value(QStringLiteral("n")).value(QLatin1String("type")).toString(), QStringLiteral("GEntier"));
    QCOMPARE(v.value(QStringLiteral("moyenne")).value(QLatin1String("value")).toString(), QStringLiteral("2.5"));
    QCOMPARE(v.value(QStringLiteral("moyenne")).value(QLatin1String("type")).toString(), QStringLiteral("GDouble"));
    // A character is shown with its code, here 'A' and 65.
    QCOMPARE(v.value(QStringLiteral("lettre")).value(QLatin1String("value")).toString(), QStringLiteral("'A' (65)"));
    const QJsonObject array = v.value(QStringLiteral("t"));
    // A positive reference marks a value that can be expanded. It is used at once, while the
    // program is still stopped, since the protocol lets references lapse when execution resumes.
    QVERIFY(array.value(QLatin1String("variablesReference")).toInt() > 0);
    const QMap<QString, QJsonObject> elements = variables(client, array.value(QLatin1String("variablesReference")).toInt());
    QCOMPARE(elements.keys(), (QStringList {QStringLiteral("[0]"), QStringLiteral("[1]"), QStringLiteral("[2]")}));
    QCOMPARE(elements.value(QStringLiteral("[2]")).value(QLatin1String("value")).toString(), QStringLiteral("3"));

    // Into the pupil's function, its first line with code, and back out.
    QCOMPARE(stopAfter(client, QStringLiteral("stepIn")), qMakePair(4, QStringLiteral("double_de")));
    // Just two frames are expected, double_de and the main program that called it.
    QCOMPARE(DapClient::body(client.request(QStringLiteral("stackTrace"), onThread())).value(QLatin1String("stackFrames")).toArray().size(), 2);
    QCOMPARE(variables(client).value(QStringLiteral("x")).value(QLatin1String("value")).toString(), QStringLiteral("4"));
    QCOMPARE(stopAfter(client, QStringLiteral("next")).first, 5);
    QCOMPARE(variables(client).value(QStringLiteral("r")).value(QLatin1String("value")).toString(), QStringLiteral("8"));
    // Only the frame's name is checked after stepping out. The next step ends at 19, and by then
    // the result of the call is in n.
    QCOMPARE(stopAfter(client, QStringLiteral("stepOut")).second, QStringLiteral("main program"));
    QCOMPARE(stopAfter(client, QStringLiteral("next")).first, 19);
    QCOMPARE(variables(client).value(QStringLiteral("n")).value(QLatin1String("value")).toString(), QStringLiteral("8"));

    QVERIFY(client.request(QStringLiteral("continue"), onThread()).value(QLatin1String("success")).toBool());
    // This 3 is the program's own exit code, passed on in the event. The adapter's code is a
    // separate matter and is checked as 0 after the disconnect.
    QCOMPARE(DapClient::body(client.event(QStringLiteral("exited"))).value(QLatin1String("exitCode")).toInt(), 3);
    QVERIFY(!client.event(QStringLiteral("terminated")).isEmpty());
    QCOMPARE(client.output(QStringLiteral("stdout")), QStringLiteral("n = 8\n"));
    QVERIFY(client.request(QStringLiteral("disconnect")).value(QLatin1String("success")).toBool());
    // The adapter has to end by itself once it has answered the disconnect; the test does not kill
    // it.
    QVERIFY(client.process().waitForFinished(10000));
    QCOMPARE(client.process().exitCode(), 0);
}

void TestDap::stopOnEntry()
{
    DapClient client(QStringLiteral(QUENDORAK_DAP_BIN), english());
    initialize(client);
    QVERIFY(launch(client, fixture(QStringLiteral("pas.qdk")), true).value(QLatin1String("success")).toBool());
    client.request(QStringLiteral("configurationDone"));
    QString reason;
    // No breakpoint was set, so the halt at 14, where the main program's code begins, comes from
    // stopOnEntry alone, and the reason tells it apart from a breakpoint.
    QCOMPARE(stopAfter(client, QString(), &reason).first, 14);
    QCOMPARE(reason, QStringLiteral("entry"));
    // A step of a running program is refused; terminate ends it.
    QVERIFY(client.request(QStringLiteral("terminate")).value(QLatin1String("success")).toBool());
    QVERIFY(!client.event(QStringLiteral("terminated")).isEmpty());
    // This is sent after the terminated event, when no program is left to step. The request must
    // still be answered, with a failure.
    QVERIFY(!client.request(QStringLiteral("next"), onThread()).value(QLatin1String("success")).toBool());
}

// Without a terminal of the client's, a line typed in the debug console is
// the program's input; breakpoints are set while it waits.
void TestDap::programWaitingForInput()
{
    DapClient client(QStringLiteral(QUENDORAK_DAP_BIN), english());
    initialize(client);
    const QString program = fixture(QStringLiteral("lire.qdk"));
    QVERIFY(launch(client, program, true).value(QLatin1String("success")).toBool());
    client.request(QStringLiteral("configurationDone"));
    QCOMPARE(stopAfter(client, QString()).first, 3);
    QCOMPARE(stopAfter(client, QStringLiteral("next")).first, 4);
    // The prompt has no line end, yet it must have arrived by this stop: output may not be held
    // back until a newline.
    QCOMPARE(client.output(QStringLiteral("stdout")), QStringLiteral("Combien ? "));
    // The program runs into its read and waits there.
    QVERIFY(client.request(QStringLiteral("next"), onThread()).value(QLatin1String("success")).toBool());
    // The step before this was sent as a plain request, not through stopAfter, which would wait
    // for a stop that cannot come before the program has its input.
    const QJsonObject set = client.request(QStringLiteral("setBreakpoints"),
        {{QStringLiteral("source"), QJsonObject {{QStringLiteral("path"), program}}},
         {QStringLiteral("breakpoints"), QJsonArray {QJsonObject {{QStringLiteral("line"), 6}}}}});
    QVERIFY(DapClient::body(set).value(QLatin1String("breakpoints")).toArray().first().toObject().value(QLatin1String("verified")).toBool());
    // In the repl context the expression is taken as a line of input, not as something to work
    // out: the program reads 41.
    QVERIFY(client.request(QStringLiteral("evaluate"), {{QStringLiteral("expression"), QStringLiteral("41")}, {QStringLiteral("context"), QStringLiteral("repl")}})
                .value(QLatin1String("success")).toBool());
    QCOMPARE(stopAfter(client, QString()).first, 5);
    QCOMPARE(variables(client).value(QStringLiteral("n")).value(QLatin1String("value")).toString(), QStringLiteral("41"));
    QString reason;
    QCOMPARE(stopAfter(client, QStringLiteral("continue"), &reason).first, 6);
    // The reason shows that the breakpoint set while the program was blocked in its read has
    // really taken hold, and was not merely reported as verified.
    QCOMPARE(reason, QStringLiteral("breakpoint"));
    QCOMPARE(variables(client).value(QStringLiteral("n")).value(QLatin1String("value")).toString(), QStringLiteral("42"));
    client.request(QStringLiteral("continue"), onThread());
    QCOMPARE(DapClient::body(client.event(QStringLiteral("exited"))).value(QLatin1String("exitCode")).toInt(), 0);
    // The typed 41 does not appear in the output; only the prompt and what the program printed
    // itself do.
    QCOMPARE(client.output(QStringLiteral("stdout")), QStringLiteral("Combien ? 42\n"));
}

// A crash stops on its line, and the program then ends on its signal.
void TestDap::endedBySignal_data()
{
    // The column is an int because QFETCH must ask for the very type that was declared. Both
    // signals end a process by default.
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

// An editor that ends the adapter with a signal: gdb and the program are
// stopped, the build folder removed, and the adapter ends by that signal.
void TestDap::endedBySignal()
{
    QFETCH(int, signal);
    QTemporaryDir temporary;
    QProcessEnvironment environment = english();
    // With TMPDIR in a folder of the test's own, the folders counted there can only come from this
    // run, and what the adapter leaves behind can be seen.
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());
    DapClient client(QStringLiteral(QUENDORAK_DAP_BIN), environment);
    initialize(client);
    QVERIFY(launch(client, fixture(QStringLiteral("pas.qdk")), true).value(QLatin1String("success")).toBool());
    client.request(QStringLiteral("configurationDone"));
    // The program is halted at its entry, so gdb and the program are both alive when the signal is
    // sent.
    QCOMPARE(stopAfter(client, QString()).first, 14);
    QCOMPARE(QDir(temporary.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    // gdb: the adapter's child.
    QStringList children;
    const QString adapter = QString::number(client.process().processId());
    // Each process has a folder in /proc whose status file names its parent. Folders without such
    // a file, and processes that ended since the listing, fail to open and are passed over.
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        // The line ends on both sides are part of the match, so that an adapter with pid 123 does
        // not claim the children of 1234.
        if (status.open(QIODevice::ReadOnly) && status.readAll().contains("\nPPid:\t" + adapter.toLatin1() + "\n"))
            children << pid;
    }
    // With an empty list the last loop would check nothing and the test would pass without having
    // looked at gdb.
    QVERIFY(!children.isEmpty());
    ::kill(pid_t(client.process().processId()), signal);
    QVERIFY(client.process().waitForFinished(20000));
    // QProcess reports CrashExit for a process ended by a signal. An adapter that cleaned up and
    // then called exit would give NormalExit and fail here.
    QCOMPARE(client.process().exitStatus(), QProcess::CrashExit);
    QCOMPARE(QDir(temporary.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    // The children are polled for, as a process whose parent has ended can stay in /proc for a
    // moment until it is reaped.
    for (const QString &pid : qAsConst(children))
        QTRY_VERIFY2_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("/proc/") + pid), qPrintable(pid), 10000);
}

void TestDap::crash()
{
    DapClient client(QStringLiteral(QUENDORAK_DAP_BIN), english());
    initialize(client);
    QVERIFY(launch(client, fixture(QStringLiteral("plante.qdk"))).value(QLatin1String("success")).toBool());
    client.request(QStringLiteral("configurationDone"));
    QString reason;
    // No breakpoint is set: the signal itself halts the program, while its frames can still be
    // read. The continue that follows lets the program end on it.
    QCOMPARE(stopAfter(client, QString(), &reason).first, 4);
    QCOMPARE(reason, QStringLiteral("exception"));
    client.request(QStringLiteral("continue"), onThread());
    // A program ended by a signal is reported as a shell would do it, 128 plus the signal's
    // number: 139 for signal 11, SIGSEGV.
    QCOMPARE(DapClient::body(client.event(QStringLiteral("exited"))).value(QLatin1String("exitCode")).toInt(), 128 + 11);
    QVERIFY(client.output(QStringLiteral("stderr")).contains(QLatin1String("plante.qdk: the program stopped on signal 11")));
}

// A client that can start a terminal gets the program there: its output on
// that terminal, none in output events.
void TestDap::programOnTheClientsTerminal()
{
    DapClient client(QStringLiteral(QUENDORAK_DAP_BIN), english());
    initialize(client, true);
    // The launch is sent without waiting for its answer, which depends on the terminal that this
    // test provides further down; waiting here would block both sides. Its seq is kept to
    // recognise the answer later.
    const int seq = client.send(QStringLiteral("launch"), {{QStringLiteral("program"), fixture(QStringLiteral("pas.qdk"))}});
    // The adapter's other messages are responses and events, so the type alone picks out its
    // request to the client.
    const QJsonObject asked = client.waitFor([](const QJsonObject &m) {
        return m.value(QLatin1String("type")).toString() == QLatin1String("request");
    });
    QCOMPARE(asked.value(QLatin1String("command")).toString(), QStringLiteral("runInTerminal"));
    const QJsonObject arguments = asked.value(QLatin1String("arguments")).toObject();
    QStringList args;
    for (const QJsonValue &a : arguments.value(QLatin1String("args")).toArray())
        args << a.toString();
    // The first entry is the command to run and is taken off the list below, which an empty list
    // would not allow.
    QVERIFY(args.size() >= 1);

    // This pseudoterminal plays the client's terminal: the holder gets its slave side as input and
    // output, and the test reads from the other side what a user would see.
    quendorak::run::Pty terminal;
    QString error;
    QVERIFY2(terminal.open(true, &error), qPrintable(error));
    QProcess holder;
    holder.setStandardInputFile(terminal.slaveName());
    holder.setStandardOutputFile(terminal.slaveName());
    // The list is passed by reference, so start sees it without its first entry, whichever of the
    // two arguments is evaluated first.
    holder.start(args.takeFirst(), args);
    QVERIFY(holder.waitForStarted());
    client.answer(asked, true, {{QStringLiteral("processId"), qint64(holder.processId())}});

    // The answer is matched by request_seq, since events and other messages may come before it.
    const QJsonObject launched = client.waitFor([seq](const QJsonObject &m) { return m.value(QLatin1String("request_seq")).toInt() == seq; });
    QVERIFY2(launched.value(QLatin1String("success")).toBool(), qPrintable(launched.value(QLatin1String("message")).toString()));
    client.request(QStringLiteral("configurationDone"));
    QCOMPARE(DapClient::body(client.event(QStringLiteral("exited"))).value(QLatin1String("exitCode")).toInt(), 3);
    QByteArray shown;
    // The text can arrive in pieces. Each retry of the macro evaluates the whole expression again
    // and so adds what has come since to what was already read.
    QTRY_VERIFY((shown += terminal.readAvailable()).contains("n = 8"));
    QCOMPARE(client.output(QStringLiteral("stdout")), QString());
    // The holder leaves the terminal when the session ends.
    client.request(QStringLiteral("disconnect"));
    // The holder is not told to stop by the test; it must end by itself after the disconnect.
    QVERIFY(holder.waitForFinished(10000));
}

// A launch waiting for the client's terminal is the session's one launch,
// whatever its seq (0 here); ended then, it is answered and its program
// never starts.
void TestDap::launchEndedWhileTheTerminalIsAwaited()
{
    DapClient client(QStringLiteral(QUENDORAK_DAP_BIN), english());
    initialize(client, true);
    const QByteArray program = QJsonDocument(QJsonObject {{QStringLiteral("program"), fixture(QStringLiteral("pas.qdk"))}})
                                   .toJson(QJsonDocument::Compact);
    // The message is written by hand so that the test can choose its seq, which client.send would
    // pick by itself.
    client.sendRaw(R"({"seq": 0, "type": "request", "command": "launch", "arguments": )" + program + '}');
    // The request for a terminal is awaited but deliberately left without an answer, which keeps
    // the launch pending for the steps below.
    QVERIFY(!client.waitFor([](const QJsonObject &m) { return m.value(QLatin1String("command")).toString() == QLatin1String("runInTerminal"); })
                 .isEmpty());
    // The first launch has had no answer yet, but it already counts: a second one is refused at
    // once.
    const QJsonObject again = launch(client, fixture(QStringLiteral("pas.qdk")));
    QVERIFY2(again.value(QLatin1String("message")).toString().contains(QLatin1String("already launched")),
             qPrintable(again.value(QLatin1String("message")).toString()));
    QVERIFY(client.request(QStringLiteral("terminate")).value(QLatin1String("success")).toBool());
    int answers = 0;
    // The messages received so far must hold exactly one answer to seq 0, a failed launch, and no
    // initialized event, which would mean that the session had gone on.
    for (const QJsonObject &m : client.seen()) {
        QVERIFY(m.value(QLatin1String("event")).toString() != QLatin1String("initialized"));
        // The default of -1 keeps messages that have no request_seq, such as events, from being
        // counted as answers to seq 0.
        if (m.value(QLatin1String("type")).toString() == QLatin1String("response") && m.value(QLatin1String("request_seq")).toInt(-1) == 0) {
            QCOMPARE(m.value(QLatin1String("command")).toString(), QStringLiteral("launch"));
            // The default of true makes an answer without a success field fail the check instead
            // of passing as a refusal.
            QVERIFY(!m.value(QLatin1String("success")).toBool(true));
            ++answers;
        }
    }
    QCOMPARE(answers, 1);
}

void TestDap::launchFails_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("path");     // PATH for the adapter; empty: the system's
    QTest::addColumn<QString>("message");  // in the failed launch's message
    QTest::addColumn<QString>("compiler"); // in the output events
    QTest::newRow("does not compile") << fixture(QStringLiteral("faux.qdk")) << QString() << QStringLiteral("faux.qdk")
                                      << QStringLiteral("faux.qdk:3:");
    // A PATH that leads nowhere hides gdb even where it is installed, and the message must then
    // tell the user how to get it.
    QTest::newRow("no gdb") << fixture(QStringLiteral("pas.qdk")) << QStringLiteral("/nonexistent")
                            << QStringLiteral("apt-get install gdb") << QString();
    QTest::newRow("no such file") << fixture(QStringLiteral("absent.qdk")) << QString() << QStringLiteral("absent.qdk") << QString();
    // Read whole, a device would never end.
    QTest::newRow("a device") << QStringLiteral("/dev/zero") << QString() << QStringLiteral("not a file") << QString();
}

void TestDap::launchFails()
{
    QFETCH(QString, program);
    QFETCH(QString, path);
    QFETCH(QString, message);
    QFETCH(QString, compiler);
    QProcessEnvironment env = english();
    if (!path.isEmpty())
        env.insert(QStringLiteral("PATH"), path);
    DapClient client(QStringLiteral(QUENDORAK_DAP_BIN), env);
    initialize(client);
    const QJsonObject r = launch(client, program);
    QVERIFY(!r.value(QLatin1String("success")).toBool());
    // The actual message is printed when the expected part is missing from it.
    QVERIFY2(r.value(QLatin1String("message")).toString().contains(message), qPrintable(r.value(QLatin1String("message")).toString()));
    // Only the row that reaches the compiler has text to look for. That text must end with a line
    // end, so that whatever the client shows next starts on a line of its own.
    if (!compiler.isEmpty()) {
        QVERIFY2(client.output(QStringLiteral("stderr")).contains(compiler), qPrintable(client.output(QStringLiteral("stderr"))));
        QVERIFY(client.output(QStringLiteral("stderr")).endsWith(QLatin1Char('\n')));
    }
    // No session: nothing to configure, and the adapter still answers.
    QVERIFY(!client.request(QStringLiteral("configurationDone")).value(QLatin1String("success")).toBool());
    for (const QJsonObject &m : client.seen())
        QVERIFY(m.value(QLatin1String("event")).toString() != QLatin1String("initialized"));
    // A failed launch does not end the adapter: the client can still close the connection in the
    // normal way.
    QVERIFY(client.request(QStringLiteral("disconnect")).value(QLatin1String("success")).toBool());
}

// The rows go from text that cannot be parsed, through JSON of the wrong shape and arguments of
// the wrong type, to sound requests sent when there is no program for them.
void TestDap::badMessages_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::newRow("malformed JSON") << QByteArray("{\"seq\": 1, \"type\": \"request\", \"command\": ") << QStringLiteral("not valid JSON");
    QTest::newRow("not an object") << QByteArray("[1, 2]") << QStringLiteral("not a JSON object");
    QTest::newRow("no command") << QByteArray("{\"seq\": 1, \"type\": \"request\"}") << QStringLiteral("\"command\"");
    QTest::newRow("unknown command") << QByteArray("{\"seq\": 1, \"type\": \"request\", \"command\": \"fly\"}") << QStringLiteral("unknown request 'fly'");
    QTest::newRow("arguments not an object")
        << QByteArray("{\"seq\": 1, \"type\": \"request\", \"command\": \"launch\", \"arguments\": 7}") << QStringLiteral("not an object");
    QTest::newRow("args not strings")
        << QByteArray("{\"seq\": 1, \"type\": \"request\", \"command\": \"launch\", \"arguments\": {\"program\": \"a.qdk\", \"args\": [1]}}")
        << QStringLiteral("list of strings");
    QTest::newRow("step without a program") << QByteArray("{\"seq\": 1, \"type\": \"request\", \"command\": \"next\"}")
                                            << QStringLiteral("not running");
    QTest::newRow("variables without a stop")
        << QByteArray("{\"seq\": 1, \"type\": \"request\", \"command\": \"variables\", \"arguments\": {\"variablesReference\": 1}}")
        << QStringLiteral("not stopped");
}

void TestDap::badMessages()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    DapClient client(QStringLiteral(QUENDORAK_DAP_BIN), english());
    // The bad body is the first thing the adapter receives, before any initialize, so its error
    // may not depend on a session.
    client.sendRaw(body);
    // The wait is for any response, not for a given request_seq, because a body that cannot be
    // parsed has no seq to refer to. It must be answered all the same.
    const QJsonObject r = client.waitFor([](const QJsonObject &m) { return m.value(QLatin1String("type")).toString() == QLatin1String("response"); });
    QCOMPARE(r.value(QLatin1String("success")).toBool(true), false);
    QVERIFY2(r.value(QLatin1String("message")).toString().contains(message), qPrintable(r.value(QLatin1String("message")).toString()));
    // The adapter lives on.
    QVERIFY(initialize(client).value(QLatin1String("success")).toBool());
}

void TestDap::framesAfterBadHeaders_data()
{
    QTest::addColumn<QByteArray>("before");      // sent with the next frame, in one write
    QTest::addColumn<QStringList>("answered"); // the requests answered, in order
    const QByteArray threads = "{\"seq\": 1, \"type\": \"request\", \"command\": \"threads\"}";
    QTest::newRow("a header without Content-Length") << QByteArray("X-Junk: 1\r\n\r\n") << QStringList {QStringLiteral("initialize")};
    QTest::newRow("an unusable Content-Length") << QByteArray("Content-Length: many\r\n\r\n") << QStringList {QStringLiteral("initialize")};
    // The header announces 500 bytes but the body has only 51, so a reader that trusted the number
    // would swallow the good frame behind it as well. Both requests must be answered, in the order
    // sent.
    QTest::newRow("a Content-Length too large") << "Content-Length: 500\r\n\r\n" + threads
                                                << QStringList {QStringLiteral("threads"), QStringLiteral("initialize")};
}

// The frame after a bad one is read and answered, not dropped with the
// bad one's warning.
void TestDap::framesAfterBadHeaders()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, answered);
    DapClient client(QStringLiteral(QUENDORAK_DAP_BIN), english());
    const QByteArray initialize = "{\"seq\": 2, \"type\": \"request\", \"command\": \"initialize\", \"arguments\": {}}";
    // One write puts the bad header and the good frame into the pipe together, so the adapter can
    // find both in the same read. The good frame's length is worked out from its body.
    client.process().write(before + "Content-Length: " + QByteArray::number(initialize.size()) + "\r\n\r\n" + initialize);
    QStringList commands;
    // The condition also collects: it notes the command of each response and holds once as many
    // have come as the row expects. The message returned is thus the last response, the one to
    // initialize.
    const QJsonObject last = client.waitFor([&](const QJsonObject &m) {
        if (m.value(QLatin1String("type")).toString() == QLatin1String("response"))
            commands << m.value(QLatin1String("command")).toString();
        return commands.size() == answered.size();
    }, 10000);
    // If the ten seconds run out, the list is too short and this comparison shows which requests
    // went without an answer.
    QCOMPARE(commands, answered);
    QVERIFY(last.value(QLatin1String("success")).toBool());
}

// No window system is needed: the test has no widgets and talks to its processes over pipes and a
// pseudoterminal.
QTEST_GUILESS_MAIN(TestDap)
#include "tst_dap.moc"
