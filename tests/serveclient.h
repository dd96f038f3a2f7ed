// The protocol tests' side of quendorak serve: the server started on a free
// localhost port with its own data folder, and a pupil's or the teacher's
// HTTP requests and WebSocket.
#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpServer>
#include <QTest>
#include <QWebSocket>

#include <memory>

struct Reply {
    int status = 0;
    QJsonObject json;
    QByteArray body;
    QByteArray setCookie;
};

class ServerProcess
{
public:
    quint16 port = 0;
    QProcess process;

    bool start(const QString &data, const QStringList &extra = {})
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(QStringLiteral(QUENDORAK_SERVE), QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(port),
                                                                   QStringLiteral("--data"), data} + extra);
        seen.clear();
        if (!process.waitForStarted())
            return false;
        return QTest::qWaitFor([this] {
            return process.state() != QProcess::Running || log().contains("http://127.0.0.1:");
        }, 10000) && process.state() == QProcess::Running;
    }
    QByteArray log()
    {
        seen += process.readAllStandardError();
        return seen;
    }
    bool stop()
    {
        process.terminate();
        return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit;
    }
    ~ServerProcess()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

private:
    QByteArray seen;
};

class Client
{
public:
    explicit Client(quint16 port) : port(port) {}
    QByteArray cookie;
    QByteArray origin;
    QByteArray language; // Accept-Language, when set
    QString query;       // of the WebSocket's URL, such as "?lang=fr"

    QUrl url(const QString &path) const { return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path)); }

    Reply request(const QByteArray &method, const QString &path, const QByteArray &body = {},
                  const QByteArray &type = "application/json")
    {
        QNetworkRequest r(url(path));
        if (!cookie.isEmpty())
            r.setRawHeader("Cookie", cookie);
        if (!language.isEmpty())
            r.setRawHeader("Accept-Language", language);
        if (!type.isEmpty())
            r.setHeader(QNetworkRequest::ContentTypeHeader, type);
        QNetworkReply *reply = nam.sendCustomRequest(r, method, body);
        const bool finished = QTest::qWaitFor([reply] { return reply->isFinished(); }, 20000);
        Q_UNUSED(finished) // an unfinished reply has no status: the caller's check fails
        Reply out;
        out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        out.body = reply->readAll();
        out.json = QJsonDocument::fromJson(out.body).object();
        out.setCookie = reply->rawHeader("Set-Cookie");
        reply->deleteLater();
        return out;
    }
    Reply post(const QString &path, const QJsonObject &body)
    {
        return request("POST", path, QJsonDocument(body).toJson());
    }
    // Joins and keeps the session's cookie. The rejoin code a name gets on
    // its first join is remembered and brought on its later joins.
    bool join(const QString &name, const QString &code)
    {
        const Reply r = joinWith(name, code, rejoinCodes().value(codeKey(name)));
        return r.status == 200 && !cookie.isEmpty();
    }
    // Joins with `rejoin` as the rejoin code (none when null).
    Reply joinWith(const QString &name, const QString &code, const QString &rejoin)
    {
        QJsonObject body{{QStringLiteral("name"), name}, {QStringLiteral("code"), code}};
        if (!rejoin.isNull())
            body.insert(QStringLiteral("rejoin"), rejoin);
        const Reply r = post(QStringLiteral("/api/join"), body);
        cookie = r.setCookie.left(r.setCookie.indexOf(';'));
        const QString fresh = r.json.value(QLatin1String("rejoinCode")).toString();
        if (!fresh.isEmpty())
            rejoinCodes().insert(codeKey(name), fresh);
        return r;
    }
    // The rejoin code last given for `name` by this server.
    QString rejoinCode(const QString &name) const { return rejoinCodes().value(codeKey(name)); }
    void rememberCode(const QString &name, const QString &code) { rejoinCodes().insert(codeKey(name), code); }

    // The pupil's WebSocket; what it receives is collected.
    std::unique_ptr<QWebSocket> socket;
    QList<QJsonObject> messages;
    QByteArray output;
    bool closed = false;

    void open()
    {
        socket = std::make_unique<QWebSocket>(origin.isNull() ? QStringLiteral("http://127.0.0.1:%1").arg(port) : QString::fromLatin1(origin));
        messages.clear();
        output.clear();
        closed = false;
        QObject::connect(socket.get(), &QWebSocket::textMessageReceived, [this](const QString &m) {
            messages.push_back(QJsonDocument::fromJson(m.toUtf8()).object());
        });
        QObject::connect(socket.get(), &QWebSocket::binaryMessageReceived, [this](const QByteArray &b) { output += b; });
        QObject::connect(socket.get(), &QWebSocket::disconnected, [this] { closed = true; });
        QNetworkRequest r(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws%2").arg(port).arg(query)));
        if (!cookie.isEmpty())
            r.setRawHeader("Cookie", cookie);
        if (!language.isEmpty())
            r.setRawHeader("Accept-Language", language);
        socket->open(r);
    }
    void send(const QJsonObject &message)
    {
        socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    }
    // The first message of `type` after the `from`th; empty when none came.
    QJsonObject waitFor(const QString &type, int timeout = 20000, int from = 0)
    {
        QJsonObject found;
        const bool came = QTest::qWaitFor([&] {
            for (int i = from; i < messages.size(); ++i)
                if (messages.at(i).value(QLatin1String("type")).toString() == type) {
                    found = messages.at(i);
                    return true;
                }
            return closed;
        }, timeout);
        Q_UNUSED(came) // found stays empty
        return found;
    }

private:
    static QHash<QString, QString> &rejoinCodes()
    {
        static QHash<QString, QString> codes;
        return codes;
    }
    QString codeKey(const QString &name) const { return QString::number(port) + QLatin1Char(' ') + name.simplified().toCaseFolded(); }

    quint16 port;
    QNetworkAccessManager nam;
};

// A pupil who joined, wrote `text` and saw it saved; null if any of it failed.
inline std::unique_ptr<Client> savedWriter(quint16 port, const QString &name, const QString &classCode, const QString &text)
{
    auto c = std::make_unique<Client>(port);
    if (!c->join(name, classCode))
        return nullptr;
    c->open();
    if (c->waitFor(QStringLiteral("hello")).isEmpty())
        return nullptr;
    c->send({{QStringLiteral("type"), QStringLiteral("edit")}, {QStringLiteral("text"), text}});
    if (c->waitFor(QStringLiteral("saved")).isEmpty())
        return nullptr;
    return c;
}
