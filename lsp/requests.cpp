/*
 * Keeps two sets of ids under one lock: an id enters the first on arrival, can enter the second
 * only while in the first, and leaves both when answered, so a late cancellation leaves nothing
 * behind.
 */
#include "requests.h"

namespace lsp {

// The number 7 gives "n7", the string "7" gives "s7".
QString Requests::key(const QJsonValue &id)
{
    // A number and a string with the same digits are different ids.
    return id.isString() ? QLatin1Char('s') + id.toString() : QLatin1Char('n') + QString::number(id.toDouble(), 'g', 17);
}

void Requests::arrived(const QJsonValue &id)
{
    const std::lock_guard<std::mutex> hold(m_lock);
    m_open.insert(key(id));
}

void Requests::cancel(const QJsonValue &id)
{
    const std::lock_guard<std::mutex> hold(m_lock);
    if (m_open.count(key(id)))
        m_cancelled.insert(key(id));
}

bool Requests::cancelled(const QJsonValue &id) const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_cancelled.count(key(id)) != 0;
}

void Requests::answered(const QJsonValue &id)
{
    const std::lock_guard<std::mutex> hold(m_lock);
    m_open.erase(key(id));
    m_cancelled.erase(key(id));
}

} // namespace lsp
