/*
 * Answers the class's browsers: the page and its assets, the JSON calls of pupils and teacher, and
 * a WebSocket for each pupil's live work. The constructor registers the routes, and start then
 * listens, opens the store and binds the port. A request is tied to a person by the token in its
 * cookie, which sessions turns into "teacher" or "pupil " and an id; handlers decide by that text.
 * Open connections may hold work not yet stored, so the download, the pupil list and grading call
 * saveAll before they read the store.
 */
#include "classserver.h"
#include "access.h"
#include "boundedsocket.h"
#include "languages.h"
#include "pupilconnection.h"
#include "requests.h"
#include "servetext.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QWebSocket>

#include <memory>

namespace quendorak::serve {

namespace {

using Status = QHttpServerResponse::StatusCode;
using Method = QHttpServerRequest::Method;

bool overHttps(const QHttpServerRequest &request)
{
    return forwardedHttps(request.headers());
}

QHttpServerResponse resource(const QString &name)
{
    // Without a slash in the pattern, and with no dot allowed first, a name such as "../x" gets a
    // 404 and cannot leave the web folder. Capitals are refused too, so an asset needs a
    // lower-case name.
    static const QRegularExpression safe(QStringLiteral("^[a-z0-9][a-z0-9.-]*$"));
    QFile file(QStringLiteral(":/web/") + name);
    if (!safe.match(name).hasMatch() || !file.open(QIODevice::ReadOnly))
        return failure(ServeText::tr("not found"), Status::NotFound);
    // An ending not listed below keeps this type, and the nosniff header stops the browser from
    // guessing a better one. A new kind of script or style sheet therefore needs its own branch,
    // or browsers will not use it.
    QByteArray type = "application/octet-stream";
    if (name.endsWith(QLatin1String(".html")))
        type = "text/html; charset=utf-8";
    else if (name.endsWith(QLatin1String(".js")))
        type = "text/javascript; charset=utf-8";
    else if (name.endsWith(QLatin1String(".css")))
        type = "text/css; charset=utf-8";
    else if (name.endsWith(QLatin1String(".png")))
        type = "image/png";
    else if (name.endsWith(QLatin1String(".svg")))
        type = "image/svg+xml";
    return QHttpServerResponse(type, file.readAll());
}

QHttpServerResponse page(const QString &name)
{
    if (QFile::exists(QStringLiteral(":/web/") + name))
        return resource(name);
    // Sent with status 200, as a page to be read by whoever built the server. The translated text
    // is escaped because it goes into HTML.
    const QString text = ServeText::tr("The page of quendorak serve was not built (npm was missing when it was compiled). "
                                       "Run npm ci in web/, then build again.");
    return QHttpServerResponse("text/html; charset=utf-8",
                               "<!DOCTYPE html><meta charset=utf-8><title>Quendorak</title><p>" + text.toHtmlEscaped().toUtf8());
}

} // namespace

// Members are initialised in the order the class declares them, not the order written here. The
// store, claims, sessions, queue and grading read from options, so options has to be declared
// before them; options_ itself is already moved from.
ClassServer::ClassServer(ServeOptions options_, QObject *parent)
    : QObject(parent), options(std::move(options_)), store(options.data), claims(options.data),
      sessions(options.data, options.sessionIdle),
      queue(options.runs),
      grading(store, options.bubblewrap)
{
    routePages();
    routePupils();
    routeTeacher();
    routeSessions();
    routeClaims();
    // Runs on the responses the route handlers return, so a new route gets these headers without
    // setting them itself.
    http.afterRequest([](QHttpServerResponse &&response) {
        // Scripts run only when loaded as files from this server: an inline script or handler
        // added to the page would be blocked. Inline styles and data: images are allowed.
        response.setHeader("Content-Security-Policy",
                           "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; "
                           "connect-src 'self'; frame-src 'self'; frame-ancestors 'self'; base-uri 'none'; form-action 'self'; object-src 'none'");
        response.setHeader("X-Content-Type-Options", "nosniff");
        response.setHeader("X-Frame-Options", "SAMEORIGIN");
        response.setHeader("Referrer-Policy", "no-referrer");
        response.setHeader("Cross-Origin-Opener-Policy", "same-origin");
        response.setHeader("Cross-Origin-Resource-Policy", "same-origin");
        response.setHeader("Permissions-Policy", "camera=(), microphone=(), geolocation=()");
        // Applies to assets as well as answers, so a rebuilt page is picked up on the next load,
        // and a shared computer's cache keeps no pupil's program.
        response.setHeader("Cache-Control", "no-store");
        return std::move(response);
    });
    http.setMissingHandler([](const QHttpServerRequest &, QHttpServerResponder &&responder) {
        responder.write(QHttpServerResponder::StatusCode::NotFound);
    });
    acceptWebSockets();
}

// Saves first, while the connections still exist. They are also QObject children of this server,
// but QObject would delete them only after the members are gone, and they were given the store and
// the queue; deleting them here keeps that order right.
ClassServer::~ClassServer()
{
    saveAll();
    qDeleteAll(connections);
}

quint16 ClassServer::start(QString *error)
{
    auto tcp = std::make_unique<BoundedTcpServer>();
    if (!tcp->listen(options.address, options.port)) {
        *error = ServeText::tr("cannot listen on %1:%2: %3").arg(options.address.toString()).arg(options.port).arg(tcp->errorString());
        return 0;
    }
    // serve can fail only before it binds the server to http, so on failure tcp still owns the
    // server and frees it, closing the port. After a bind, http owns it, hence the release below.
    if (!serve(tcp.get(), error))
        return 0;
    // The port really in use: with options.port 0 the system picks a free one, and this is how the
    // caller learns it. A result of 0 therefore means failure, with the reason in error.
    return tcp.release()->serverPort();
}

bool ClassServer::serve(QTcpServer *connections, QString *error)
{
    // The store opens before the bind, so http gets no connection to answer while the data folder
    // is unusable.
    if (!store.open(error))
        return false;
    http.bind(connections);
    checkSessions();
    return true;
}

void ClassServer::saveAll()
{
    for (PupilConnection *c : std::as_const(connections))
        c->save();
}

QString ClassServer::sessionOf(const QHttpServerRequest &request, const char *cookieName) const
{
    return sessions.who(cookie(header(request.headers(), "Cookie"), cookieName));
}

QString ClassServer::pupilOf(const QHttpServerRequest &request) const
{
    // The prefix is 6 characters with its space: "pupil ab" gives "ab". An unknown session or the
    // teacher's gives an empty string, which callers take as not joined.
    const QString who = sessionOf(request, pupilCookie);
    return who.startsWith(QLatin1String("pupil ")) ? who.mid(6) : QString();
}

bool ClassServer::codeAccepted(const QHttpServerRequest &request, const QJsonObject &body, const QString &code,
                               const QString &wrong, QHttpServerResponse *refusal)
{
    // One limit for each address, shared by the class code and the teacher's code, since join and
    // the teacher's login both come through here. It is checked before the comparison, so once it
    // is used up even the right code is refused until a try is available again.
    RateLimit &attempts = failedCodes[request.remoteAddress().toString()];
    if (!attempts.available()) {
        *refusal = failure(ServeText::tr("too many wrong codes: wait a minute"), Status::TooManyRequests);
        return false;
    }
    // A missing code, or one that is not a string, reads as empty and never matches. Nor does
    // anything match an empty expected code: join skips this call when there is no class code,
    // while the login does not, so an empty teacher's code lets nobody in. Only wrong codes use up
    // a try.
    if (!sameCode(body.value(QLatin1String("code")).toString(), code)) {
        attempts.take();
        *refusal = failure(wrong, Status::Forbidden);
        return false;
    }
    return true;
}

bool ClassServer::teacherOf(const QHttpServerRequest &request) const
{
    return sessionOf(request, teacherCookie) == QLatin1String("teacher");
}

// Checks the session before the body, so a stranger gets 401 whatever was sent. When it returns
// false, refusal holds the answer to send.
bool ClassServer::teacherBody(const QHttpServerRequest &request, QJsonObject *body, QHttpServerResponse *refusal) const
{
    if (!teacherOf(request)) {
        *refusal = failure(ServeText::tr("the teacher's code is needed"), Status::Unauthorized);
        return false;
    }
    return readBody(request, body, refusal);
}

void ClassServer::routePages()
{
    http.route(QStringLiteral("/"), Method::Get, [] { return page(QStringLiteral("index.html")); });
    // The same page as for "/": telling pupil from teacher is left to the page in the browser.
    http.route(QStringLiteral("/teacher"), Method::Get, [] { return page(QStringLiteral("index.html")); });
    // The name is looked up directly in the web folder, beside index.html, without an assets
    // folder.
    http.route(QStringLiteral("/assets/<arg>"), Method::Get, [](const QString &name) { return resource(name); });
}

void ClassServer::routePupils()
{
    http.route(QStringLiteral("/api/me"), Method::Get, [this](const QHttpServerRequest &request) {
        const LanguageScope scope(translator(languageOf(request)));
        const QString pupil = pupilOf(request);
        QJsonObject me{{QStringLiteral("codeNeeded"), !options.classCode.isEmpty()}};
        // Three cases: a live session gives the name; a cookie whose session is no longer known
        // gives sessionEnded; no cookie gives neither, as on a first visit.
        if (!pupil.isEmpty())
            me.insert(QStringLiteral("name"), store.pupilName(pupil));
        else if (!cookie(header(request.headers(), "Cookie"), pupilCookie).isEmpty())
            me.insert(QStringLiteral("sessionEnded"), true);
        return QHttpServerResponse(me);
    });
    http.route(QStringLiteral("/api/download"), Method::Get, [this](const QHttpServerRequest &request) {
        const LanguageScope scope(translator(languageOf(request)));
        const QString pupil = pupilOf(request);
        if (pupil.isEmpty())
            return failure(ServeText::tr("join the class first"), Status::Unauthorized);
        saveAll();
        QHttpServerResponse file("text/plain; charset=utf-8", store.program(pupil).toUtf8());
        file.setHeader("Content-Disposition", "attachment; filename=\"programme.qdk\"");
        return file;
    });
}

void ClassServer::routeTeacher()
{
    http.route(QStringLiteral("/api/teacher/login"), Method::Post, [this](const QHttpServerRequest &request) {
        const LanguageScope scope(translator(languageOf(request)));
        QJsonObject body;
        QHttpServerResponse refusal(Status::BadRequest);
        if (!readBody(request, &body, &refusal))
            return refusal;
        if (!codeAccepted(request, body, options.teacherCode, ServeText::tr("wrong teacher's code"), &refusal))
            return refusal;
        const QByteArray token = newToken();
        // The session is stored before the cookie goes out, so a browser never receives a token
        // that the server failed to record.
        if (!sessions.add(token, QStringLiteral("teacher")))
            return failure(ServeText::tr("the server cannot write its data folder"), Status::InternalServerError);
        QHttpServerResponse ok(QJsonObject{{QStringLiteral("teacher"), true}});
        ok.setHeader("Set-Cookie", setCookie(teacherCookie, token, overHttps(request)));
        return ok;
    });
    http.route(QStringLiteral("/api/teacher/pupils"), Method::Get, [this](const QHttpServerRequest &request) {
        const LanguageScope scope(translator(languageOf(request)));
        if (!teacherOf(request))
            return failure(ServeText::tr("the teacher's code is needed"), Status::Unauthorized);
        saveAll();
        QJsonArray list;
        // JSON numbers are doubles, so the size is converted; it stays exact up to 2^53 bytes.
        for (const Pupil &p : store.pupils())
            list.append(QJsonObject{{QStringLiteral("id"), p.id}, {QStringLiteral("name"), p.name},
                                    {QStringLiteral("modified"), p.modified.toString(Qt::ISODate)},
                                    {QStringLiteral("size"), double(p.size)}});
        return QHttpServerResponse(QJsonObject{{QStringLiteral("pupils"), list},
                                               {QStringLiteral("exercises"), QJsonArray::fromStringList(store.exercises())},
                                               {QStringLiteral("running"), queue.runningCount()},
                                               {QStringLiteral("waiting"), queue.waitingCount()}});
    });
    http.route(QStringLiteral("/api/teacher/program"), Method::Get, [this](const QHttpServerRequest &request) {
        const LanguageScope scope(translator(languageOf(request)));
        if (!teacherOf(request))
            return failure(ServeText::tr("the teacher's code is needed"), Status::Unauthorized);
        const QString id = request.query().queryItemValue(QStringLiteral("id"));
        // The id comes straight from the query and is checked before the store looks anything up
        // by it. An empty name means there is no such pupil.
        if (!Store::validId(id) || store.pupilName(id).isEmpty())
            return failure(ServeText::tr("no such pupil"), Status::NotFound);
        return QHttpServerResponse(QJsonObject{{QStringLiteral("name"), store.pupilName(id)}, {QStringLiteral("text"), store.program(id)}});
    });
    http.route(QStringLiteral("/api/teacher/grade"), Method::Post, [this](const QHttpServerRequest &request) {
        const LanguageScope scope(translator(languageOf(request)));
        QJsonObject body;
        QHttpServerResponse refusal(Status::BadRequest);
        if (!teacherBody(request, &body, &refusal))
            return refusal;
        // Saved first, so that grading sees the pupils' latest work and not the last stored copy.
        saveAll();
        QString why;
        // When grading does not start, the reason goes back with 409. Otherwise the answer is the
        // state just after the start, and GET on the same path gives the later ones.
        if (!grading.start(body.value(QLatin1String("exercise")).toString(), &why))
            return failure(why, Status::Conflict);
        return QHttpServerResponse(grading.state());
    });
    http.route(QStringLiteral("/api/teacher/grade"), Method::Get, [this](const QHttpServerRequest &request) {
        const LanguageScope scope(translator(languageOf(request)));
        if (!teacherOf(request))
            return failure(ServeText::tr("the teacher's code is needed"), Status::Unauthorized);
        return QHttpServerResponse(grading.state());
    });
    http.route(QStringLiteral("/api/teacher/report.html"), Method::Get, [this](const QHttpServerRequest &request) {
        const LanguageScope scope(translator(languageOf(request)));
        if (!teacherOf(request))
            return failure(ServeText::tr("the teacher's code is needed"), Status::Unauthorized);
        return QHttpServerResponse("text/html; charset=utf-8", grading.html());
    });
}

void ClassServer::acceptWebSockets()
{
    // Qt HttpServer 6.4 upgrades a request only on a route that handled it
    // and wrote nothing: the WebSocket's own handshake answers it.
    http.route(QStringLiteral("/ws"), [](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) != 0)
            responder.write(QHttpServerResponder::StatusCode::BadRequest);
    });
    connect(&http, &QHttpServer::newWebSocketConnection, this, [this] {
        // Takes all the sockets waiting, so it does not matter if several arrived before this ran.
        while (http.hasPendingWebSocketConnections()) {
            std::unique_ptr<QWebSocket> socket = http.nextPendingWebSocketConnection();
            const LanguageScope scope(translator(languageOf(socket->request())));
            const QNetworkRequest handshake = socket->request();
            const QByteArray token = cookie(handshake.rawHeader("Cookie"), pupilCookie);
            const QString who = sessions.who(token);
            // A browser lets any site's script open a WebSocket here, without the checks it makes
            // on other cross-site requests, so the server compares Origin itself. A client that
            // sends no Origin is refused too.
            if (socket->requestUrl().path() != QLatin1String("/ws")
                || !sameOrigin(handshake.rawHeader("Origin"), handshake.rawHeader("Host"))) {
                socket->close(QWebSocketProtocol::CloseCodePolicyViolated, ServeText::tr("not from this server's page"));
                // Deletion waits for the event loop instead of happening at the end of this pass,
                // right after close was called.
                socket.release()->deleteLater();
                continue;
            }
            if (!who.startsWith(QLatin1String("pupil "))) {
                socket->close(QWebSocketProtocol::CloseCode(PupilConnection::sessionEndedCode), ServeText::tr("join the class first"));
                socket.release()->deleteLater();
                continue;
            }
            const QString pupil = who.mid(6);
            auto *connection = new PupilConnection(std::move(socket), pupil, store, queue, runLimits[pupil], options.bubblewrap, this);
            connections.push_back(connection);
            // Remembers which token opened the connection, so that endClosedSessions can find and
            // end it when that session is over, leaving the same pupil's connections under other
            // tokens alone.
            connectionTokens.insert(connection, token);
            // Leaves both collections before it is deleted, since saveAll and endClosedSessions
            // walk them and would meet a dangling pointer. The deletion is put off because the
            // connection is still emitting this signal.
            connect(connection, &PupilConnection::closed, this, [this, connection] {
                connections.removeOne(connection);
                connectionTokens.remove(connection);
                connection->deleteLater();
            });
        }
    });
}

} // namespace quendorak::serve
