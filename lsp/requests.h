// The requests received and not yet answered, and which of them the client
// cancelled. Used from the reading thread (as messages arrive), the serving
// thread and the thread of long requests.
#pragma once

#include <QJsonValue>
#include <QString>

#include <mutex>
#include <set>

namespace lsp {

class Requests
{
public:
    void arrived(const QJsonValue &id);
    // Marks a request that is still waiting or running; others are ignored.
    void cancel(const QJsonValue &id);
    bool cancelled(const QJsonValue &id) const;
    void answered(const QJsonValue &id);

private:
    static QString key(const QJsonValue &id);

    mutable std::mutex m_lock;
    std::set<QString> m_open, m_cancelled;
};

} // namespace lsp
