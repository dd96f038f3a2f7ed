// What the routes share to read a request and refuse one.
#pragma once

#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonObject>

namespace quendorak::serve {

// {"error": message} with `status`.
QHttpServerResponse failure(const QString &message, QHttpServerResponse::StatusCode status);

// A JSON object from a POST body sent by the page itself: JSON (which a
// form of another site cannot send without asking), from this origin.
bool readBody(const QHttpServerRequest &request, QJsonObject *object, QHttpServerResponse *refusal);

} // namespace quendorak::serve
