/*
 * Checks a request's origin, type and size before parsing its body, and builds the JSON refusals.
 * On success readBody() fills *object; otherwise it fills *refusal and leaves *object alone.
 */
#include "requests.h"
#include "access.h"
#include "classserver.h"
#include "servetext.h"

#include <QJsonDocument>

namespace quendorak::serve {

using Status = QHttpServerResponse::StatusCode;

QHttpServerResponse failure(const QString &message, Status status)
{
    return QHttpServerResponse(QJsonObject{{QStringLiteral("error"), message}}, status);
}

bool readBody(const QHttpServerRequest &request, QJsonObject *object, QHttpServerResponse *refusal)
{
    const auto headers = request.headers();
    const QByteArray origin = header(headers, "Origin");
    // Only an Origin that is present is compared with Host; a request without one goes on to the
    // next checks.
    if (!origin.isEmpty() && !sameOrigin(origin, header(headers, "Host"))) {
        *refusal = failure(ServeText::tr("request from another site"), Status::Forbidden);
        return false;
    }
    // A prefix test, so "application/json; charset=utf-8" passes too.
    if (!header(headers, "Content-Type").startsWith("application/json")) {
        *refusal = failure(ServeText::tr("JSON expected"), Status::UnsupportedMediaType);
        return false;
    }
    if (request.body().size() > ClassServer::largestBody) {
        *refusal = failure(ServeText::tr("request too large"), Status::PayloadTooLarge);
        return false;
    }
    const QJsonDocument document = QJsonDocument::fromJson(request.body());
    // Covers malformed JSON as well, since fromJson() then returns a null document.
    if (!document.isObject()) {
        *refusal = failure(ServeText::tr("a JSON object expected"), Status::BadRequest);
        return false;
    }
    *object = document.object();
    return true;
}

} // namespace quendorak::serve
