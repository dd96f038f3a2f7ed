#include "boundedsocket.h"

#include <QTcpSocket>

namespace quendorak::serve {

void BoundedTcpServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // Connected before the HTTP server's own reader, so this runs first on
    // each arrival; what the reader leaves unread is seen again next time.
    auto received = std::make_shared<qint64>(0);
    auto unread = std::make_shared<qint64>(0);
    auto watching = std::make_shared<bool>(false);
    connect(socket, &QTcpSocket::readyRead, this, [socket, received, unread, watching] {
        if (!*watching) {
            *watching = true;
            connect(socket, &QTcpSocket::readyRead, socket, [socket, unread] { *unread = socket->bytesAvailable(); });
        }
        *received += socket->bytesAvailable() - *unread;
        if (*received > bound)
            socket->abort();
    });
    connect(socket, &QTcpSocket::bytesWritten, this, [received] { *received = 0; });
    addPendingConnection(socket);
}

} // namespace quendorak::serve
