// quendorak serve's sessions: logging out, sessions that end after their
// idle time, and the pupil's work found again on joining again.
#include "serveclient.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString classCode = QStringLiteral("CLASSE-42");
const QString teacherCode = QStringLiteral("PROF-SECRET-7");
// The 'é' puts a character outside ASCII in the text, so comparing it with what the server sends
// back also checks that the encoding survives saving and joining again.
const QString kept = QStringLiteral("GDebut\n    GAffiche(\"gardé\");\nGFin\n");

} // namespace

// All the tests share one server process and one data directory, started in initTestCase. Each
// test takes a pupil name of its own, so the work and sessions of one do not show up in another; a
// new test needs a new name too.
class TestServeSessions : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir data;
    ServerProcess server;

    // The session file of a client's cookie, as the server names it.
    QString sessionFile(const Client &c) const
    {
        // The token is what follows the first '=' of the cookie. The file is named by the hex
        // SHA-256 of the token, so the token itself cannot be read from the directory listing.
        const QByteArray token = c.cookie.mid(c.cookie.indexOf('=') + 1);
        return QDir(data.path()).filePath(QStringLiteral("sessions/")
                                          + QString::fromLatin1(QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex()));
    }
    // Last used `hours` ago.
    bool age(const Client &c, double hours)
    {
        // setFileTime needs an open file, and ReadWrite opens it without emptying it. That mode
        // also creates a file that is missing, so call this only while the session exists.
        QFile f(sessionFile(c));
        // Fractions of an hour become whole seconds: 1.5 gives -5400, a time an hour and a half
        // back.
        return f.open(QIODevice::ReadWrite)
            && f.setFileTime(QDateTime::currentDateTime().addSecs(qint64(-hours * 3600)), QFileDevice::FileModificationTime);
    }
    // A pupil who joined, wrote `kept` and saw it saved.
    std::unique_ptr<Client> writer(const QString &name) { return savedWriter(server.port, name, classCode, kept); }
    // Joining again finds the work.
    void findsWorkAgain(const QString &name)
    {
        // A new client rather than the old one, so the text has to be found by the name and class
        // code. A failed check here returns from this helper only: the calling test is marked
        // failed but runs on.
        Client again(server.port);
        QVERIFY(again.join(name, classCode));
        again.open();
        QCOMPARE(again.waitFor(QStringLiteral("hello")).value(QLatin1String("text")).toString(), kept);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(data.isValid());
        // The 2 hours set here are what the ages in the tests below are measured against. Changing
        // them means changing the 1.5 and 2.5 hours as well.
        QVERIFY2(server.start(data.path(), {QStringLiteral("--code"), classCode, QStringLiteral("--teacher-code"), teacherCode,
                                            QStringLiteral("--session-hours"), QStringLiteral("2")}),
                 server.log().constData());
    }

    void pupilLogsOut()
    {
        auto c = writer(QStringLiteral("Inès"));
        QVERIFY(c);
        int closeCode = 0;
        // Connected before the logout is sent, so that a close arriving early is not missed.
        connect(c->socket.get(), &QWebSocket::disconnected, this, [&] { closeCode = c->socket->closeCode(); });
        const Reply out = c->post(QStringLiteral("/api/logout"), {});
        QCOMPARE(out.status, 200);
        // An empty value with Max-Age=0 is how a browser is told to drop a cookie.
        QVERIFY2(out.setCookie.startsWith("quendorak_session=;") && out.setCookie.contains("Max-Age=0"), out.setCookie.constData());
        // Its open page goes back to joining; the session is forgotten.
        QTRY_COMPARE_WITH_TIMEOUT(closeCode, 4001, 10000);
        QVERIFY(!QFile::exists(sessionFile(*c)));
        // After the logout the reply carries no name, and sessionEnded tells this apart from a
        // visitor who never joined.
        const Reply me = c->request("GET", QStringLiteral("/api/me"));
        QVERIFY(!me.json.contains(QLatin1String("name")));
        QVERIFY(me.json.value(QLatin1String("sessionEnded")).toBool());
        QCOMPARE(c->request("GET", QStringLiteral("/api/download")).status, 401);
        // Opening the page again with the ended session is not left hanging: the socket is closed
        // with the same code 4001 that the open page got.
        c->open();
        QTRY_VERIFY_WITH_TIMEOUT(c->closed, 10000);
        QCOMPARE(int(c->socket->closeCode()), 4001);
        findsWorkAgain(QStringLiteral("Inès"));
    }

    void idleSessionsEnd_data()
    {
        QTest::addColumn<double>("hoursUnused");
        QTest::addColumn<bool>("open");
        QTest::newRow("just used") << 0.0 << true;
        // 1.5 hours are 5400 seconds, under the 7200 allowed; the 2.5 of the next row are 9000,
        // past them.
        QTest::newRow("within the 2 hours") << 1.5 << true;
        QTest::newRow("past them") << 2.5 << false;
    }
    void idleSessionsEnd()
    {
        QFETCH(double, hoursUnused);
        QFETCH(bool, open);
        // The row's tag is part of the name, so each row has a pupil and a session of its own.
        const QString name = QStringLiteral("Jules %1").arg(QTest::currentDataTag());
        auto c = writer(name);
        QVERIFY(c);
        // The connection is over before the file is set back in time, so the idle time is faked
        // for a session no page is using.
        c->socket->close();
        QTRY_VERIFY(c->closed);
        QVERIFY(age(*c, hoursUnused));
        const Reply me = c->request("GET", QStringLiteral("/api/me"));
        // A missing "name" reads as an empty string, which is what an ended session must give.
        QCOMPARE(me.json.value(QLatin1String("name")).toString(), open ? name : QString());
        QCOMPARE(me.json.value(QLatin1String("sessionEnded")).toBool(), !open);
        QCOMPARE(QFile::exists(sessionFile(*c)), open);
        c->open();
        if (open) {
            QCOMPARE(c->waitFor(QStringLiteral("hello")).value(QLatin1String("text")).toString(), kept);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(c->closed, 10000);
            QCOMPARE(int(c->socket->closeCode()), 4001);
            findsWorkAgain(name);
        }
    }

    void usingASessionKeepsItOpen()
    {
        auto c = writer(QStringLiteral("Kenza"));
        QVERIFY(c);
        // Set back by 5400 seconds: without a renewal by the request below, the age checked at the
        // end would still be about that, far over 60.
        QVERIFY(age(*c, 1.5));
        QCOMPARE(c->request("GET", QStringLiteral("/api/me")).json.value(QLatin1String("name")).toString(), QStringLiteral("Kenza"));
        // Used now: another 1.5 hours unused leaves it within the 2.
        QVERIFY(QFileInfo(sessionFile(*c)).lastModified().secsTo(QDateTime::currentDateTime()) < 60);
    }

    void teacherLogsOut()
    {
        Client teacher(server.port);
        const Reply login = teacher.post(QStringLiteral("/api/teacher/login"), {{QStringLiteral("code"), teacherCode}});
        QCOMPARE(login.status, 200);
        // Set-Cookie goes on with attributes after the first ';', while a request sends back only
        // the name and value before it.
        teacher.cookie = login.setCookie.left(login.setCookie.indexOf(';'));
        QCOMPARE(teacher.request("GET", QStringLiteral("/api/teacher/pupils")).status, 200);
        const Reply out = teacher.post(QStringLiteral("/api/teacher/logout"), {});
        QVERIFY(out.setCookie.startsWith("quendorak_teacher=;"));
        // The same request was answered 200 before the logout.
        QCOMPARE(teacher.request("GET", QStringLiteral("/api/teacher/pupils")).status, 401);
    }

    void logoutFromAnotherSite()
    {
        auto c = writer(QStringLiteral("Léna"));
        QVERIFY(c);
        // The request is built by hand here, to give it an Origin header that is not the server's
        // while the pupil's cookie is valid.
        QNetworkAccessManager nam;
        QNetworkRequest r(c->url(QStringLiteral("/api/logout")));
        r.setRawHeader("Cookie", c->cookie);
        r.setRawHeader("Origin", "http://elsewhere.example");
        QNetworkReply *reply = nam.post(r, QByteArray());
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 403);
        // If a check above fails and returns early, the reply is still freed, since it is a child
        // of the manager.
        delete reply;
        // Refusing is not enough: the session has to be still there afterwards.
        QVERIFY(QFile::exists(sessionFile(*c)));
    }

    void badSessionHours_data()
    {
        QTest::addColumn<QString>("hours");
        QTest::newRow("zero") << QStringLiteral("0");
        QTest::newRow("not a number") << QStringLiteral("douze");
        // 9000 hours are 375 days, over the 8760 hours of a 365-day year.
        QTest::newRow("past a year") << QStringLiteral("9000");
    }
    void badSessionHours()
    {
        QFETCH(QString, hours);
        QProcess p;
        // A process of its own, apart from the shared server. It has to quit by itself with code 2
        // and name the option on its error output; one that started serving would run into the 10
        // seconds.
        p.start(QStringLiteral(QUENDORAK_SERVE), {QStringLiteral("--session-hours"), hours});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(p.readAllStandardError().contains("--session-hours"));
    }
};

// No windows are needed, but the sockets and processes need an application object and its event
// loop.
QTEST_GUILESS_MAIN(TestServeSessions)
#include "tst_servesessions.moc"
