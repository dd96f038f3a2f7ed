// The language server's protocol logic: JSON-RPC messages in, messages out,
// with the lifecycle, the document synchronisation and the dispatch to the
// features. It does no input or output of its own.
//
// Messages are handled in the order they arrive, on the thread that calls
// receive(). Long requests (semantic tokens, the C preview) work on the
// document as it was when they came; with Threads::Background they run on a
// thread of their own, so that the edits that follow are handled at once.
#pragma once

#include "answers.h"
#include "documents.h"
#include "message.h"
#include "requests.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace lsp {

class Server
{
public:
    // Both may be called from the thread of long requests too.
    using Send = std::function<void(const QJsonObject &message)>;
    using Log = std::function<void(const QString &line)>;
    enum class Threads { None, Background };

    Server(Send send, Log log, Threads threads = Threads::None);
    ~Server();

    // Called as soon as a message is read, before the ones ahead of it are
    // handled (from any thread): notes requests and applies cancellations.
    void arrived(const Incoming &m);
    // Handles one message. Whatever it holds, the server answers as the
    // protocol says and goes on.
    void receive(const Incoming &m);
    // Both, for one frame's body.
    void receive(QByteArray body);

    bool exitRequested() const { return m_exit; }
    // 0 when "exit" came after "shutdown", 1 otherwise.
    int exitCode() const { return m_state == State::ShutDown ? 0 : 1; }

private:
    enum class State { Created, Running, ShutDown };

    void message(const Incoming &in, const QJsonObject &m);
    void request(const QJsonValue &id, const QString &method, const QJsonValue &params);
    void notification(const Incoming &in, const QString &method, const QJsonValue &params);
    QJsonValue answer(const QString &method, const QJsonObject &params);
    void startLong(const QJsonValue &id, const QString &method, const QJsonObject &params);
    QJsonValue answerLong(const QJsonValue &id, const QString &method, const QJsonObject &params, const Document &document);

    void open(const Incoming &in, const QJsonObject &params);
    void change(const Incoming &in, const QJsonObject &params);
    void close(const QJsonObject &params);
    void publish(const QString &uri, const Document *document);
    Document &documentFor(const QJsonObject &params);

    // Runs `work`, which replies, and replies with the error it ends in, if any.
    void answering(const QJsonValue &id, const std::function<void()> &work);
    void reply(const QJsonValue &id, const QJsonValue &result);
    void replyError(const QJsonValue &id, int code, const QString &text);

    Send m_send;
    Log m_log;
    State m_state = State::Created;
    bool m_exit = false;
    bool m_toldRepaired = false;
    quint64 m_revisions = 0;
    std::map<QString, Document> m_documents;
    Requests m_requests;
    std::mutex m_tokensLock;
    std::map<QString, CachedTokens> m_tokens; // by uri, for the open documents
    std::unique_ptr<QThreadPool> m_longWork;  // last: stopped first
};

} // namespace lsp
