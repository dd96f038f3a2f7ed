// quendorak serve's command line.
#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>

namespace quendorak::serve {

struct ServeOptions {
    QHostAddress address = QHostAddress::LocalHost;
    quint16 port = 8080;
    QString data;         // the data folder
    QString classCode;    // empty on localhost without --code: a name is enough
    QString teacherCode;
    int runs = 0;         // programs running at once
    QString bubblewrap;   // empty: no sandbox (only on localhost)
    qint64 sessionIdle = 12 * 3600; // seconds unused after which a session ends
    bool localOnly() const { return address.isLoopback(); }
};

// Parses the arguments (after "serve"); on a usage error prints it and
// exits 2. Generated codes are made here.
ServeOptions parseServeOptions(const QStringList &arguments);

// A code of `length` characters that cannot be misread (no 0/O, 1/I/L).
QString generateCode(int length);

// "AB…" : enough to tell codes apart in a log, never the whole.
QString maskedCode(const QString &code);

} // namespace quendorak::serve
