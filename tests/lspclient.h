// A client for the language server's tests: it starts quendorak-lsp in a
// QProcess, writes frames and reads the server's messages.
#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <functional>
#include <optional>

// Blocks on the process instead of using an event loop. Messages are handed out once, in the order
// of arrival, and not stored, so a test has to wait for them in the order in which the server
// sends them.
class LspClient
{
public:
    explicit LspClient(const QStringList &arguments = {QStringLiteral("--stdio")})
    {
        m_process.start(QStringLiteral(QUENDORAK_LSP_BIN), arguments);
        m_process.waitForStarted();
        // With QUENDORAK_LSP_RECORD=DIR, what each test sends is kept in DIR
        // as a session for the fuzzer (fuzz/corpus-lsp), after a first byte
        // that it reads as the size of its reads.
        const QString record = qEnvironmentVariable("QUENDORAK_LSP_RECORD");
        if (!record.isEmpty()) {
            QString name = QString::fromLatin1(QTest::currentTestFunction());
            // The data tag keeps the rows of a data-driven test apart; without it each row would
            // overwrite the session of the one before.
            if (QTest::currentDataTag())
                name += QLatin1Char('-') + QString::fromLatin1(QTest::currentDataTag());
            m_record.setFileName(record + QLatin1Char('/') + name + QStringLiteral(".lsp"));
            if (m_record.open(QIODevice::WriteOnly | QIODevice::Truncate))
                m_record.write("\x05");
        }
    }
    // Kills the server at once, with no shutdown exchange. A test that wants an orderly end or the
    // standard error calls finish() first.
    ~LspClient()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    QProcess &process() { return m_process; }

    // The session record gets the same bytes as the server, headers included, so frames that a
    // test breaks on purpose are kept as they were sent.
    void sendRaw(const QByteArray &bytes)
    {
        m_process.write(bytes);
        if (m_record.isOpen())
            m_record.write(bytes);
    }
    void send(const QJsonObject &message)
    {
        QJsonObject m = message;
        m.insert(QStringLiteral("jsonrpc"), QStringLiteral("2.0"));
        // toJson gives UTF-8, so body.size() is the byte count that the header needs; a character
        // such as é counts as 2.
        const QByteArray body = QJsonDocument(m).toJson(QJsonDocument::Compact);
        sendRaw("Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    }
    void notify(const QString &method, const QJsonObject &params)
    {
        send({{QStringLiteral("method"), method}, {QStringLiteral("params"), params}});
    }
    // Sends a request and returns its response (the whole message).
    QJsonObject request(const QString &method, const QJsonValue &params, int timeout = 30000)
    {
        const int id = ++m_lastId;
        send({{QStringLiteral("id"), id}, {QStringLiteral("method"), method}, {QStringLiteral("params"), params}});
        // Messages without a numeric id, such as notifications, read as -1 here and cannot match,
        // because the ids sent start at 1.
        return waitFor([id](const QJsonObject &m) { return m.value(QLatin1String("id")).toInt(-1) == id; }, timeout);
    }
    // The next message that `wanted` accepts; the ones before it are dropped.
    QJsonObject waitFor(const std::function<bool(const QJsonObject &)> &wanted, int timeout = 30000)
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            while (const auto m = takeMessage())
                if (wanted(*m))
                    return *m;
            const qint64 left = timeout - timer.elapsed();
            // waitForReadyRead fails on a timeout and also when the server ends, so a crash does
            // not cost the full wait.
            if (left <= 0 || !m_process.waitForReadyRead(int(left))) {
                // The server's last output may have come in during the failed wait, so the buffer
                // is emptied once more before giving up.
                while (const auto m = takeMessage())
                    if (wanted(*m))
                        return *m;
                return {};
            }
        }
    }
    // Returns the params of the next diagnostics published for `uri`, or an empty object on a
    // timeout. As each message is used up, a second call waits for a newer publication.
    QJsonObject diagnosticsFor(const QString &uri)
    {
        return waitFor([uri](const QJsonObject &m) {
            return m.value(QLatin1String("method")).toString() == QLatin1String("textDocument/publishDiagnostics")
                && m.value(QLatin1String("params")).toObject().value(QLatin1String("uri")).toString() == uri;
        }).value(QLatin1String("params")).toObject();
    }
    // request() waits for the response, so the initialized notification is sent after the server
    // has answered, as the protocol requires.
    void initialize()
    {
        request(QStringLiteral("initialize"), QJsonObject {{QStringLiteral("capabilities"), QJsonObject()}});
        notify(QStringLiteral("initialized"), QJsonObject());
    }
    // The version sent is 1, so a test that changes the document afterwards has to number its
    // changes from 2.
    void open(const QString &uri, const QString &text)
    {
        notify(QStringLiteral("textDocument/didOpen"),
               {{QStringLiteral("textDocument"), QJsonObject {{QStringLiteral("uri"), uri}, {QStringLiteral("languageId"), QStringLiteral("quendorak")},
                                                              {QStringLiteral("version"), 1}, {QStringLiteral("text"), text}}}});
    }

