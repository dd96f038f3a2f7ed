// quendorak serve at the protocol level: the server started on a free
// localhost port, driven over HTTP and its WebSocket as the page drives it.
#include "serveclient.h"
#include "require.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The rows of join_data spell this code out inside their JSON bodies, so a change here must be
// made there too.
const QString classCode = QStringLiteral("CLASSE-42");
// programIsContained looks for this text in the compiler's messages, so it must be a string that
// could not turn up there by chance.
const QString teacherCode = QStringLiteral("PROF-SECRET-7");

// Given 21 it prints "double: 42" and a new line. runReadsAndPrints looks for that output, and the
// case files written in teacherGradesTheClass expect it.
const QString doubling = QStringLiteral(
    "GDebut\n"
    "    GEntier n;\n"
    "    GPrend(\"[%entier]\", &n);\n"
    "    GAffiche(\"double: [%entier]\", n * 2);\n"
    "    GRevenirLigne\n"
    "GFin\n");

} // namespace

// One server, started in initTestCase, serves nearly all the tests, and what they do to it adds
// up: pupils who joined in one test are still known in the next. QTest runs the slots in the order
// they are declared, so a test that occupies the server's two running places must free them before
// it ends, and the test that stops the server has to stay last. Each test makes its own clients,
// mostly through pupil(), and talks to the server as separate browsers would.
class TestServe : public QObject
{
    Q_OBJECT

private:
    // Declared before server, hence destroyed after it: the folder is still there while the server
    // object is torn down.
    QTemporaryDir data;
    ServerProcess server;

    // Joins over HTTP, then opens the WebSocket with the session obtained and waits for the
    // server's hello, so a pupil returned is ready to send. On failure the result is null and
    // callers must check it: QVERIFY cannot be used here, because it leaves with a plain return
    // and this function returns a value.
    std::unique_ptr<Client> pupil(const QString &name)
    {
        auto c = std::make_unique<Client>(server.port);
        if (!c->join(name, classCode))
            return nullptr;
        c->open();
        if (c->waitFor(QStringLiteral("hello")).isEmpty()) {
            qWarning("no hello: %s", server.log().constData());
            return nullptr;
        }
        return c;
    }

private slots:
    // The two running places set here are what stopEndlessLoopAndQueue counts on to make its third
    // pupil wait. If the start fails, QTest runs none of the other tests, and the server's log is
    // printed as the reason.
    void initTestCase()
    {
        QVERIFY(data.isValid());
        QVERIFY2(server.start(data.path(), {QStringLiteral("--code"), classCode, QStringLiteral("--teacher-code"), teacherCode,
                                            QStringLiteral("--runs"), QStringLiteral("2")}),
                 server.log().constData());
    }

