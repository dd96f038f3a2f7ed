/*
 * Takes JSON-RPC messages through checks in a fixed order and turns requests into results or
 * errors. receive() refuses what is not a JSON object, message() tells requests from notifications
 * by the id, and request() checks cancellation, lifecycle state, method and params in turn. Short
 * requests are answered on the calling thread through answer(), long ones go to startLong(), both
 * inside answering(), which turns exceptions into error replies. arrived() has to run before
 * receive() for the same message, since it notes the id that a reply clears.
 */
#include "server.h"

#include "protocol.h"

#include <quendorak/quendorak.h>

#include <QJsonArray>

#include <exception>
#include <new>

namespace lsp {

namespace {

// The legend's order gives the token type numbers their meaning: semanticTokens() writes 0 for
// "keyword" and 1 for "macro". A feature announced here also needs its method in one of the two
// lists below, or request() answers it with MethodNotFound.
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
        {QStringLiteral("semanticTokensProvider"),
         QJsonObject {{QStringLiteral("legend"), legend}, {QStringLiteral("range"), true},
                      {QStringLiteral("full"), QJsonObject {{QStringLiteral("delta"), true}}}}},
        {QStringLiteral("experimental"), QJsonObject {{QStringLiteral("quendorakConvert"), true}, {QStringLiteral("quendorakFlowchart"), true}}},
    };
}

// The requests answered after "initialize", and of them those that may
// take long on a large document.
const QStringList shortRequests {QStringLiteral("textDocument/hover"), QStringLiteral("textDocument/completion"),
                                 QStringLiteral("textDocument/codeAction")};
const QStringList longRequests {QStringLiteral("textDocument/semanticTokens/full"), QStringLiteral("textDocument/semanticTokens/full/delta"),
                                QStringLiteral("textDocument/semanticTokens/range"), QStringLiteral("quendorak/convert"),
                                QStringLiteral("quendorak/flowchart")};

} // namespace

Server::Server(Send send, Log log, Threads threads) : m_send(std::move(send)), m_log(std::move(log))
{
    if (threads == Threads::Background) {
        m_longWork = std::make_unique<QThreadPool>();
        m_longWork->setMaxThreadCount(1); // in the order they came
    }
}

Server::~Server()
{
    // Done before any member is destroyed, as a long request still running may call m_send or
    // m_log. Without Background there is no pool to wait for.
    if (m_longWork)
        m_longWork->waitForDone();
}

void Server::arrived(const Incoming &m)
{
    // May run on the reading thread while receive() works on another, so it touches only
    // m_requests, which has its own lock. A body that did not parse gives an empty object here and
    // stops at the method check.
    const QJsonObject o = m.json.object();
    const QJsonValue method = o.value(QLatin1String("method"));
    if (!method.isString())
        return;
    if (o.contains(QLatin1String("id")))
        m_requests.arrived(o.value(QLatin1String("id")));
    else if (method.toString() == QLatin1String("$/cancelRequest"))
        m_requests.cancel(o.value(QLatin1String("params")).toObject().value(QLatin1String("id")));
}

void Server::receive(QByteArray body)
{
    const Incoming m = parseMessage(std::move(body));
    // Noted first: the other way round, a request answered at once would be entered as open after
    // its reply and stay so.
    arrived(m);
    receive(m);
}

void Server::receive(const Incoming &m)
{
    if (m.repaired && !m_toldRepaired) {
        m_toldRepaired = true;
        m_log(Text::tr("a message held bytes that are not UTF-8: they were read as U+FFFD (said only once)"));
    }
    // The id cannot be known when parsing fails, so the error carries a null one.
    if (m.error.error != QJsonParseError::NoError) {
        replyError(QJsonValue::Null, ParseError, Text::tr("not JSON: %1").arg(m.error.errorString()));
        return;
    }
    if (!m.json.isObject()) {
        replyError(QJsonValue::Null, InvalidRequest, Text::tr("a message is a JSON object"));
        return;
    }
    message(m, m.json.object());
}

void Server::message(const Incoming &in, const QJsonObject &m)
{
    const QJsonValue id = m.value(QLatin1String("id"));
    const QJsonValue method = m.value(QLatin1String("method"));
    const bool hasId = m.contains(QLatin1String("id"));
    if (hasId && !id.isString() && !id.isDouble()) {
        replyError(QJsonValue::Null, InvalidRequest, Text::tr("an id is a number or a string"));
        return;
    }
    // Without a method, {"id": 3} gets an error reply, while {"id": 3, "result": null} is dropped
    // in silence.
    if (!method.isString()) {
        if (hasId && !m.contains(QLatin1String("result")) && !m.contains(QLatin1String("error")))
            replyError(id, InvalidRequest, Text::tr("a request needs a method"));
        // Otherwise a response to a request this server never sends.
        return;
    }
    if (hasId)
        request(id, method.toString(), m.value(QLatin1String("params")));
    else
        notification(in, method.toString(), m.value(QLatin1String("params")));
}

void Server::request(const QJsonValue &id, const QString &method, const QJsonValue &params)
{
    // Comes before the lifecycle checks, so a cancelled "initialize" or "shutdown" leaves the
    // state as it was.
    if (m_requests.cancelled(id)) {
        replyError(id, RequestCancelled, Text::tr("the request was cancelled"));
        return;
    }
    if (method == QLatin1String("initialize")) {
        if (m_state != State::Created) {
            replyError(id, InvalidRequest, Text::tr("initialize was already received"));
            return;
        }
        // Other requests are accepted from here on, without waiting for the client's "initialized"
        // notification.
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
    if (!shortRequests.contains(method) && !longRequests.contains(method)) {
        replyError(id, MethodNotFound, Text::tr("unknown method '%1'").arg(method));
        return;
    }
    // Absent params pass and become an empty object; null or an array is refused.
    if (!params.isObject() && !params.isUndefined()) {
        replyError(id, InvalidParams, Text::tr("params must be an object"));
        return;
    }
    answering(id, [&] {
        if (longRequests.contains(method))
            startLong(id, method, params.toObject()); // replies when done
        else
            reply(id, answer(method, params.toObject()));
    });
}

void Server::answering(const QJsonValue &id, const std::function<void()> &work)
{
    // bad_alloc derives from std::exception and so has to be caught before it, or running out of
    // memory would be reported as InternalError. Work that has replied must not throw afterwards,
    // or the id would get a second reply.
    try {
        work();
    } catch (const Cancelled &) {
        replyError(id, RequestCancelled, Text::tr("the request was cancelled"));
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
        return completion(documentFor(params), positionParam(params, "position"), params.value(QLatin1String("context")).toObject());
    // request() lets only shortRequests through to here, so what is left is
    // "textDocument/codeAction". A name added to that list without a branch above would be
    // answered with code actions.
    const QJsonObject range = params.value(QLatin1String("range")).toObject();
    return codeActions(uriParam(params), documentFor(params), positionParam(range, "start"), positionParam(range, "end"));
}

void Server::reply(const QJsonValue &id, const QJsonValue &result)
{
    // Cleared before sending: a client may use the id again once it sees the reply, and clearing
    // afterwards could erase the new request's entry.
    m_requests.answered(id);
    m_send({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("id"), id}, {QStringLiteral("result"), result}});
}

void Server::replyError(const QJsonValue &id, int code, const QString &text)
{
    m_requests.answered(id);
    if (code != RequestCancelled) // the client knows
        m_log(text);
    m_send({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
            {QStringLiteral("id"), id},
            {QStringLiteral("error"), QJsonObject {{QStringLiteral("code"), code}, {QStringLiteral("message"), text}}}});
}

} // namespace lsp