    // Shuts the server down and returns all it wrote on standard error.
    QString finish()
    {
        // The default QJsonValue is null, so params is sent as null. The response is awaited
        // before exit is sent.
        request(QStringLiteral("shutdown"), QJsonValue());
        notify(QStringLiteral("exit"), QJsonObject());
        // Standard error is read after the wait so that what the server writes while ending is
        // included.
        m_process.waitForFinished(10000);
        return QString::fromLocal8Bit(m_process.readAllStandardError());
    }

private:
    // An empty optional means that no complete message is there yet. It is kept apart from an
    // empty object, which is what a body that is not a JSON object becomes.
    std::optional<QJsonObject> takeMessage()
    {
        m_buffer += m_process.readAllStandardOutput();
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return std::nullopt;
        const qsizetype field = m_buffer.indexOf("Content-Length: ");
        // The 16 skips "Content-Length: ": for a header of 19 characters, "Content-Length: 128",
        // the 3 digits from 16 are read, and the body starts at 19 + 4 = 23.
        const qsizetype length = m_buffer.mid(field + 16, end - field - 16).toLongLong();
        if (m_buffer.size() < end + 4 + length)
            return std::nullopt;
        const QJsonObject m = QJsonDocument::fromJson(m_buffer.mid(end + 4, length)).object();
        m_buffer.remove(0, end + 4 + length);
        return m;
    }

    QProcess m_process;
    QFile m_record;
    QByteArray m_buffer;
    int m_lastId = 0;
};

// What the language server tests share: a document, positions, answers.
namespace lsptest {

inline const QString uri = QStringLiteral("file:///tmp/prog.txt");

inline QJsonObject at(int line, int character)
{
    return {{QStringLiteral("line"), line}, {QStringLiteral("character"), character}};
}

// A range within one line; `to` is the position after the last character.
inline QJsonObject range(int line, int from, int to)
{
    return {{QStringLiteral("start"), at(line, from)}, {QStringLiteral("end"), at(line, to)}};
}

inline QJsonObject documentAt(int line, int character)
{
    return {{QStringLiteral("textDocument"), QJsonObject {{QStringLiteral("uri"), uri}}}, {QStringLiteral("position"), at(line, character)}};
}

inline QJsonArray diagnosticsOf(const QJsonObject &params)
{
    return params.value(QLatin1String("diagnostics")).toArray();
}

// Gives 0 when the response has no error, so comparing with 0 checks for success.
inline int errorCode(const QJsonObject &response)
{
    return response.value(QLatin1String("error")).toObject().value(QLatin1String("code")).toInt();
}

// The misspelt word has 9 letters after 4 spaces on the second line, so its place is range(1, 4,
// 13).
inline const QString misspelt = QStringLiteral("GDebut\n    GAfficher(\"bonjour\");\nGFin\n");

} // namespace lsptest
