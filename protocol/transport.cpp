#include "transport.h"

#include <QJsonDocument>

#include <utility>

namespace lsp {

namespace {

constexpr char headerName[] = "content-length:";

// The last "Content-Length:" in a header block, in any letter case: junk
// left by a broken frame may come before the real header line.
qsizetype lengthFieldIn(const QByteArray &block)
{
    const QByteArray lower = block.toLower();
    return lower.lastIndexOf(headerName);
}

} // namespace

std::optional<QByteArray> FrameReader::next(QString *problem)
{
    problem->clear();
    if (!m_pending.isNull())
        return std::exchange(m_pending, QByteArray());
    const qsizetype end = m_buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        // A header never grows this large: drop what cannot be one.
        if (m_buffer.size() > 1024 * 1024) {
            *problem = QStringLiteral("dropped %1 bytes with no header end").arg(m_buffer.size());
            m_buffer.clear();
        }
        return std::nullopt;
    }
    const QByteArray block = m_buffer.left(end);
    const qsizetype field = lengthFieldIn(block);
    bool ok = false;
    qlonglong length = -1;
    if (field >= 0) {
        QByteArray value = block.mid(field + qsizetype(sizeof headerName) - 1);
        const qsizetype lineEnd = value.indexOf('\r');
        if (lineEnd >= 0)
            value.truncate(lineEnd);
        length = value.trimmed().toLongLong(&ok);
    }
    if (!ok || length < 0 || length > maximumBody) {
        *problem = field < 0 ? QStringLiteral("skipped a header without Content-Length")
                             : QStringLiteral("skipped a header with an unusable Content-Length");
        m_buffer.remove(0, end + 4);
        return std::nullopt;
    }
    const qsizetype available = m_buffer.size() - (end + 4);
    if (available < length) {
        // A Content-Length larger than its body leaves the reader waiting
        // for bytes that may never come. When a whole JSON object and then
        // the next frame's header are already here, the length was wrong:
        // the object is taken as the body. (Only for small bodies: a large
        // one is still arriving.)
        if (available > 1024 * 1024)
            return std::nullopt;
        const QByteArray rest = m_buffer.mid(end + 4);
        const qsizetype next = nextHeaderIn(rest);
        if (next < 0 || !QJsonDocument::fromJson(rest.left(next)).isObject())
            return std::nullopt;
        *problem = QStringLiteral("a Content-Length of %1 for a body of %2 bytes; the body was taken").arg(length).arg(next);
        m_buffer.remove(0, end + 4 + next);
        m_pending = rest.left(next);
        return std::nullopt;
    }
    QByteArray body = m_buffer.mid(end + 4, qsizetype(length));
    m_buffer.remove(0, end + 4 + qsizetype(length));
    return body;
}

QByteArray frame(const QByteArray &body)
{
    return "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

qsizetype nextHeaderIn(const QByteArray &body)
{
    // Compared in place, letter case aside: a body may be large.
    const qsizetype m = qsizetype(sizeof headerName) - 1;
    const char *data = body.constData();
    for (qsizetype at = 1; at + m <= body.size(); ++at) {
        qsizetype j = 0;
        while (j < m && char(data[at + j] | (data[at + j] >= 'A' && data[at + j] <= 'Z' ? 0x20 : 0)) == headerName[j])
            ++j;
        if (j == m)
            return at;
    }
    return -1;
}

} // namespace lsp
