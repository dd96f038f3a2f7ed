#include "transport.h"

#include <QJsonDocument>

#include <new>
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

// Where the header block that starts the buffer ends (at its blank line:
// CRLF CRLF, or LF LF as some clients write), and where its body starts.
bool headerEnd(const QByteArray &buffer, qsizetype *end, qsizetype *body)
{
    const char *data = buffer.constData();
    for (qsizetype at = buffer.indexOf('\n'); at >= 0; at = buffer.indexOf('\n', at + 1)) {
        if (at + 1 < buffer.size() && data[at + 1] == '\n') {
            *end = at, *body = at + 2;
            return true;
        }
        if (at + 2 < buffer.size() && data[at + 1] == '\r' && data[at + 2] == '\n') {
            *end = at, *body = at + 3;
            return true;
        }
    }
    return false;
}

} // namespace

void FrameReader::append(const char *bytes, qsizetype size)
{
    if (m_bodyLength >= 0) {
        const qsizetype take = std::min(size, m_bodyLength - m_body.size());
        appendToBody(bytes, take);
        bytes += take;
        size -= take;
    }
    m_buffer.append(bytes, size);
}

void FrameReader::appendToBody(const char *bytes, qsizetype size)
{
    // Once a quarter of the body is here, the rest is taken to be coming:
    // its memory is taken once, whole, rather than grown by doubling. (A
    // header alone does not make the reader take the memory it names.)
    if (m_body.capacity() < m_bodyLength && m_body.size() + size >= m_bodyLength / 4) {
        try {
            m_body.reserve(m_bodyLength);
        } catch (const std::bad_alloc &) {
            // It grows as it comes instead.
        }
    }
    m_body.append(bytes, size);
}

void FrameReader::skipped(QString *problem, const QString &why)
{
    if (!m_skipping)
        *problem = why;
    m_skipping = true;
}

std::optional<QByteArray> FrameReader::body(QString *problem)
{
    if (m_body.size() == m_bodyLength) {
        m_bodyLength = -1;
        m_skipping = false;
        return std::exchange(m_body, QByteArray());
    }
    // A Content-Length larger than its body leaves the reader waiting
    // for bytes that may never come. When a whole JSON object and then
    // the next frame's header are already here, the length was wrong:
    // the object is taken as the body. (Only for small bodies: a large
    // one is still arriving.)
    if (m_body.size() > 1024 * 1024)
        return std::nullopt;
    const qsizetype next = nextHeaderIn(m_body);
    if (next < 0 || !QJsonDocument::fromJson(m_body.left(next)).isObject())
        return std::nullopt;
    *problem = QStringLiteral("a Content-Length of %1 for a body of %2 bytes; the body was taken").arg(m_bodyLength).arg(next);
    m_buffer.prepend(m_body.mid(next));
    m_body.truncate(next);
    m_bodyLength = -1;
    return std::exchange(m_body, QByteArray());
}

std::optional<QByteArray> FrameReader::next(QString *problem)
{
    problem->clear();
    if (m_bodyLength >= 0)
        return body(problem);
    for (;;) {
        qsizetype end = 0, bodyStart = 0;
        if (!headerEnd(m_buffer, &end, &bodyStart)) {
            // A header never grows this large: drop what cannot be one.
            if (m_buffer.size() > 1024 * 1024) {
                skipped(problem, QStringLiteral("dropped %1 bytes with no header end").arg(m_buffer.size()));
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
            const qsizetype lineEnd = value.indexOf('\n');
            if (lineEnd >= 0)
                value.truncate(lineEnd);
            length = value.trimmed().toLongLong(&ok);
        }
        if (!ok || length < 0 || length > maximumBody) {
            skipped(problem, field < 0 ? QStringLiteral("skipped a header without Content-Length (and any more before the next frame)")
                                       : QStringLiteral("skipped a header with an unusable Content-Length (and any more before the next frame)"));
            m_buffer.remove(0, bodyStart);
            continue;
        }
        if (m_buffer.size() - bodyStart >= length) {
            QByteArray body = m_buffer.mid(bodyStart, qsizetype(length));
            m_buffer.remove(0, bodyStart + qsizetype(length));
            m_skipping = false;
            return body;
        }
        // The body is still coming.
        m_bodyLength = qsizetype(length);
        appendToBody(m_buffer.constData() + bodyStart, m_buffer.size() - bodyStart);
        m_buffer.clear();
        return body(problem);
    }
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