    // A missing or wrong code gives 403, a bad name or a body that is no object gives 400, and a
    // body not sent as JSON gives 415, even with the right code in it. The prefix row would catch
    // a comparison that stops at the shorter of the two codes.
    void join_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<int>("status");
        QTest::newRow("right code") << QByteArray(R"({"name":"Léa Martin","code":"CLASSE-42"})") << QByteArray("application/json") << 200;
        QTest::newRow("wrong code") << QByteArray(R"({"name":"Léa","code":"CLASSE-43"})") << QByteArray("application/json") << 403;
        QTest::newRow("code as a prefix") << QByteArray(R"({"name":"Léa","code":"CLASSE-4"})") << QByteArray("application/json") << 403;
        QTest::newRow("no code") << QByteArray(R"({"name":"Léa"})") << QByteArray("application/json") << 403;
        QTest::newRow("empty name") << QByteArray(R"({"name":"  ","code":"CLASSE-42"})") << QByteArray("application/json") << 400;
        QTest::newRow("name too long") << QByteArray(R"({"name":")" + QByteArray(61, 'a') + R"(","code":"CLASSE-42"})") << QByteArray("application/json") << 400;
        QTest::newRow("a form, not JSON") << QByteArray("name=x&code=CLASSE-42") << QByteArray("application/x-www-form-urlencoded") << 415;
        QTest::newRow("not an object") << QByteArray("[1,2]") << QByteArray("application/json") << 400;
    }
    void join()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, type);
        QFETCH(int, status);
        Client c(server.port);
        const Reply r = c.request("POST", QStringLiteral("/api/join"), body, type);
        QCOMPARE(r.status, status);
        // Both sides are booleans, so this checks two things: an accepted pupil gets a cookie with
        // both attributes, and a refused one gets no such cookie.
        QCOMPARE(r.setCookie.contains("HttpOnly") && r.setCookie.contains("SameSite=Strict"), status == 200);
        // The log must not give the class code away, whether the attempt was accepted or refused.
        QVERIFY(!server.log().contains(classCode.toUtf8()));
    }

    // Starts a second server with a data folder of its own, leaving the shared one alone. It must
    // give up by itself when told to listen beyond localhost without the sandbox. The message is
    // checked besides the exit code, since a start that failed for another reason could also end
    // with 1.
    void refusesTheNetworkWithoutSandbox()
    {
        QProcess p;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUENDORAK_BWRAP"), QString());
        p.setProcessEnvironment(environment);
        QTemporaryDir elsewhere;
        p.start(QStringLiteral(QUENDORAK_SERVE), {QStringLiteral("--listen"), QStringLiteral("0.0.0.0:1"), QStringLiteral("--data"), elsewhere.path()});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(p.readAllStandardError().contains("bubblewrap"));
    }

    // The page is fetched through a network manager of its own because the test reads raw response
    // headers. Should a check fail before the delete, the reply still goes with nam, which is its
    // parent.
    void securityHeaders()
    {
        Client c(server.port);
        QNetworkAccessManager nam;
        QNetworkReply *reply = nam.get(QNetworkRequest(c.url(QStringLiteral("/"))));
        QTRY_VERIFY(reply->isFinished());
        QVERIFY(reply->rawHeader("Content-Security-Policy").contains("default-src 'self'"));
        QCOMPARE(reply->rawHeader("X-Content-Type-Options"), QByteArray("nosniff"));
        delete reply;
        // No request reaches a file outside what the server embeds.
        for (const QString &path : {QStringLiteral("/assets/..%2f..%2fetc%2fpasswd"), QStringLiteral("/assets/%2e%2e/codes"),
                                    QStringLiteral("/api/teacher/program?id=../../codes")})
            QVERIFY2(c.request("GET", path).status >= 400, qPrintable(path));
    }

    // The cookie "real" is only a marker, replaced in refusedSockets by the cookie of a session
    // just opened. That row therefore has a valid session, and the foreign origin is the one thing
    // left to refuse.
    void refusedSockets_data()
    {
        QTest::addColumn<QByteArray>("cookie");
        QTest::addColumn<QByteArray>("origin");
        QTest::newRow("no cookie") << QByteArray() << QByteArray();
        QTest::newRow("forged cookie") << QByteArray("quendorak_session=AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA") << QByteArray();
        QTest::newRow("another site") << QByteArray("real") << QByteArray("http://evil.example");
    }
    void refusedSockets()
    {
        QFETCH(QByteArray, cookie);
        QFETCH(QByteArray, origin);
        Client c(server.port);
        if (cookie == "real")
            QVERIFY(c.join(QStringLiteral("Origine"), classCode));
        else
            c.cookie = cookie;
        c.origin = origin;
        c.open();
        // The refusal shows as a closed socket. The short wait after it checks that no hello had
        // been sent before the closing, as that message carries the pupil's text.
        QTRY_VERIFY_WITH_TIMEOUT(c.closed, 10000);
        QCOMPARE(c.waitFor(QStringLiteral("hello"), 100), QJsonObject());
    }

    // One edit must bring back both the translated C and at least one diagnostic, whose first
    // entry offers a fix the page can propose.
    void editGivesCAndWarnings()
    {
        auto c = pupil(QStringLiteral("Ana"));
        QVERIFY(c);
        // The count of messages received so far is handed to waitFor, so that a preview that came
        // before the edit is not taken for its answer.
        const int before = int(c->messages.size());
        c->send({{QStringLiteral("type"), QStringLiteral("edit")},
                 {QStringLiteral("text"), QStringLiteral("GDebut\n    GAffiche(\"x\");\n    GRetourne [finIncorrect];\nGFin\n")}});
        const QJsonObject p = c->waitFor(QStringLiteral("preview"), 10000, before);
        QVERIFY(p.value(QLatin1String("c")).toString().contains(QLatin1String("printf(\"x\");")));
        const QJsonArray d = p.value(QLatin1String("diagnostics")).toArray();
        QVERIFY(!d.isEmpty());
        QVERIFY(d.first().toObject().contains(QLatin1String("fix")));
    }

    // The rows go from text that does not parse, through JSON of the wrong shape, to a well-formed
    // step that has nothing to act on, since the pupil has only just joined.
    void badMessagesGetErrors_data()
    {
        QTest::addColumn<QString>("message");
        QTest::newRow("not JSON") << QStringLiteral("{{{");
        QTest::newRow("an array") << QStringLiteral("[]");
        QTest::newRow("unknown type") << QStringLiteral(R"({"type":"format-disk"})");
        QTest::newRow("edit without text") << QStringLiteral(R"({"type":"edit","text":42})");
        QTest::newRow("step without a session") << QStringLiteral(R"({"type":"step","how":"next"})");
        QTest::newRow("step of no kind") << QStringLiteral(R"({"type":"step","how":{"back":1}})");
    }
    void badMessagesGetErrors()
    {
        QFETCH(QString, message);
        auto c = pupil(QStringLiteral("Bruno"));
        QVERIFY(c);
        const int before = int(c->messages.size());
        // Sent straight through the socket, because send() takes a JSON object and could not
        // produce the rows that are not one.
        c->socket->sendTextMessage(message);
        QVERIFY(!c->waitFor(QStringLiteral("error"), 10000, before).isEmpty());
        // A bad message costs the pupil an error, not the connection.
        QVERIFY(!c->closed);
    }

    // The same 100 MiB are sent by both ways in, the WebSocket and an HTTP body. What matters
    // afterwards is that the server has survived: it answers a request, and the same pupil can
    // join again.
    void hugeMessagesRefused()
    {
        auto c = pupil(QStringLiteral("Chloé"));
        QVERIFY(c);
        c->socket->sendBinaryMessage(QByteArray(100 * 1024 * 1024, 'x'));
        QTRY_VERIFY_WITH_TIMEOUT(c->closed, 20000);
        // An HTTP body as large is cut too; the server still answers.
        Client other(server.port);
        // No exact status is asked for: when the connection is cut during the upload, there may be
        // no HTTP answer to read.
        QVERIFY(other.request("POST", QStringLiteral("/api/join"), QByteArray(100 * 1024 * 1024, 'x')).status != 200);
        QCOMPARE(other.request("GET", QStringLiteral("/api/me")).status, 200);
        QVERIFY(pupil(QStringLiteral("Chloé")));
    }

    // The run message carries no text: the program run is the one left by the edit before it, so
    // the two must be sent in this order. The terminal's size goes with the run.
    void runReadsAndPrints()
    {
        auto c = pupil(QStringLiteral("Dylan"));
        QVERIFY(c);
        c->send({{QStringLiteral("type"), QStringLiteral("edit")}, {QStringLiteral("text"), doubling}});
        c->send({{QStringLiteral("type"), QStringLiteral("run")}, {QStringLiteral("columns"), 80}, {QStringLiteral("rows"), 24}});
        QVERIFY(!c->waitFor(QStringLiteral("started"), 60000).isEmpty());
        // Typed only once the program has started. The line ends with a carriage return, which is
        // what the Enter key sends on a terminal.
        c->send({{QStringLiteral("type"), QStringLiteral("input")}, {QStringLiteral("data"), QStringLiteral("21\r")}});
        const QJsonObject ended = c->waitFor(QStringLiteral("ended"), 20000);
        QCOMPARE(ended.value(QLatin1String("how")).toString(), QStringLiteral("exited"));
        QVERIFY2(c->output.contains("double: 42"), c->output.constData());
    }

    void compileErrorsInPupilsLines()
    {
        auto c = pupil(QStringLiteral("Emma"));
        QVERIFY(c);
        c->send({{QStringLiteral("type"), QStringLiteral("edit")}, {QStringLiteral("text"), QStringLiteral("GDebut\n    y = 1;\nGFin\n")}});
        c->send({{QStringLiteral("type"), QStringLiteral("run")}});
        const QJsonObject built = c->waitFor(QStringLiteral("built"), 60000);
        QCOMPARE(built.value(QLatin1String("ok")).toBool(), false);
        QVERIFY2(built.value(QLatin1String("messages")).toString().contains(QLatin1String("programme.qdk:2:")),
                 qPrintable(built.value(QLatin1String("messages")).toString()));
        QCOMPARE(c->waitFor(QStringLiteral("ended")).value(QLatin1String("how")).toString(), QStringLiteral("not-started"));
    }

    void stopEndlessLoopAndQueue()
    {
        // Two places (--runs 2): the third waits, and starts when one stops.
        const QString loop = QStringLiteral("GDebut\n    GTantQue (1) { }\nGFin\n");
        std::vector<std::unique_ptr<Client>> pupils;
        for (const QString &name : {QStringLiteral("Boucle 1"), QStringLiteral("Boucle 2"), QStringLiteral("Boucle 3")}) {
            pupils.push_back(pupil(name));
            QVERIFY(pupils.back());
            pupils.back()->send({{QStringLiteral("type"), QStringLiteral("edit")}, {QStringLiteral("text"), loop}});
            pupils.back()->send({{QStringLiteral("type"), QStringLiteral("run")}});
            // The first two must hold their places before the third asks for one, otherwise which
            // of them waits would be left to chance. The third is not waited for here, as it
            // cannot start yet.
            if (pupils.size() < 3)
                QVERIFY(!pupils.back()->waitFor(QStringLiteral("started"), 60000).isEmpty());
        }
        // Positions count from 1: the third pupil is next in line.
        QCOMPARE(pupils[2]->waitFor(QStringLiteral("queued")).value(QLatin1String("position")).toInt(), 1);
        // Stopping the first loop frees a place, and the third pupil must then start without
        // asking again.
        pupils[0]->send({{QStringLiteral("type"), QStringLiteral("stop")}});
        QCOMPARE(pupils[0]->waitFor(QStringLiteral("ended")).value(QLatin1String("how")).toString(), QStringLiteral("stopped"));
        QVERIFY(!pupils[2]->waitFor(QStringLiteral("started"), 60000).isEmpty());
        // These loops never end by themselves; left running, they would hold both places against
        // the tests that follow.
        for (int i : {1, 2}) {
            pupils[i]->send({{QStringLiteral("type"), QStringLiteral("stop")}});
            QCOMPARE(pupils[i]->waitFor(QStringLiteral("ended")).value(QLatin1String("how")).toString(), QStringLiteral("stopped"));
        }
    }

    // Done in three passes so that the load is real: all join, then all send their edit and run
    // without waiting, and only then are the answers collected. Messages that arrive in the
    // meantime are kept by each client until its turn comes.
    void thirtyPupilsAtOnce()
    {
        // A whole class types and runs at once: every one is answered, with
        // its own output, the others queued behind the two places.
        std::vector<std::unique_ptr<Client>> pupils;
        for (int i = 0; i < 30; ++i) {
            pupils.push_back(pupil(QStringLiteral("Élève %1").arg(i)));
            QVERIFY(pupils.back());
        }
        for (int i = 0; i < 30; ++i) {
            pupils[i]->send({{QStringLiteral("type"), QStringLiteral("edit")},
                             {QStringLiteral("text"), QStringLiteral("GDebut\n    GAffiche(\"<eleve-%1>\");\nGFin\n").arg(i)}});
            pupils[i]->send({{QStringLiteral("type"), QStringLiteral("run")}});
        }
        for (int i = 0; i < 30; ++i) {
            QCOMPARE(pupils[i]->waitFor(QStringLiteral("ended"), 120000).value(QLatin1String("how")).toString(), QStringLiteral("exited"));
            // The closing bracket keeps the numbers apart: "<eleve-1>" is not found in
            // "<eleve-12>", so output sent to the wrong pupil would show.
            QVERIFY2(pupils[i]->output.contains(QStringLiteral("<eleve-%1>").arg(i).toUtf8()), pupils[i]->output.constData());
        }
    }

    // A pupil's program tries to read the server's file of codes and to connect to the server's
    // own port. That port is known to be listening, since the pupil is connected to it, so
    // "closed" can only come from the program being cut off from the network.
    void programIsContained()
    {
        QUENDORAK_REQUIRE(hasBubblewrap(), "bubblewrap is not installed");
        auto c = pupil(QStringLiteral("Fouineur"));
        QVERIFY(c);
        const QString codes = QDir(data.path()).filePath(QStringLiteral("codes"));
        const QString text = QStringLiteral(
            "#include <sys/socket.h>\n#include <netinet/in.h>\n#include <arpa/inet.h>\n"
            "GDebut\n"
            "    FILE *f = fopen(\"%1\", \"r\");\n"
            "    GAffiche(\"codes: [%chaineCar]\\n\", f ? \"READ\" : \"hidden\");\n"
            "    int s = socket(AF_INET, SOCK_STREAM, 0);\n"
            "    struct sockaddr_in a = {0};\n"
            "    a.sin_family = AF_INET; a.sin_port = htons(%2); a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);\n"
            "    GAffiche(\"network: [%chaineCar]\\n\", s >= 0 && connect(s, (struct sockaddr *)&a, sizeof a) == 0 ? \"OPEN\" : \"closed\");\n"
            "GFin\n").arg(codes).arg(server.port);
        c->send({{QStringLiteral("type"), QStringLiteral("edit")}, {QStringLiteral("text"), text}});
        c->send({{QStringLiteral("type"), QStringLiteral("run")}});
        // The program must reach its end, so that both of its findings are printed; one killed on
        // the way would prove nothing.
        QCOMPARE(c->waitFor(QStringLiteral("ended"), 60000).value(QLatin1String("how")).toString(), QStringLiteral("exited"));
        QVERIFY2(c->output.contains("codes: hidden") && c->output.contains("network: closed"), c->output.constData());

        // Nor can the compiler be made to show the server's files.
        const int before = int(c->messages.size());
        // A compiler quotes the lines it cannot parse, so including the file of codes could print
        // them in the error messages. The build must fail, and without showing the teacher's code.
        c->send({{QStringLiteral("type"), QStringLiteral("edit")}, {QStringLiteral("text"), QStringLiteral("#include \"%1\"\nGDebut\nGFin\n").arg(codes)}});
        c->send({{QStringLiteral("type"), QStringLiteral("run")}});
        const QJsonObject built = c->waitFor(QStringLiteral("built"), 60000, before);
        QCOMPARE(built.value(QLatin1String("ok")).toBool(), false);
        QVERIFY(!built.value(QLatin1String("messages")).toString().contains(teacherCode));
    }

    // Follows a teacher from refusal to report: no session, the wrong code, a pupil's session,
    // then the real login, after which the same client reads programs and grades. One pupil has a
    // correct program and another has none, so the report must show both outcomes.
    void teacherGradesTheClass()
    {
        Client teacher(server.port);
        QCOMPARE(teacher.request("GET", QStringLiteral("/api/teacher/pupils")).status, 401);
        QCOMPARE(teacher.post(QStringLiteral("/api/teacher/login"), {{QStringLiteral("code"), classCode}}).status, 403);
        // A pupil's session is not the teacher's.
        auto c = pupil(QStringLiteral("Gaspard"));
        QVERIFY(c);
        // The pupil's valid session value is presented under the teacher's cookie name, so a
        // server that looked it up among all sessions alike would let it in.
        teacher.cookie = c->cookie.replace("quendorak_session", "quendorak_teacher");
        QCOMPARE(teacher.request("GET", QStringLiteral("/api/teacher/pupils")).status, 401);

        const Reply login = teacher.post(QStringLiteral("/api/teacher/login"), {{QStringLiteral("code"), teacherCode}});
        QCOMPARE(login.status, 200);
        // Keeps the name and value and drops the attributes, which a browser does not send back:
        // "a=b; HttpOnly" becomes "a=b".
        teacher.cookie = login.setCookie.left(login.setCookie.indexOf(';'));

        c->send({{QStringLiteral("type"), QStringLiteral("edit")}, {QStringLiteral("text"), doubling}});
        // Grading works on saved programs, so the test waits for the autosave; without it this
        // pupil could be reported as having none.
        QVERIFY(!c->waitFor(QStringLiteral("saved")).isEmpty());
        auto idle = pupil(QStringLiteral("Inès")); // joins, types nothing
        QVERIFY(idle);
        const QDir cases(QDir(data.path()).filePath(QStringLiteral("cases/double")));
        QVERIFY(cases.mkpath(QStringLiteral(".")));
        // A case is a pair of files with the same base name, the input to type and the output
        // expected. They are written while the server runs, and it must find them when the grading
        // is asked for.
        for (const auto &[file, text] : {std::pair{"vingt-et-un.input", "21\n"}, {"vingt-et-un.expected", "double: 42\n"}}) {
            QFile f(cases.filePath(QString::fromLatin1(file)));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(text) > 0);
        }

        const Reply list = teacher.request("GET", QStringLiteral("/api/teacher/pupils"));
        QCOMPARE(list.status, 200);
        // Programs are asked for by id, which the test can learn only from the list, by looking
        // for the pupil's name.
        QString id;
        for (const QJsonValue &p : list.json.value(QLatin1String("pupils")).toArray())
            if (p.toObject().value(QLatin1String("name")).toString() == QLatin1String("Gaspard"))
                id = p.toObject().value(QLatin1String("id")).toString();
        QVERIFY(!id.isEmpty());
        QCOMPARE(teacher.request("GET", QStringLiteral("/api/teacher/program?id=") + id).json.value(QLatin1String("text")).toString(), doubling);

        // An exercise name that steps out of the folder of cases is refused, even though the path
        // it leads to exists.
        QCOMPARE(teacher.post(QStringLiteral("/api/teacher/grade"), {{QStringLiteral("exercise"), QStringLiteral("../cases")}}).status, 409);
        QCOMPARE(teacher.post(QStringLiteral("/api/teacher/grade"), {{QStringLiteral("exercise"), QStringLiteral("double")}}).status, 200);
        QJsonObject state;
        // The grading goes on after the request is answered, so its state is polled. The
        // assignment inside the condition keeps the last answer, the one that says "done", for the
        // report read below.
        QTRY_VERIFY_WITH_TIMEOUT((state = teacher.request("GET", QStringLiteral("/api/teacher/grade")).json)
                                     .value(QLatin1String("state")).toString() == QLatin1String("done"), 120000);
        // The report also lists pupils from earlier tests, so the loop picks out two by name.
        // Without these flags, a report that left them out would pass unnoticed.
        bool graded = false, missing = false;
        for (const QJsonValue &p : state.value(QLatin1String("report")).toObject().value(QLatin1String("pupils")).toArray()) {
            const QJsonObject o = p.toObject();
            if (o.value(QLatin1String("pupil")).toString() == QLatin1String("Gaspard")) {
                QCOMPARE(o.value(QLatin1String("passed")).toInt(), 1);
                graded = true;
            }
            if (o.value(QLatin1String("pupil")).toString() == QStringLiteral("Inès")) {
                // A pupil who saved nothing is still listed, with no case passed and the reason in
                // the place of a compile error.
                QCOMPARE(o.value(QLatin1String("passed")).toInt(), 0);
                QCOMPARE(o.value(QLatin1String("compileError")).toString(), QStringLiteral("no program saved yet"));
                missing = true;
            }
        }
        QVERIFY(graded);
        QVERIFY(missing);
        QVERIFY(teacher.request("GET", QStringLiteral("/api/teacher/report.html")).body.contains("Gaspard"));
    }

    // Last: the server is stopped and started again.
    void nothingLostOnRestart()
    {
        // An edit is followed at once by a stop, and the text must come back from the data folder
        // in two ways: in the hello of the reopened session and as a download.
        auto c = pupil(QStringLiteral("Hugo"));
        QVERIFY(c);
        const QString text = QStringLiteral("GDebut\n    GAffiche(\"gardé\");\nGFin\n");
        const int before = int(c->messages.size());
        c->send({{QStringLiteral("type"), QStringLiteral("edit")}, {QStringLiteral("text"), text}});
        // The preview proves that the server has received the text; stopping sooner could lose an
        // edit still on its way.
        QVERIFY(!c->waitFor(QStringLiteral("preview"), 10000, before).isEmpty());
        // Stopped before the autosave's delay: the text is saved on the way out.
        QVERIFY(server.stop());
        // Same data folder, which is what carries the sessions and texts over. The new client
        // below reads server.port afresh, as the port may differ after a restart.
        QVERIFY(server.start(data.path(), {QStringLiteral("--code"), classCode}));
        Client again(server.port);
        again.cookie = c->cookie; // the session outlives the restart
        again.open();
        QCOMPARE(again.waitFor(QStringLiteral("hello")).value(QLatin1String("text")).toString(), text);
        QNetworkAccessManager nam;
        QNetworkRequest r(again.url(QStringLiteral("/api/download")));
        r.setRawHeader("Cookie", again.cookie);
        QNetworkReply *download = nam.get(r);
        QTRY_VERIFY(download->isFinished());
        QCOMPARE(QString::fromUtf8(download->readAll()), text);
        QVERIFY(download->rawHeader("Content-Disposition").contains("programme.qdk"));
        delete download;
    }
};

// Gives the tests a QCoreApplication, whose event loop the sockets, processes and network replies
// need, without requiring a display.
QTEST_GUILESS_MAIN(TestServe)
#include "tst_serve.moc"
