#include "serve.h"

#include "interruptions.h"
#include "session.h"
#include "streams.h"
#include "transport.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace dap {

void deliverMessages(lsp::FrameReader &reader, const std::function<bool(const QByteArray &)> &receive,
                     const std::function<void(const QString &)> &log)
{
    for (;;) {
        // A problem may come with a body: the frame after skipped headers,
        // or one whose length was wrong.
        QString problem;
        const std::optional<QByteArray> body = reader.next(&problem);
        if (!problem.isEmpty())
            log(problem);
        if (!body || !receive(*body))
            break;
    }
}

namespace {

// Until the client closes its end, the session finishes or a signal asks
// this process to end; the session (gdb, the program, the build folder) is
// gone when it returns.
int serveUntilEnd()
{
    std::signal(SIGPIPE, SIG_IGN); // a client that went away is an end of output
    bool outputBroken = false;
    Session session(
        [&](const QJsonObject &message) {
            if (!outputBroken && !protocol::writeAll(1, lsp::frame(QJsonDocument(message).toJson(QJsonDocument::Compact))))
                outputBroken = true;
        },
        QCoreApplication::applicationFilePath());
    QObject::connect(&session, &Session::finished, qApp, &QCoreApplication::quit, Qt::QueuedConnection);

    // Requests are read as they come, between the debugger's events. The
    // descriptor may be shared (a terminal): its mode is put back at the end.
    const int inputMode = ::fcntl(0, F_GETFL);
    ::fcntl(0, F_SETFL, inputMode | O_NONBLOCK);
    lsp::FrameReader reader;
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char chunk[1 << 16];
        for (;;) {
            const ssize_t n = ::read(0, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno == EAGAIN)
                break;
            if (n <= 0) { // the client closed its end
                input.setEnabled(false);
                QCoreApplication::quit();
                return;
            }
            reader.append(QByteArray(chunk, int(n)));
        }
        const auto receive = [&](const QByteArray &body) {
            if (session.ended())
                return false;
            session.receive(body);
            return true;
        };
        deliverMessages(reader, receive, [](const QString &problem) {
            std::fprintf(stderr, "quendorak-dap: %s\n", problem.toLocal8Bit().constData());
        });
        if (outputBroken)
            QCoreApplication::quit();
    });
    // A signal that asks to end (an editor closing the adapter) ends the
    // loop; the bytes that wake it are read so that it does not fire again.
    const int wake = quendorak::run::detail::wakeDescriptor();
    std::unique_ptr<QSocketNotifier> interrupted;
    if (wake >= 0) {
        interrupted = std::make_unique<QSocketNotifier>(wake, QSocketNotifier::Read);
        QObject::connect(interrupted.get(), &QSocketNotifier::activated, [wake] {
            char bytes[64];
            while (::read(wake, bytes, sizeof bytes) > 0) {
            }
            if (quendorak::run::Interruptions::received())
                QCoreApplication::quit();
        });
    }
    const int status = QCoreApplication::exec();
    ::fcntl(0, F_SETFL, inputMode);
    return status;
}

} // namespace

int serveStandardStreams()
{
    // While the adapter serves, the signals that would end it are noted, so
    // that gdb and the program are stopped and the build folder removed
    // first; then it ends as the signal would have.
    const quendorak::run::Interruptions interruptions;
    const int status = serveUntilEnd();
    if (const int signal = quendorak::run::Interruptions::received())
        quendorak::run::Interruptions::endAs(signal);
    return status;
}

int holdTerminal(const QString &folder)
{
    const QByteArray named = QFile::encodeName(folder + QStringLiteral("/tty"));
    const QByteArray hold = QFile::encodeName(folder + QStringLiteral("/hold"));
    // Without blocking: an adapter that has gone leaves no reader, and the
    // holder ends at once instead of waiting in the terminal for ever.
    const int report = ::open(named.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (report < 0)
        return 1;
    const char *name = ::ttyname(0);
    const QByteArray line = QByteArray(name ? name : "") + '\n';
    const bool written = ::write(report, line.constData(), size_t(line.size())) == line.size();
    ::close(report);
    const int wait = ::open(hold.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (!written || wait < 0)
        return 1;
    // Until the adapter closes its end (a read with no writer left is the end).
    ::fcntl(wait, F_SETFL, ::fcntl(wait, F_GETFL) & ~O_NONBLOCK);
    for (char byte;;) {
        const ssize_t n = ::read(wait, &byte, 1);
        if (n == 0 || (n < 0 && errno != EINTR))
            break;
    }
    ::close(wait);
    return 0;
}

} // namespace dap
