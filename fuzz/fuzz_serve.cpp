// libFuzzer: the classroom server (quendorak serve) fed a script of what
// browsers send, through its HTTP server and WebSockets as they are, on
// connections of socket pairs (no network). The script's first line is the
// class code (empty: a name is enough); then records, each after a line
// "%%":
//   METHOD TARGET        an HTTP request: header lines, a blank line, the body
//                        (Host, the cookies received so far and the length
//                        are added when the record has none)
//   WS [TARGET]          the page's WebSocket opened (header lines may follow)
//   TEXT / BINARY / PING / CLOSE   a frame on it, the rest of the record its payload
//   RAW                  the rest as bytes: on the WebSocket, or on a new connection
// where ${KEY} stands for the last string the answers gave under KEY (a
// rejoin code, a pupil's id),
// so every route and every message type, present or added later, is reached
// the way a browser reaches it. Nothing is compiled or run: $CC names no
// compiler, and a run or a grading ends at its build.
//
// Checked: the server never dies nor stops settling; each answer is a whole
// HTTP response, JSON where it says so, never a server error (5xx); each
// text message on the WebSocket is a JSON object with a "type".
#include "classserver.h"
#include "servewire.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

using wire::Connection;

// With FUZZ_SERVE_PRINT=1, what the server answered, to follow an input.
void show(const char *what, const QByteArray &bytes)
{
    static const bool print = qEnvironmentVariableIsSet("FUZZ_SERVE_PRINT");
    if (print)
        std::fprintf(stderr, "%s %s\n", what, bytes.left(300).constData());
}

struct Browser {
    wire::Acceptor *acceptor = nullptr;
    std::map<QByteArray, QByteArray> cookies;
    // The last string seen under each key of the JSON answers, which a
    // record names as ${key}: codes and ids that the server makes up.
    std::map<QString, QByteArray> seen;

    void remember(const QJsonValue &v)
    {
        if (v.isArray())
            for (const QJsonValue &item : v.toArray())
                remember(item);
        if (!v.isObject())
            return;
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (it.value().isString())
                seen[it.key()] = it.value().toString().toUtf8();
            remember(it.value());
        }
    }
    QByteArray substituted(QByteArray record) const
    {
        // Past each value put in: a value is not read again.
        for (qsizetype at = 0; (at = record.indexOf("${", at)) >= 0;) {
            const qsizetype end = record.indexOf('}', at);
            if (end < 0)
                break;
            const auto value = seen.find(QString::fromUtf8(record.mid(at + 2, end - at - 2)));
            if (value == seen.end()) {
                at = end + 1;
                continue;
            }
            record.replace(at, end + 1 - at, value->second);
            at += value->second.size();
        }
        return record;
    }
    std::unique_ptr<Connection> socket; // the page's WebSocket, once open

    QByteArray cookieHeader() const
    {
        QByteArray h;
        for (const auto &c : cookies)
            h += (h.isEmpty() ? "" : "; ") + c.first + '=' + c.second;
        return h;
    }
    QList<Connection *> open() const { return socket ? QList<Connection *> {socket.get()} : QList<Connection *> {}; }
    void pump(Connection *also = nullptr)
    {
        QList<Connection *> all = open();
        if (also)
            all << also;
        wire::pump(all);
        readFrames();
    }
    void readFrames()
    {
        if (!socket)
            return;
        while (const std::optional<wire::Frame> f = wire::takeFrame(socket->received())) {
            show("frame", QByteArray::number(f->opcode) + ' ' + f->payload);
            if (f->opcode == 0x1) {
                const QJsonObject m = QJsonDocument::fromJson(f->payload).object();
                if (m.value(QLatin1String("type")).toString().isEmpty())
                    std::abort(); // a text message is a JSON object with a type
                remember(m);
            }
        }
    }
};

bool hasHeader(const QList<QByteArray> &lines, const char *name)
{
    for (const QByteArray &l : lines)
        if (l.toLower().startsWith(QByteArray(name).toLower() + ':'))
            return true;
    return false;
}

// Every response the connection received, checked; its cookies kept.
void readResponses(Browser &b, Connection &c)
{
    while (const std::optional<wire::Response> r = wire::takeResponse(c.received())) {
        show("response", QByteArray::number(r->status) + ' ' + r->body);
        if (r->status < 100 || r->status >= 500)
            std::abort();
        for (const auto &h : r->headers)
            if (h.first.compare("Set-Cookie", Qt::CaseInsensitive) == 0) {
                const QByteArray pair = h.second.left(h.second.indexOf(';'));
                const qsizetype eq = pair.indexOf('=');
                if (eq > 0)
                    b.cookies[pair.left(eq)] = pair.mid(eq + 1);
            }
        if (r->header("Content-Type").startsWith("application/json")) {
            const QJsonDocument json = QJsonDocument::fromJson(r->body);
            if (!json.isObject())
                std::abort();
            b.remember(json.object());
        }
    }
}

