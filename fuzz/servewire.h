// The client's side of quendorak serve's connections, for the fuzzer: each
// connection a socket pair whose other end the server takes as an accepted
// TCP connection (no network); the bytes pumped through the server's event
// loop until nothing moves; HTTP responses and WebSocket frames read back.
#pragma once

#include "boundedsocket.h"

#include <QByteArray>
#include <QList>
#include <QPair>

#include <optional>

namespace wire {

// Hands the server connections made here. It listens, as the server
// expects, on a local socket of its own that nothing connects to.
class Acceptor : public quendorak::serve::BoundedTcpServer {
public:
    Acceptor();
    using BoundedTcpServer::incomingConnection;
};

class Connection {
public:
    explicit Connection(Acceptor &server);
    ~Connection(); // closed; the server sees the end at the next pump
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void send(const QByteArray &bytes) { m_out += bytes; }
    QByteArray &received() { return m_in; }
    bool closedByServer() const { return m_closed; }
    // Writes what it can and reads what came; whether anything moved.
    bool move();

private:
    int m_fd = -1;
    QByteArray m_out, m_in;
    bool m_closed = false;
};

// Runs the server's events and moves the connections' bytes until nothing
// is left to do (no event, no byte, no work on the thread pool).
void pump(const QList<Connection *> &connections);

struct Response {
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QByteArray header(const char *name) const;
};

// The first whole response in `buffer`, taken out of it; none while it is
// not whole. A buffer that cannot start a response aborts.
std::optional<Response> takeResponse(QByteArray &buffer);

struct Frame {
    int opcode = 0;
    QByteArray payload;
};

// A client's frame: final, masked.
QByteArray clientFrame(int opcode, const QByteArray &payload);
// The first whole frame from the server in `buffer`, taken out of it
// (unmasked, should it be masked).
std::optional<Frame> takeFrame(QByteArray &buffer);

} // namespace wire
