#include "serve.h"

#include "server.h"
#include "transport.h"

#include <QJsonDocument>

#include <cerrno>
#include <csignal>
#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#define read _read
#define write _write
#else
#include <unistd.h>
#endif

namespace lsp {

namespace {

bool writeAll(const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const auto n = ::write(1, data, static_cast<unsigned>(std::min<qsizetype>(left, 1 << 20)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= n;
    }
    return true;
}

void logLine(const QString &line)
{
    std::fprintf(stderr, "quendorak-lsp: %s\n", line.toLocal8Bit().constData());
}

} // namespace

int serveStandardStreams()
{
#ifdef Q_OS_WIN
    _setmode(0, _O_BINARY);
    _setmode(1, _O_BINARY);
#else
    std::signal(SIGPIPE, SIG_IGN); // a client that went away is an end of output
#endif
    bool outputBroken = false;
    Server server(
        [&](const QJsonObject &message) {
            if (!outputBroken && !writeAll(frame(QJsonDocument(message).toJson(QJsonDocument::Compact))))
                outputBroken = true;
        },
        logLine);

    FrameReader reader;
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    while (!server.exitRequested() && !outputBroken) {
        const auto n = ::read(0, chunk.data(), static_cast<unsigned>(chunk.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // the client closed its end
        reader.append(QByteArray(chunk.constData(), qsizetype(n)));
        for (;;) {
            QString problem;
            std::optional<QByteArray> body = reader.next(&problem);
            if (!problem.isEmpty()) {
                logLine(problem);
                continue;
            }
            if (!body)
                break;
            // A Content-Length too large swallows the start of the next
            // frame: what follows its header goes back to be read again.
            QJsonParseError error {};
            QJsonDocument json = QJsonDocument::fromJson(*body, &error);
            if (error.error != QJsonParseError::NoError) {
                const qsizetype next = nextHeaderIn(*body);
                if (next > 0) {
                    reader.unread(body->mid(next));
                    body->truncate(next);
                    json = QJsonDocument::fromJson(*body, &error);
                }
            }
            server.receive(json, error);
            if (server.exitRequested())
                break;
        }
    }
    return server.exitCode();
}

} // namespace lsp
