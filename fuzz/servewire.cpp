/*
 * Drives the client end of socket pairs in the same thread as the server's event loop, so the
 * caller alternates between queuing bytes and pumping. Bytes queued on a connection leave only
 * when pump calls move, which also gathers what the server wrote into the connection's receive
 * buffer. takeResponse and takeFrame then cut whole messages off the front of that buffer and
 * leave a partial one for a later call. Output that breaks the expected HTTP shape, or a server
 * that stays busy, ends the process with abort, which the fuzzer records as a crash.
 */
#include "servewire.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThreadPool>

#include <cerrno>
#include <cstdlib>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace wire {

Acceptor::Acceptor()
{
    // Bound to an abstract name the kernel chooses.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The address length covers the family alone, which is how Linux is asked to pick the name.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(sa_family_t)) != 0 || ::listen(fd, 1) != 0
        || !setSocketDescriptor(fd))
        std::abort();
}

Connection::Connection(Acceptor &server)
{
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) != 0)
        std::abort();
    m_fd = pair[0];
    server.incomingConnection(pair[1]); // the server's socket owns its end
}

Connection::~Connection()
{
    ::close(m_fd);
}

bool Connection::move()
{
    bool moved = false;
    while (!m_out.isEmpty()) {
        // Without MSG_NOSIGNAL, writing after the server has closed would raise SIGPIPE and end
        // the process.
        const ssize_t n = ::send(m_fd, m_out.constData(), size_t(m_out.size()), MSG_NOSIGNAL);
        if (n > 0) {
            m_out.remove(0, n);
            moved = true;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // On EAGAIN the unsent bytes stay in m_out for the next round, once the server has
            // read some.
            if (n < 0 && errno != EAGAIN)
                m_out.clear(); // the server has closed its end
            break;
        }
    }
    // Reading goes on even after a failed send, since an answer written before the server closed
    // can still be waiting.
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            m_in.append(buffer, n);
            moved = true;
        } else if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
            // The end counts as movement only the first time: recv reports it again on each later
            // call, and pump would never become quiet.
            moved |= !m_closed;
            m_closed = true;
            break;
        } else if (errno == EAGAIN) {
            break;
        }
    }
    return moved;
}

void pump(const QList<Connection *> &connections)
{
    QAbstractEventDispatcher *events = QAbstractEventDispatcher::instance();
    for (int quiet = 0, rounds = 0; quiet < 2; ++rounds) {
        if (rounds > 1000000)
            std::abort(); // the server never settles
        bool moved = events->processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (Connection *c : connections)
            moved |= c->move();
        // Finished work may have posted events back to this thread, so waiting for it counts as
        // movement and forces another round.
        if (!moved && QThreadPool::globalInstance()->activeThreadCount() > 0) {
            QThreadPool::globalInstance()->waitForDone();
            moved = true;
        }
        // One quiet round is not enough: two in a row are needed, and any movement starts the
        // count again.
        quiet = moved ? 0 : quiet + 1;
    }
}

QByteArray Response::header(const char *name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return QByteArray();
}

std::optional<Response> takeResponse(QByteArray &buffer)
{
    // A short buffer is compared with an equally short prefix, so "HTT" passes and waits for more,
    // while "HTX" aborts.
    if (!buffer.isEmpty() && !buffer.startsWith(QByteArray("HTTP/1.").left(buffer.size())))
        std::abort(); // not a response
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    Response r;
    bool ok = false;
    // In "HTTP/1.1 200 OK" the space is at index 8 and the code at 9 to 11, hence the minimum of
    // 12 characters.
    r.status = lines.first().mid(9, 3).toInt(&ok);
    if (!ok || lines.first().size() < 12 || lines.first().at(8) != ' ')
        std::abort();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            std::abort();
        r.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    const QByteArray length = r.header("Content-Length");
    // No length means no body, so after a 101 answer any WebSocket frames stay in the buffer for
    // takeFrame.
    const qsizetype size = length.isEmpty() ? 0 : length.toLongLong(&ok);
    if (!length.isEmpty() && (!ok || size < 0))
        std::abort();
    if (buffer.size() < end + 4 + size)
        return std::nullopt;
    r.body = buffer.mid(end + 4, size);
    buffer.remove(0, end + 4 + size);
    return r;
}

QByteArray clientFrame(int opcode, const QByteArray &payload)
{
    QByteArray f;
    f.append(char(0x80 | opcode));
    const quint64 n = quint64(payload.size());
    if (n < 126) {
        f.append(char(0x80 | n));
    } else if (n <= 0xFFFF) {
        // A payload of 300 bytes is announced as 126, then 0x01 0x2C, high byte first.
        f.append(char(0x80 | 126));
        f.append(char(n >> 8)).append(char(n));
    } else {
        f.append(char(0x80 | 127));
        for (int shift = 56; shift >= 0; shift -= 8)
            f.append(char(n >> shift));
    }
    const char mask[4] = {0x12, 0x34, 0x56, 0x78};
    f.append(mask, 4);
    for (qsizetype i = 0; i < payload.size(); ++i)
        f.append(char(payload.at(i) ^ mask[i % 4]));
    return f;
}

std::optional<Frame> takeFrame(QByteArray &buffer)
{
    if (buffer.size() < 2)
        return std::nullopt;
    const auto byte = [&](qsizetype i) { return quint64(uchar(buffer.at(i))); };
    // Qt 6.4 masks the close frame of a WebSocket closed as soon as it
    // is accepted, which a server should not: such frames are unmasked.
    const bool masked = byte(1) & 0x80;
    quint64 n = byte(1) & 0x7F;
    qsizetype at = 2;
    if (n >= 126) {
        const int bytes = n == 126 ? 2 : 8;
        if (buffer.size() < 2 + bytes)
            return std::nullopt;
        n = 0;
        // The bytes 0x01 0x2C give 1, then 1 * 256 + 44 = 300.
        for (int i = 0; i < bytes; ++i)
            n = n << 8 | byte(2 + i);
        at += bytes;
    }
    const qsizetype key = at;
    if (masked)
        at += 4;
    if (quint64(buffer.size() - at) < n)
        return std::nullopt;
    Frame f {int(byte(0) & 0x0F), buffer.mid(at, qsizetype(n))};
    if (masked)
        for (qsizetype i = 0; i < f.payload.size(); ++i)
            f.payload[i] = char(f.payload.at(i) ^ buffer.at(key + i % 4));
    // Removed last, because the unmasking above still reads its key from the buffer.
    buffer.remove(0, at + qsizetype(n));
    return f;
}

} // namespace wire
