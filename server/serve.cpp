/*
 * Runs the class server from its command line to its exit status. serve() reads the options,
 * refuses to listen beyond this machine without bubblewrap, starts a ClassServer, prints its
 * address and codes, then stays in the event loop. SIGINT and SIGTERM reach that loop through a
 * socket pair: the handler writes a byte, a notifier turns it into quit(), and the work is saved
 * once exec() returns.
 */
#include "serve.h"
#include "classserver.h"
#include "servetext.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace quendorak::serve {

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    // Nothing but write() here: a handler can interrupt any code, and Qt calls or allocation are
    // not async-signal-safe.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
}

void quitOnSignals()
{
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, &QCoreApplication::quit);
    struct sigaction action{};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // Writing to a connection the other end has closed then fails with EPIPE instead of killing
    // the server.
    signal(SIGPIPE, SIG_IGN);
}

void say(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
}

// The codes go to the terminal that started the server, or, when there is
// none (a service, whose output is logged), to a file only its user reads.
void showCodes(const ServeOptions &o)
{
    QString text;
    if (!o.classCode.isEmpty())
        text += ServeText::tr("class code: %1").arg(o.classCode) + QLatin1Char('\n');
    text += ServeText::tr("teacher code: %1").arg(o.teacherCode) + QLatin1Char('\n');
    if (isatty(STDERR_FILENO)) {
        std::fputs(qPrintable(text), stderr);
        return;
    }
    const QString path = QDir(o.data).filePath(QStringLiteral("codes"));
    QSaveFile file(path);
    // No writing in place: commit() replaces the codes file whole, or it stays as it was.
    file.setDirectWriteFallback(false);
    if (file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit()) {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        say(ServeText::tr("the codes (class %1, teacher %2) are in %3")
                .arg(o.classCode.isEmpty() ? ServeText::tr("none") : maskedCode(o.classCode), maskedCode(o.teacherCode), path));
    } else {
        say(ServeText::tr("cannot write the codes into %1: %2").arg(path, file.errorString()));
    }
}

} // namespace

int serve(const QStringList &arguments)
{
    const ServeOptions options = parseServeOptions(arguments);
    if (options.bubblewrap.isEmpty()) {
        if (!options.localOnly()) {
            say(ServeText::tr("quendorak serve: listening beyond this machine needs bubblewrap, so that the pupils' "
                              "programs run isolated: sudo apt-get install bubblewrap"));
            return 1;
        }
        say(ServeText::tr("quendorak serve: bubblewrap is not installed: the programs run with limits, but files "
                          "and network are not isolated"));
    }
    // Set up before the server: a signal that comes while it starts leaves its byte in the socket,
    // and the loop quits on it once exec() runs.
    quitOnSignals();
    ClassServer server(options);
    QString error;
    const quint16 port = server.start(&error);
    if (port == 0) {
        say(ServeText::tr("quendorak serve: %1").arg(error));
        return 1;
    }
    QString host = options.address.toString();
    // An IPv6 address has colons of its own, so brackets part it from the port: ::1 with port 8080
    // becomes [::1]:8080.
    if (options.address.protocol() == QAbstractSocket::IPv6Protocol)
        host = QLatin1Char('[') + host + QLatin1Char(']');
    say(ServeText::tr("quendorak serve: the class is at http://%1:%2/ (the teacher's page: /teacher), data in %3")
            .arg(host).arg(port).arg(options.data));
    showCodes(options);
    const int status = QCoreApplication::exec();
    server.saveAll();
    return status;
}

} // namespace quendorak::serve
