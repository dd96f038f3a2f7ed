// libFuzzer: arbitrary bytes as the language server's input stream, cut
// into reads of the sizes the first byte gives, through the frame reader,
// the message decoding and the server (without threads): every answer is a
// JSON-RPC message. And the same bytes as one body: read with its long
// strings taken out, it is read as the JSON parser reads it whole (the
// server is built here with a small length for "long").
#include "message.h"
#include "server.h"
#include "transport.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cstdint>
#include <cstdlib>

// The value with the strings that stand for long ones put back.
static QJsonValue resolved(const lsp::Incoming &m, const QJsonValue &v)
{
    if (v.isString())
        return m.string(v);
    if (v.isArray()) {
        QJsonArray a;
        for (const QJsonValue &item : v.toArray())
            a.append(resolved(m, item));
        return a;
    }
    if (v.isObject()) {
        QJsonObject o;
        const QJsonObject in = v.toObject();
        for (auto it = in.begin(); it != in.end(); ++it)
            o.insert(it.key(), resolved(m, it.value()));
        return o;
    }
    return v;
}

static void checkDecoding(const QByteArray &body, const lsp::Incoming &m)
{
    if (m.repaired)
        return; // U+FFFD may stand for a different count of bytes
    QJsonParseError error {};
    const QJsonDocument plain = QJsonDocument::fromJson(body, &error);
    if ((error.error == QJsonParseError::NoError) != (m.error.error == QJsonParseError::NoError))
        std::abort();
    if (error.error != QJsonParseError::NoError)
        return;
    const QJsonValue root = plain.isArray() ? QJsonValue(plain.array()) : QJsonValue(plain.object());
    const QJsonValue mine = m.json.isArray() ? QJsonValue(m.json.array()) : QJsonValue(m.json.object());
    if (resolved(m, mine) != root)
        std::abort();
}

static void checkAnswer(const QJsonObject &message)
{
    if (message.value(QLatin1String("jsonrpc")).toString() != QLatin1String("2.0"))
        std::abort();
    const bool response = message.contains(QLatin1String("id"));
    if (response == message.contains(QLatin1String("method")))
        std::abort();
    if (response && message.contains(QLatin1String("result")) == message.contains(QLatin1String("error")))
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    checkDecoding(bytes, lsp::parseMessage(bytes));

    const qsizetype chunk = 1 + data[0] % 64 * 97;
    lsp::Server server(checkAnswer, [](const QString &) {});
    lsp::FrameReader reader;
    for (size_t at = 1; at < size && !server.exitRequested(); at += std::size_t(chunk)) {
        reader.append(reinterpret_cast<const char *>(data) + at, std::min<qsizetype>(chunk, qsizetype(size - at)));
        lsp::readMessages(reader, [&](lsp::Incoming &&m) {
            server.arrived(m);
            server.receive(m);
        }, [](const QString &) {});
    }
    return 0;
}
