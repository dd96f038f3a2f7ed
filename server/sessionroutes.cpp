// Logging out, and ending the open pages of sessions that are over.
#include "access.h"
#include "classserver.h"
#include "pupilconnection.h"

#include <QJsonObject>

namespace quendorak::serve {

namespace {

constexpr int checkEvery = 60 * 1000; // ms
constexpr int purgeEvery = 60;        // checks

} // namespace

void ClassServer::routeSessions()
{
    // The cookie goes, and the server forgets its session, whether or not
    // it was still open; a page of it open elsewhere goes back to joining.
    const auto logout = [this](const char *name) {
        return [this, name](const QHttpServerRequest &request) {
            const auto headers = request.headers();
            const QByteArray origin = header(headers, "Origin");
            if (!origin.isEmpty() && !sameOrigin(origin, header(headers, "Host")))
                return QHttpServerResponse(QHttpServerResponse::StatusCode::Forbidden);
            const QByteArray token = cookie(header(headers, "Cookie"), name);
            sessions.forget(token);
            if (!token.isEmpty())
                for (PupilConnection *c : connectionTokens.keys(token))
                    c->endSession();
            QHttpServerResponse ok(QJsonObject{{QStringLiteral("loggedOut"), true}});
            ok.setHeader("Set-Cookie", clearCookie(name, forwardedHttps(headers)));
            return ok;
        };
    };
    http.route(QStringLiteral("/api/logout"), QHttpServerRequest::Method::Post, logout(pupilCookie));
    http.route(QStringLiteral("/api/teacher/logout"), QHttpServerRequest::Method::Post, logout(teacherCookie));

    connect(&sessionCheck, &QTimer::timeout, this, &ClassServer::checkSessions);
    sessionCheck.setInterval(checkEvery);
}

// A page in use keeps its session; one whose session is over (unused past
// the idle time, or logged out from another instance) is ended. The folder
// is cleared of the sessions over now and then.
void ClassServer::checkSessions()
{
    if (sessionChecks++ % purgeEvery == 0)
        sessions.purge();
    QList<PupilConnection *> over;
    for (auto c = connectionTokens.cbegin(); c != connectionTokens.cend(); ++c) {
        if (c.key()->idle() < checkEvery)
            sessions.touch(c.value());
        if (!sessions.open(c.value()))
            over.append(c.key());
    }
    for (PupilConnection *c : over)
        c->endSession();
    sessionCheck.start();
}

} // namespace quendorak::serve
