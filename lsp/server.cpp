#include "server.h"

#include "answers.h"
#include "transport.h"

#include <quendorak/quendorak.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <exception>
#include <new>

namespace lsp {

namespace {

// The error codes of JSON-RPC and of the protocol.
enum ErrorCode {
    ParseError = -32700,
    InvalidRequest = -32600,
    MethodNotFound = -32601,
    InvalidParams = -32602,
    InternalError = -32603,
    ServerNotInitialized = -32002,
    RequestFailed = -32803,
};

// A request's parameters were not what the method needs.
struct BadParams {
    QString why;
};

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Lsp)
};

Position positionParam(const QJsonObject &params, const char *name)
{
    Position p;
    if (!readPosition(params.value(QLatin1String(name)), &p))
        throw BadParams {Text::tr("'%1' is not a position").arg(QLatin1String(name))};
    return p;
}

QJsonObject capabilities()
{
    const QJsonObject sync {{QStringLiteral("openClose"), true}, {QStringLiteral("change"), 2}}; // incremental
    const QJsonObject legend {{QStringLiteral("tokenTypes"), semanticTokenTypes()}, {QStringLiteral("tokenModifiers"), QJsonArray()}};
    return {
        {QStringLiteral("positionEncoding"), QStringLiteral("utf-16")},
        {QStringLiteral("textDocumentSync"), sync},
        {QStringLiteral("hoverProvider"), true},
        {QStringLiteral("completionProvider"),
         QJsonObject {{QStringLiteral("triggerCharacters"), QJsonArray {QStringLiteral("G"), QStringLiteral("[")}}}},
        {QStringLiteral("codeActionProvider"), QJsonObject {{QStringLiteral("codeActionKinds"), QJsonArray {QStringLiteral("quickfix")}}}},
        {QStringLiteral("semanticTokensProvider"), QJsonObject {{QStringLiteral("legend"), legend}, {QStringLiteral("full"), true}}},
        {QStringLiteral("experimental"), QJsonObject {{QStringLiteral("quendorakConvert"), true}}},
    };
}

} // namespace

void Server::receive(const QByteArray &body)
{
    QJsonParseError error {};
    const QJsonDocument json = QJsonDocument::fromJson(body, &error);
    receive(json, error);
}

void Server::receive(const QJsonDocument &json, const QJsonParseError &error)
{
    if (error.error != QJsonParseError::NoError) {
        replyError(QJsonValue::Null, ParseError, Text::tr("not JSON: %1").arg(error.errorString()));
        return;
    }
    if (!json.isObject()) {
        replyError(QJsonValue::Null, InvalidRequest, Text::tr("a message is a JSON object"));
        return;
    }
    message(json.object());
}

void Server::message(const QJsonObject &m)
{
    const QJsonValue id = m.value(QLatin1String("id"));
    const QJsonValue method = m.value(QLatin1String("method"));
    const bool hasId = m.contains(QLatin1String("id"));
    if (hasId && !id.isString() && !id.isDouble()) {
        replyError(QJsonValue::Null, InvalidRequest, Text::tr("an id is a number or a string"));
        return;
    }
    if (!method.isString()) {
        if (hasId && !m.contains(QLatin1String("result")) && !m.contains(QLatin1String("error")))
            replyError(id, InvalidRequest, Text::tr("a request needs a method"));
        // Otherwise a response to a request this server never sends.
        return;
    }
    if (hasId)
        request(id, method.toString(), m.value(QLatin1String("params")));
    else
        notification(method.toString(), m.value(QLatin1String("params")));
}

void Server::request(const QJsonValue &id, const QString &method, const QJsonValue &params)
{
    if (method == QLatin1String("initialize")) {
        if (m_state != State::Created) {
            replyError(id, InvalidRequest, Text::tr("initialize was already received"));
            return;
        }
        m_state = State::Running;
        reply(id, QJsonObject {{QStringLiteral("capabilities"), capabilities()},
                               {QStringLiteral("serverInfo"), QJsonObject {{QStringLiteral("name"), QStringLiteral("quendorak-lsp")},
                                                                           {QStringLiteral("version"), QCoreApplication::applicationVersion()}}}});
        return;
    }
    if (m_state == State::Created) {
        replyError(id, ServerNotInitialized, Text::tr("the server is not initialized"));
        return;
    }
    if (m_state == State::ShutDown) {
        replyError(id, InvalidRequest, Text::tr("the server is shut down"));
        return;
    }
    if (method == QLatin1String("shutdown")) {
        m_state = State::ShutDown;
        reply(id, QJsonValue::Null);
        return;
    }
    if (!params.isObject() && !params.isUndefined()) {
        replyError(id, InvalidParams, Text::tr("params must be an object"));
        return;
    }
    try {
        const QJsonValue result = answer(method, params.toObject());
        if (result.isUndefined())
            replyError(id, MethodNotFound, Text::tr("unknown method '%1'").arg(method));
        else
            reply(id, result);
    } catch (const BadParams &bad) {
        replyError(id, InvalidParams, bad.why);
    } catch (const std::bad_alloc &) {
        replyError(id, RequestFailed, Text::tr("out of memory"));
    } catch (const std::exception &e) {
        replyError(id, InternalError, QString::fromLocal8Bit(e.what()));
    }
}