QByteArray request(const Browser &b, QByteArray line, const QByteArray &rest, QList<QByteArray> *headerLines = nullptr)
{
    // The header lines end at a blank line (at once when the rest starts with one).
    const qsizetype blank = rest.startsWith('\n') ? -1 : rest.indexOf("\n\n");
    const QByteArray head = rest.startsWith('\n') ? QByteArray() : blank < 0 ? rest : rest.left(blank);
    const QByteArray body = rest.startsWith('\n') ? rest.mid(1) : blank < 0 ? QByteArray() : rest.mid(blank + 2);
    QList<QByteArray> headers = head.isEmpty() ? QList<QByteArray>() : head.split('\n');
    if (!headers.isEmpty() && headers.back().isEmpty())
        headers.removeLast();
    if (headerLines)
        *headerLines << headers;
    if (!line.contains(" HTTP/"))
        line += " HTTP/1.1";
    if (!hasHeader(headers, "Host"))
        headers << "Host: localhost:8080";
    if (!hasHeader(headers, "Cookie") && !b.cookies.empty())
        headers << "Cookie: " + b.cookieHeader();
    if (!hasHeader(headers, "Content-Length") && (!body.isEmpty() || line.startsWith("POST")))
        headers << "Content-Length: " + QByteArray::number(body.size());
    return line + "\r\n" + headers.join("\r\n") + "\r\n\r\n" + body;
}

void httpRequest(Browser &b, const QByteArray &bytes)
{
    Connection c(*b.acceptor);
    c.send(bytes);
    b.pump(&c);
    readResponses(b, c);
}

void openWebSocket(Browser &b, const QByteArray &line, const QByteArray &rest)
{
    b.socket.reset();
    const QByteArray target = line.size() > 3 ? line.mid(3).trimmed() : QByteArray("/ws");
    QList<QByteArray> given;
    QByteArray extra = rest;
    for (const char *h : {"Origin: http://localhost:8080", "Upgrade: websocket", "Connection: Upgrade",
                          "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==", "Sec-WebSocket-Version: 13"})
        if (!rest.toLower().contains(QByteArray(h).left(QByteArray(h).indexOf(':')).toLower() + ':'))
            extra.prepend(QByteArray(h) + '\n');
    auto c = std::make_unique<Connection>(*b.acceptor);
    c->send(request(b, "GET " + target, extra));
    b.pump(c.get());
    const std::optional<wire::Response> r = wire::takeResponse(c->received());
    if (r)
        show("websocket", QByteArray::number(r->status));
    if (r && r->status == 101) {
        b.socket = std::move(c);
        b.readFrames();
    } else if (r) {
        readResponses(b, *c);
    }
}

void frame(Browser &b, int opcode, const QByteArray &payload)
{
    if (!b.socket)
        return;
    b.socket->send(wire::clientFrame(opcode, payload));
    b.pump();
    if (opcode == 0x8 || b.socket->closedByServer())
        b.socket.reset();
}

void play(Browser &b, const QByteArray &given)
{
    const QByteArray record = b.substituted(given);
    const qsizetype eol = record.indexOf('\n');
    const QByteArray line = eol < 0 ? record : record.left(eol), rest = eol < 0 ? QByteArray() : record.mid(eol + 1);
    const QByteArray kind = line.contains(' ') ? line.left(line.indexOf(' ')) : line;
    show("record", line);
    static const std::map<QByteArray, int> opcodes {{"TEXT", 0x1}, {"BINARY", 0x2}, {"CLOSE", 0x8}, {"PING", 0x9}};
    if (kind == "WS") {
        openWebSocket(b, line, rest);
    } else if (const auto op = opcodes.find(kind); op != opcodes.end()) {
        frame(b, op->second, rest);
    } else if (kind == "RAW" && b.socket) {
        b.socket->send(rest);
        b.pump();
    } else if (kind == "RAW") {
        httpRequest(b, rest);
    } else if (!line.isEmpty()) {
        httpRequest(b, request(b, line, rest));
    }
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    qputenv("CC", "/nonexistent/quendorak-fuzz-cc");
    // Qt's warnings about the sockets that the script closes early.
    QLoggingCategory::setFilterRules(QStringLiteral("default.warning=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray script = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype eol = script.indexOf('\n');
    // In memory where there is room for it: the store syncs each file it writes.
    static const QString room = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    QTemporaryDir folder(room + QStringLiteral("/quendorak-fuzz-serve-XXXXXX"));
    if (!folder.isValid())
        std::abort();
    // One exercise, for the teacher's grading.
    writeFile(folder.filePath(QStringLiteral("cases/double/un.expected")), "42\n");
    writeFile(folder.filePath(QStringLiteral("cases/double/un.input")), "21\n");
    quendorak::serve::ServeOptions options;
    options.data = folder.path();
    options.classCode = QString::fromUtf8(eol < 0 ? script : script.left(eol));
    options.teacherCode = QStringLiteral("PROF2345");
    options.runs = 1;
    {
        quendorak::serve::ClassServer server(options);
        Browser browser;
        browser.acceptor = new wire::Acceptor;
        QString error;
        if (!server.serve(browser.acceptor, &error))
            std::abort();
        for (qsizetype at = eol; at >= 0 && at < script.size();) {
            const qsizetype next = script.indexOf("\n%%\n", at + 1);
            play(browser, script.mid(at + 1, (next < 0 ? script.size() : next) - at - 1));
            at = next < 0 ? -1 : next + 3;
        }
        browser.socket.reset();
        wire::pump({});
    }
    wire::pump({});
    // The pool's threads end with the input: what they keep per thread
    // (Qt's collator) goes with them, not after Qt's statics at exit.
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}
