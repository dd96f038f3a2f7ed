// A client for the debug adapter's tests and benchmark: it starts
// quendorak-dap in a QProcess, sends requests and reads its responses,
// events and reverse requests.
#pragma once

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <deque>
#include <functional>

// Works without an event loop: the waiting methods block on the process and move whole messages
// from m_buffer to m_seen. Nothing is dropped from m_seen, so a test can still look up messages
// that a wait passed over.
class DapClient
{
public:
    explicit DapClient(const QString &program, const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        m_process.setProcessEnvironment(environment);
        m_process.start(program, QStringList());
        // If the program cannot be started, the process stays in NotRunning and later waits return
        // an empty object at once instead of using up their timeout.
        m_process.waitForStarted();
    }
    ~DapClient()
    {
        if (m_process.state() != QProcess::NotRunning) {
            // Closing the adapter's standard input tells it that no more requests will come and
            // gives it five seconds to end by itself before it is killed.
            m_process.closeWriteChannel();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished();
            }
        }
    }

    QProcess &process() { return m_process; }

    // The length is that of the body in bytes, not characters: the body {"a":1} is announced as 7.
    // The body is not checked, so a test can send malformed JSON in a valid frame.
    void sendRaw(const QByteArray &body)
    {
        m_process.write("Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    }
    int send(const QString &command, const QJsonObject &arguments = QJsonObject())
    {
        // The counter starts at 1 and is shared with answer(), so no two messages built by this
        // client have the same seq.
        const int seq = ++m_seq;
        QJsonObject m {{QStringLiteral("seq"), seq}, {QStringLiteral("type"), QStringLiteral("request")},
                       {QStringLiteral("command"), command}};
        if (!arguments.isEmpty())
            m.insert(QStringLiteral("arguments"), arguments);
        sendRaw(QJsonDocument(m).toJson(QJsonDocument::Compact));
        return seq;
    }
    // Answers a reverse request of the adapter's.
    void answer(const QJsonObject &request, bool success, const QJsonObject &body = QJsonObject())
    {
        sendRaw(QJsonDocument(QJsonObject {{QStringLiteral("seq"), ++m_seq}, {QStringLiteral("type"), QStringLiteral("response")},
                                           {QStringLiteral("request_seq"), request.value(QLatin1String("seq"))},
                                           {QStringLiteral("command"), request.value(QLatin1String("command"))},
                                           {QStringLiteral("success"), success}, {QStringLiteral("body"), body}})
                    .toJson(QJsonDocument::Compact));
    }
    // The response to a request (the whole message; empty on a timeout).
    QJsonObject request(const QString &command, const QJsonObject &arguments = QJsonObject(), int timeout = 60000)
    {
        const int seq = send(command, arguments);
        return waitFor([seq](const QJsonObject &m) {
            return m.value(QLatin1String("type")).toString() == QLatin1String("response")
                && m.value(QLatin1String("request_seq")).toInt() == seq;
        }, timeout);
    }
    // Looks only at messages not yet taken from the buffer. An event that an earlier wait passed
    // over is not found again here; look for it in seen().
    QJsonObject event(const QString &name, int timeout = 60000)
    {
        return waitFor([name](const QJsonObject &m) {
            return m.value(QLatin1String("type")).toString() == QLatin1String("event")
                && m.value(QLatin1String("event")).toString() == name;
        }, timeout);
    }
    // The next message that `wanted` accepts; the ones before it are kept
    // in seen(), in order.
    QJsonObject waitFor(const std::function<bool(const QJsonObject &)> &wanted, int timeout = 60000)
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            // Buffered messages are tried before the clock and the process state are checked, so
            // output that came just before the adapter ended is still examined.
            while (take()) {
                const QJsonObject m = m_seen.back();
                if (wanted(m))
                    return m;
            }
            const qint64 left = timeout - timer.elapsed();
            if (left <= 0 || m_process.state() == QProcess::NotRunning)
                return {};
            // Waits in steps of at most 100 ms and ignores the result, as the loop checks the time
            // and the process state itself.
            m_process.waitForReadyRead(int(std::min<qint64>(left, 100)));
        }
    }
    const std::deque<QJsonObject> &seen() const { return m_seen; }
    // What the output events said, in one text.
    QString output(const QString &category) const
    {
        QString text;
        for (const QJsonObject &m : m_seen)
            if (m.value(QLatin1String("event")).toString() == QLatin1String("output")
                && m.value(QLatin1String("body")).toObject().value(QLatin1String("category")).toString() == category)
                text += m.value(QLatin1String("body")).toObject().value(QLatin1String("output")).toString();
        return text;
    }
    static QJsonObject body(const QJsonObject &m) { return m.value(QLatin1String("body")).toObject(); }

private:
    // Moves one complete message from the buffer to m_seen. False means that the header or the
    // body has not fully arrived; the bytes then stay for the next call.
    bool take()
    {
        m_buffer += m_process.readAllStandardOutput();
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        const qsizetype field = m_buffer.indexOf("Content-Length: ");
        // 16 is the length of "Content-Length: ". With the header "Content-Length: 42" at the
        // start of the buffer, `field` is 0 and `end` is 18, so the 2 characters from 16 are read.
        // The whole message then needs 18 + 4 + 42 = 64 bytes.
        const qsizetype length = m_buffer.mid(field + 16, end - field - 16).toLongLong();
        if (m_buffer.size() < end + 4 + length)
            return false;
        m_seen.push_back(QJsonDocument::fromJson(m_buffer.mid(end + 4, length)).object());
        // Removes just this message; bytes of the next one, if they came in the same read, stay at
        // the front.
        m_buffer.remove(0, end + 4 + length);
        return true;
    }

    QProcess m_process;
    QByteArray m_buffer;
    std::deque<QJsonObject> m_seen;
    int m_seq = 0;
};