QJsonValue Server::answer(const QString &method, const QJsonObject &params)
{
    if (method == QLatin1String("textDocument/hover"))
        return hover(documentFor(params), positionParam(params, "position"));
    if (method == QLatin1String("textDocument/completion"))
        return completion(documentFor(params), positionParam(params, "position"));
    if (method == QLatin1String("textDocument/semanticTokens/full"))
        return semanticTokens(documentFor(params));
    if (method == QLatin1String("textDocument/codeAction")) {
        const QJsonObject range = params.value(QLatin1String("range")).toObject();
        return codeActions(params.value(QLatin1String("textDocument")).toObject().value(QLatin1String("uri")).toString(),
                           documentFor(params), positionParam(range, "start"), positionParam(range, "end"));
    }
    if (method == QLatin1String("quendorak/convert")) {
        QString text = documentFor(params).text();
        myQuendorakClass::conversion(text);
        return QJsonObject {{QStringLiteral("text"), text}};
    }
    return QJsonValue::Undefined;
}

void Server::notification(const QString &method, const QJsonValue &params)
{
    if (method == QLatin1String("exit")) {
        m_exit = true;
        return;
    }
    if (m_state != State::Running) // dropped, as the protocol says
        return;
    try {
        if (method == QLatin1String("textDocument/didOpen"))
            open(params.toObject());
        else if (method == QLatin1String("textDocument/didChange"))
            change(params.toObject());
        else if (method == QLatin1String("textDocument/didClose"))
            close(params.toObject());
        // initialized, $/ notifications and the rest need nothing.
    } catch (const BadParams &bad) {
        m_log(Text::tr("%1 ignored: %2").arg(method, bad.why));
    } catch (const std::bad_alloc &) {
        m_log(Text::tr("%1 ignored: out of memory").arg(method));
    }
}

Document &Server::documentFor(const QJsonObject &params)
{
    const QString uri = params.value(QLatin1String("textDocument")).toObject().value(QLatin1String("uri")).toString();
    const auto it = m_documents.find(uri);
    if (it == m_documents.end())
        throw BadParams {Text::tr("'%1' is not an open document").arg(uri)};
    return it->second;
}

void Server::open(const QJsonObject &params)
{
    const QJsonObject item = params.value(QLatin1String("textDocument")).toObject();
    const QJsonValue uri = item.value(QLatin1String("uri")), text = item.value(QLatin1String("text"));
    if (!uri.isString() || !text.isString())
        throw BadParams {Text::tr("didOpen needs a uri and a text")};
    Document &document = m_documents[uri.toString()];
    document.setText(text.toString(), qint64(item.value(QLatin1String("version")).toDouble()));
    refreshDiagnostics(document);
    publish(uri.toString(), document);
}

void Server::change(const QJsonObject &params)
{
    Document &document = documentFor(params);
    const qint64 version = qint64(params.value(QLatin1String("textDocument")).toObject().value(QLatin1String("version")).toDouble());
    for (const QJsonValue &value : params.value(QLatin1String("contentChanges")).toArray()) {
        const QJsonObject change = value.toObject();
        const QJsonValue text = change.value(QLatin1String("text"));
        if (!text.isString())
            throw BadParams {Text::tr("a change needs a text")};
        if (!change.contains(QLatin1String("range"))) {
            document.setText(text.toString(), version);
            continue;
        }
        const QJsonObject range = change.value(QLatin1String("range")).toObject();
        const qsizetype from = document.offsetOf(positionParam(range, "start"));
        const qsizetype to = document.offsetOf(positionParam(range, "end"));
        document.replace(std::min(from, to), std::max(from, to), text.toString(), version);
    }
    refreshDiagnostics(document);
    publish(params.value(QLatin1String("textDocument")).toObject().value(QLatin1String("uri")).toString(), document);
}

void Server::close(const QJsonObject &params)
{
    const QString uri = params.value(QLatin1String("textDocument")).toObject().value(QLatin1String("uri")).toString();
    if (m_documents.erase(uri) == 0)
        throw BadParams {Text::tr("'%1' is not an open document").arg(uri)};
    publish(uri, Document());
}

void Server::publish(const QString &uri, const Document &document)
{
    m_send({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
            {QStringLiteral("method"), QStringLiteral("textDocument/publishDiagnostics")},
            {QStringLiteral("params"), publishDiagnosticsParams(uri, document)}});
}

void Server::reply(const QJsonValue &id, const QJsonValue &result)
{
    m_send({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("id"), id}, {QStringLiteral("result"), result}});
}

void Server::replyError(const QJsonValue &id, int code, const QString &text)
{
    m_log(text);
    m_send({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
            {QStringLiteral("id"), id},
            {QStringLiteral("error"), QJsonObject {{QStringLiteral("code"), code}, {QStringLiteral("message"), text}}}});
}

} // namespace lsp
