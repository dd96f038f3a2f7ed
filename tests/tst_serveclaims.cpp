// quendorak serve's names: the first join claims a name and gets its rejoin
// code; later joins need that code, wrong ones are refused and limited; the
// pupil may take a new code while in, the teacher may reset one; a pupil
// folder from before rejoin codes is claimed by its next join.
#include "serveclient.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString classCode = QStringLiteral("CLASSE-42");
const QString teacherCode = QStringLiteral("PROF-SECRET-7");
const QString kept = QStringLiteral("GDebut\n    GAffiche(\"à moi\");\nGFin\n");

// The pupil's folder, as the server names it from the name.
QString pupilId(const QString &name)
{
    return QLatin1Char('p')
        + QString::fromLatin1(QCryptographicHash::hash(name.toCaseFolded().toUtf8(), QCryptographicHash::Sha256).toHex().left(24));
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestServeClaims : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir data;
    ServerProcess server;

    QString pupilFile(const QString &name, const char *file) const
    {
        return QDir(data.path()).filePath(QStringLiteral("pupils/%1/%2").arg(pupilId(name), QLatin1String(file)));
    }
    // A pupil who joined for the first time (and so got a code), wrote
    // `kept` and saw it saved.
    std::unique_ptr<Client> writer(const QString &name)
    {
        auto c = savedWriter(server.port, name, classCode, kept);
        return c && !c->rejoinCode(name).isEmpty() ? std::move(c) : nullptr;
    }
    // The text a join with `rejoin` finds; null when refused.
    QString found(const QString &name, const QString &rejoin)
    {
        Client c(server.port);
        const Reply r = c.joinWith(name, classCode, rejoin);
        if (r.status != 200 || r.json.contains(QLatin1String("rejoinCode")))
            return QString();
        c.open();
        return c.waitFor(QStringLiteral("hello")).value(QLatin1String("text")).toString();
    }
    Reply teacherReset(const QString &id)
    {
        Client teacher(server.port);
        const Reply login = teacher.post(QStringLiteral("/api/teacher/login"), {{QStringLiteral("code"), teacherCode}});
        teacher.cookie = login.setCookie.left(login.setCookie.indexOf(';'));
        return teacher.post(QStringLiteral("/api/teacher/rejoin-code"), {{QStringLiteral("id"), id}});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(data.isValid());
        QVERIFY2(server.start(data.path(), {QStringLiteral("--code"), classCode, QStringLiteral("--teacher-code"), teacherCode}),
                 server.log().constData());
    }

    void firstJoinGetsACode()
    {
        auto c = writer(QStringLiteral("Zoé Martin"));
        QVERIFY(c);
        const QString code = c->rejoinCode(QStringLiteral("Zoé Martin"));
        static const QRegularExpression form(QStringLiteral("^[A-HJKMNP-Z2-9]{4}-[A-HJKMNP-Z2-9]{4}$"));
        QVERIFY2(form.match(code).hasMatch(), qPrintable(code));
        // Only a salted hash is kept, readable by the server's user alone.
        const QByteArray claim = readAll(pupilFile(QStringLiteral("Zoé Martin"), "claim"));
        QVERIFY(claim.startsWith("pbkdf2-sha256 "));
        QVERIFY(!claim.contains(code.toLatin1()) && !claim.contains(QString(code).remove(QLatin1Char('-')).toLatin1()));
        QCOMPARE(QFileInfo(pupilFile(QStringLiteral("Zoé Martin"), "claim")).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                 QFile::Permissions());
        QVERIFY(!server.log().contains(code.toLatin1()));
        // Another name, another code.
        Client other(server.port);
        QCOMPARE(other.joinWith(QStringLiteral("Yanis"), classCode, QString()).status, 200);
        QVERIFY(other.rejoinCode(QStringLiteral("Yanis")) != code);
    }

    void rejoinFindsTheWork_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("spelling"); // %1: the code as shown
        QTest::newRow("as shown") << QStringLiteral("Zoé Martin") << QStringLiteral("%1");
        QTest::newRow("another case of the name, the code in small letters") << QStringLiteral("ZOÉ  martin") << QStringLiteral("lower");
        QTest::newRow("spaces instead of the dash") << QStringLiteral("Zoé Martin") << QStringLiteral(" %1 ");
    }
    void rejoinFindsTheWork()
    {
        QFETCH(QString, name);
        QFETCH(QString, spelling);
        const QString code = Client(server.port).rejoinCode(QStringLiteral("Zoé Martin"));
        QVERIFY(!code.isEmpty());
        const QString typed = spelling == QLatin1String("lower") ? code.toLower() : spelling.arg(QString(code).replace(QLatin1Char('-'), QLatin1Char(' ')));
        QCOMPARE(found(name, typed), kept);
    }

    void wrongCodeRefused_data()
    {
        QTest::addColumn<QString>("rejoin");
        QTest::addColumn<bool>("counted"); // as a wrong try
        QTest::newRow("none") << QString() << false;
        QTest::newRow("empty") << QStringLiteral("  ") << false;
        QTest::newRow("wrong") << QStringLiteral("ABCD-EFGH") << true;
        QTest::newRow("another pupil's") << QStringLiteral("Yanis") << true;
        QTest::newRow("the class code") << classCode << true;
    }
    void wrongCodeRefused()
    {
        QFETCH(QString, rejoin);
        if (rejoin == QLatin1String("Yanis"))
            rejoin = Client(server.port).rejoinCode(rejoin);
        const QString program = pupilFile(QStringLiteral("Zoé Martin"), "program.qdk");
        const QDateTime modified = QFileInfo(program).lastModified();
        const QByteArray claim = readAll(pupilFile(QStringLiteral("Zoé Martin"), "claim"));
        Client c(server.port);
        const Reply r = c.joinWith(QStringLiteral("Zoé Martin"), classCode, rejoin);
        QCOMPARE(r.status, 403);
        QVERIFY(r.json.value(QLatin1String("rejoinNeeded")).toBool());
        QVERIFY(!r.json.value(QLatin1String("error")).toString().isEmpty());
        QVERIFY(r.setCookie.isEmpty() && !r.json.contains(QLatin1String("rejoinCode")));
        // No session: the WebSocket is refused and nothing is written.
        c.open();
        QTRY_VERIFY_WITH_TIMEOUT(c.closed, 10000);
        QCOMPARE(readAll(program), kept.toUtf8());
        QCOMPARE(QFileInfo(program).lastModified(), modified);
        QCOMPARE(readAll(pupilFile(QStringLiteral("Zoé Martin"), "claim")), claim);
    }

    void wrongCodesAreLimited()
    {
        // A server of its own, so that the tries counted do not touch the other tests.
        QTemporaryDir folder;
        ServerProcess own;
        QVERIFY2(own.start(folder.path(), {QStringLiteral("--code"), classCode}), own.log().constData());
        const QStringList names{QStringLiteral("Ana"), QStringLiteral("Bob"), QStringLiteral("Cyd"), QStringLiteral("Dan"),
                                QStringLiteral("Eve"), QStringLiteral("Flo")};
        Client c(own.port);
        for (const QString &name : names)
            QCOMPARE(c.joinWith(name, classCode, QString()).status, 200);
        const auto tryWith = [&](const QString &name, const QString &rejoin) { return c.joinWith(name, classCode, rejoin).status; };
        // Per name: after 5 wrong codes, even the right one waits.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(tryWith(names[0], QStringLiteral("WRNG-%1").arg(i)), 403);
        QCOMPARE(tryWith(names[0], c.rejoinCode(names[0])), 429);
        QCOMPARE(tryWith(names[1], c.rejoinCode(names[1])), 200);
        // Per address: wrong codes for several names, none reaching its own limit.
        int status = 403, tries = 0;
        while (status == 403 && tries < 40)
            status = tryWith(names[1 + tries++ % 4], QStringLiteral("WRNG-WRNG"));
        QCOMPARE(status, 429);
        QVERIFY(tries <= 16);
        QCOMPARE(tryWith(names[5], c.rejoinCode(names[5])), 429);
    }

    void teacherResetsACode()
    {
        auto c = writer(QStringLiteral("Nina"));
        QVERIFY(c);
        const QString old = c->rejoinCode(QStringLiteral("Nina"));
        QCOMPARE(Client(server.port).post(QStringLiteral("/api/teacher/rejoin-code"), {{QStringLiteral("id"), pupilId(QStringLiteral("Nina"))}}).status, 401);
        QCOMPARE(teacherReset(QStringLiteral("p000000000000000000000000")).status, 404);
        QCOMPARE(teacherReset(QStringLiteral("../../sessions")).status, 404);
        const Reply reset = teacherReset(pupilId(QStringLiteral("Nina")));
        QCOMPARE(reset.status, 200);
        QCOMPARE(reset.json.value(QLatin1String("name")).toString(), QStringLiteral("Nina"));
        const QString fresh = reset.json.value(QLatin1String("rejoinCode")).toString();
        QVERIFY(!fresh.isEmpty() && fresh != old);
        // The pupil's open page ends; the old code no longer opens the work, the new one does.
        QTRY_VERIFY_WITH_TIMEOUT(c->closed, 10000);
        QCOMPARE(int(c->socket->closeCode()), 4001);
        QCOMPARE(found(QStringLiteral("Nina"), old), QString());
        QCOMPARE(found(QStringLiteral("Nina"), fresh), kept);
    }

    void pupilTakesANewCode()
    {
        auto c = writer(QStringLiteral("Omar"));
        QVERIFY(c);
        const QString old = c->rejoinCode(QStringLiteral("Omar"));
        QCOMPARE(Client(server.port).post(QStringLiteral("/api/rejoin-code"), {}).status, 401);
        const Reply renewed = c->post(QStringLiteral("/api/rejoin-code"), {});
        QCOMPARE(renewed.status, 200);
        const QString fresh = renewed.json.value(QLatin1String("rejoinCode")).toString();
        QVERIFY(!fresh.isEmpty() && fresh != old);
        // This session goes on; the old code is over.
        QCOMPARE(c->request("GET", QStringLiteral("/api/me")).json.value(QLatin1String("name")).toString(), QStringLiteral("Omar"));
        QCOMPARE(found(QStringLiteral("Omar"), old), QString());
        QCOMPARE(found(QStringLiteral("Omar"), fresh), kept);
    }

    void folderFromBeforeIsClaimed()
    {
        // A pupil's folder as servers wrote it before rejoin codes: no claim.
        const QString name = QStringLiteral("Éloïse");
        QVERIFY(QDir().mkpath(QFileInfo(pupilFile(name, "name")).path()));
        for (const auto &[file, text] : {std::pair{"name", name}, std::pair{"program.qdk", kept}}) {
            QFile f(pupilFile(name, file));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text.toUtf8());
        }
        Client c(server.port);
        const Reply r = c.joinWith(name, classCode, QString());
        QCOMPARE(r.status, 200);
        QVERIFY(!r.json.value(QLatin1String("rejoinCode")).toString().isEmpty());
        c.open();
        QCOMPARE(c.waitFor(QStringLiteral("hello")).value(QLatin1String("text")).toString(), kept);
        QCOMPARE(readAll(pupilFile(name, "name")), name.toUtf8());
        // Claimed now: the next join needs the code.
        QCOMPARE(Client(server.port).joinWith(name, classCode, QString()).status, 403);
        QCOMPARE(found(name, c.rejoinCode(name)), kept);
    }
};

QTEST_GUILESS_MAIN(TestServeClaims)
#include "tst_serveclaims.moc"
