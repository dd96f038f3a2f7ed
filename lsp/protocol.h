// What the server's parts share about the protocol: error codes, the
// exception for unusable parameters, reading parameters.
#pragma once

#include "documents.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QString>

namespace lsp {

// The error codes of JSON-RPC and of the protocol.
enum ErrorCode {
    ParseError = -32700,
    InvalidRequest = -32600,
    MethodNotFound = -32601,
    InvalidParams = -32602,
    InternalError = -32603,
    ServerNotInitialized = -32002,
    RequestCancelled = -32800,
    RequestFailed = -32803,
};

// A message's parameters were not what the method needs.
struct BadParams {
    QString why;
};

// The client cancelled the request being answered.
struct Cancelled {};

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Lsp)
};

inline Position positionParam(const QJsonObject &params, const char *name)
{
    Position p;
    if (!readPosition(params.value(QLatin1String(name)), &p))
        throw BadParams {Text::tr("'%1' is not a position").arg(QLatin1String(name))};
    return p;
}

inline QString uriParam(const QJsonObject &params)
{
    return params.value(QLatin1String("textDocument")).toObject().value(QLatin1String("uri")).toString();
}

} // namespace lsp
