// The language server's protocol logic: JSON-RPC messages in, messages out,
// with the lifecycle, the document synchronisation and the dispatch to the
// features. It does no input or output of its own.
#pragma once

#include "documents.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <map>

namespace lsp {

class Server
{
public:
    using Send = std::function<void(const QJsonObject &message)>;
    using Log = std::function<void(const QString &line)>;

    Server(Send send, Log log) : m_send(std::move(send)), m_log(std::move(log)) {}

    // One frame's body. Whatever it holds, the server answers as the
    // protocol says and goes on.
    void receive(const QByteArray &body);
    // The same, for a body already parsed (with the parse's outcome).
    void receive(const QJsonDocument &json, const QJsonParseError &error);

    bool exitRequested() const { return m_exit; }
    // 0 when "exit" came after "shutdown", 1 otherwise.
    int exitCode() const { return m_state == State::ShutDown ? 0 : 1; }

private:
    enum class State { Created, Running, ShutDown };

    void message(const QJsonObject &m);
    void request(const QJsonValue &id, const QString &method, const QJsonValue &params);
    void notification(const QString &method, const QJsonValue &params);
    QJsonValue answer(const QString &method, const QJsonObject &params);

    void open(const QJsonObject &params);
    void change(const QJsonObject &params);
    void close(const QJsonObject &params);
    void publish(const QString &uri, const Document &document);
    Document &documentFor(const QJsonObject &params);

    void reply(const QJsonValue &id, const QJsonValue &result);
    void replyError(const QJsonValue &id, int code, const QString &text);

    Send m_send;
    Log m_log;
    State m_state = State::Created;
    bool m_exit = false;
    std::map<QString, Document> m_documents;
};

} // namespace lsp
