#include "serve.h"

#include "server.h"
#include "message.h"
#include "streams.h"
#include "transport.h"

#include <QJsonDocument>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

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

void logLine(const QString &line)
{
    std::fprintf(stderr, "quendorak-lsp: %s\n", line.toLocal8Bit().constData());
}

// The messages read and not yet handled. The reading thread fills it and
// lives as long as its input, so it holds its own share of this.
struct Queue {
    std::mutex lock;
    std::condition_variable ready;
    std::deque<Incoming> messages;
    bool ended = false;   // no more input
    bool stopped = false; // the server is gone: nothing more is given to it
};

// Reads standard input on its own thread, so that a cancellation or an edit
// is seen while the server is still busy with what came before.
void readInput(const std::shared_ptr<Queue> &queue, Server *server)
{
    FrameReader reader;
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    const auto deliver = [&](Incoming &&m) {
        const std::lock_guard<std::mutex> hold(queue->lock);
        if (queue->stopped)
            return;
        server->arrived(m);
        queue->messages.push_back(std::move(m));
        queue->ready.notify_one();
    };
    for (;;) {
        const auto n = ::read(0, chunk.data(), static_cast<unsigned>(chunk.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // the client closed its end
        reader.append(chunk.constData(), qsizetype(n));
        readMessages(reader, deliver, logLine);
        const std::lock_guard<std::mutex> hold(queue->lock);
        if (queue->stopped)
            return;
    }
    const std::lock_guard<std::mutex> hold(queue->lock);
    queue->ended = true;
    queue->ready.notify_one();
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
    std::mutex outputLock;
    std::atomic<bool> outputBroken {false};
    Server server(
        [&](const QJsonObject &message) {
            const QByteArray bytes = frame(QJsonDocument(message).toJson(QJsonDocument::Compact));
            const std::lock_guard<std::mutex> hold(outputLock);
            if (!outputBroken && !protocol::writeAll(1, bytes))
                outputBroken = true;
        },
        logLine, Server::Threads::Background);

    const auto queue = std::make_shared<Queue>();
    std::thread reading(readInput, queue, &server);
    for (;;) {
        std::unique_lock<std::mutex> hold(queue->lock);
        queue->ready.wait(hold, [&] { return !queue->messages.empty() || queue->ended; });
        if (queue->messages.empty())
            break;
        const Incoming m = std::move(queue->messages.front());
        queue->messages.pop_front();
        hold.unlock();
        server.receive(m);
        if (server.exitRequested() || outputBroken)
            break;
    }
    std::unique_lock<std::mutex> hold(queue->lock);
    queue->stopped = true;
    // After "exit" the reading thread may be waiting for input that never
    // comes: it is left to end with the process.
    if (queue->ended) {
        hold.unlock();
        reading.join();
    } else {
        hold.unlock();
        reading.detach();
    }
    return server.exitCode();
}

} // namespace lsp
