// Joining with a name: the first join claims it and gets the pupil's rejoin
// code, shown once; a later join with the name needs that code. The pupil
// in a session may take a new code; the teacher may reset a pupil's.
#include "access.h"
#include "classserver.h"
#include "languages.h"
#include "pupilconnection.h"
#include "requests.h"
#include "servetext.h"

#include <QJsonObject>

namespace quendorak::serve {

namespace {

using Status = QHttpServerResponse::StatusCode;
using Method = QHttpServerRequest::Method;

// Wrong rejoin codes: 5 for a name, then one a minute; 10 from an address
// (a class behind one), then one each 3 s.
RateLimit &limit(std::map<QString, RateLimit> &limits, const QString &key, int burst, int seconds)
{
    return limits.try_emplace(key, burst, seconds).first->second;
}

QHttpServerResponse refusedRejoin(const QString &message, Status status)
{
    return QHttpServerResponse(QJsonObject{{QStringLiteral("error"), message}, {QStringLiteral("rejoinNeeded"), true}}, status);
}

QString cannotWrite()
{
    return ServeText::tr("the server cannot write its data folder");
}

} // namespace

bool ClassServer::rejoinAccepted(const QHttpServerRequest &request, const QString &id, const QJsonObject &body,
                                 QHttpServerResponse *refusal)
{
    RateLimit &ofName = limit(failedRejoinsOfName, id, 5, 60);
    RateLimit &from = limit(failedRejoinsFrom, request.remoteAddress().toString(), 10, 3);
    if (!ofName.available()) {
        *refusal = refusedRejoin(ServeText::tr("too many wrong rejoin codes for this name: wait a minute, "
                                               "or ask the teacher for a new code"), Status::TooManyRequests);
        return false;
    }
    if (!from.available()) {
        *refusal = refusedRejoin(ServeText::tr("too many wrong codes: wait a minute"), Status::TooManyRequests);
        return false;
    }
    const QString typed = body.value(QLatin1String("rejoin")).toString();
    if (typed.trimmed().isEmpty()) {
        *refusal = refusedRejoin(ServeText::tr("this name has already joined: enter its rejoin code "
                                               "(shown on the first join; the teacher can give a new one)"), Status::Forbidden);
        return false;
    }
    if (!claims.matches(id, typed)) {
        ofName.take();
        from.take();
        *refusal = refusedRejoin(ServeText::tr("wrong rejoin code for this name"), Status::Forbidden);
        return false;
    }
    return true;
}

QHttpServerResponse ClassServer::join(const QHttpServerRequest &request)
{
    const LanguageScope scope(translator(languageOf(request)));
    QJsonObject body;
    QHttpServerResponse refusal(Status::BadRequest);
    if (!readBody(request, &body, &refusal))
        return refusal;
    if (!options.classCode.isEmpty() && !codeAccepted(request, body, options.classCode, ServeText::tr("wrong class code: your teacher gives it"), &refusal))
        return refusal;
    const QString name = Store::cleanName(body.value(QLatin1String("name")).toString());
    if (name.isEmpty())
        return failure(ServeText::tr("a name of 1 to 60 characters, please"), Status::BadRequest);
    const QString id = Store::pupilId(name);
    // A name not claimed yet (new, or a folder from before rejoin codes) is
    // claimed now; one claimed, even by another instance meanwhile, needs
    // its code.
    QString fresh;
    if (!claims.claimed(id) && store.addPupil(id, name))
        fresh = claims.claim(id);
    if (fresh.isEmpty() && !claims.claimed(id))
        return failure(cannotWrite(), Status::InternalServerError);
    if (fresh.isEmpty() && !rejoinAccepted(request, id, body, &refusal))
        return refusal;
    const QByteArray token = newToken();
    if (!sessions.add(token, QStringLiteral("pupil ") + id))
        return failure(cannotWrite(), Status::InternalServerError);
    QJsonObject answer{{QStringLiteral("name"), store.pupilName(id)}};
    if (!fresh.isEmpty())
        answer.insert(QStringLiteral("rejoinCode"), fresh); // this once only: the server keeps its hash
    QHttpServerResponse ok(answer);
    ok.setHeader("Set-Cookie", setCookie(pupilCookie, token, forwardedHttps(request.headers())));
    return ok;
}

void ClassServer::endClosedSessions()
{
    QList<PupilConnection *> over;
    for (auto c = connectionTokens.cbegin(); c != connectionTokens.cend(); ++c)
        if (!sessions.open(c.value()))
            over.append(c.key());
    for (PupilConnection *c : over)
        c->endSession();
}

void ClassServer::routeClaims()
{
    http.route(QStringLiteral("/api/join"), Method::Post, [this](const QHttpServerRequest &request) { return join(request); });

    // A pupil in a session takes a new code (the old one was not noted, or
    // someone else saw it): the server cannot show the old one, having only
    // its hash. The pupil's other sessions end; this one stays.
    http.route(QStringLiteral("/api/rejoin-code"), Method::Post, [this](const QHttpServerRequest &request) {
        const LanguageScope scope(translator(languageOf(request)));
        QJsonObject body;
        QHttpServerResponse refusal(Status::BadRequest);
        if (!readBody(request, &body, &refusal))
            return refusal;
        const QString pupil = pupilOf(request);
        if (pupil.isEmpty())
            return failure(ServeText::tr("join the class first"), Status::Unauthorized);
        const QString code = claims.renew(pupil);
        if (code.isEmpty())
            return failure(cannotWrite(), Status::InternalServerError);
        sessions.forgetAll(QStringLiteral("pupil ") + pupil, cookie(header(request.headers(), "Cookie"), pupilCookie));
        endClosedSessions();
        return QHttpServerResponse(QJsonObject{{QStringLiteral("rejoinCode"), code}});
    });

    // The teacher resets a pupil's code (lost, or known to someone else):
    // the new one is shown to the teacher to give, the pupil's sessions end
    // and the wrong tries so far are forgiven.
    http.route(QStringLiteral("/api/teacher/rejoin-code"), Method::Post, [this](const QHttpServerRequest &request) {
        const LanguageScope scope(translator(languageOf(request)));
        QJsonObject body;
        QHttpServerResponse refusal(Status::BadRequest);
        if (!teacherBody(request, &body, &refusal))
            return refusal;
        const QString id = body.value(QLatin1String("id")).toString();
        if (!Store::validId(id) || store.pupilName(id).isEmpty())
            return failure(ServeText::tr("no such pupil"), Status::NotFound);
        const QString code = claims.renew(id);
        if (code.isEmpty())
            return failure(cannotWrite(), Status::InternalServerError);
        failedRejoinsOfName.erase(id);
        sessions.forgetAll(QStringLiteral("pupil ") + id);
        endClosedSessions();
        return QHttpServerResponse(QJsonObject{{QStringLiteral("name"), store.pupilName(id)}, {QStringLiteral("rejoinCode"), code}});
    });
}

} // namespace quendorak::serve
