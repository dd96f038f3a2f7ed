// A TCP server whose connections may not send more than a bound between two
// answers: Qt's HTTP server keeps a request whole in memory, however large,
// so a connection that sends too much is cut before it is read.
#pragma once

#include <QTcpServer>

namespace quendorak::serve {

class BoundedTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    static constexpr qint64 bound = 4 * 1024 * 1024;
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override;
};

} // namespace quendorak::serve
