/*
 * Serves one pupil's page over its WebSocket: holds the text, saves it, answers edits with
 * previews and runs the program. A text message passes through received(), which counts and parses
 * it, to handle(), which chooses by "type". An edit replaces the text, marks it dirty and restarts
 * the autosave timer. A run saves, asks the shared queue for a place and makes a ProgramRun once
 * it is granted; the place goes back when the run ends, on a stop without a program, or in the
 * destructor.
 */
#include "pupilconnection.h"
#include "languages.h"
#include "languageanswers.h"
#include "preview.h"
#include "programrun.h"
#include "servetext.h"
#include "store.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QWebSocket>

namespace quendorak::serve {

namespace {

constexpr int messagesPerSecond = 100;
constexpr int autosaveDelay = 1000;

// A missing value, one that is not a whole number, zero and a negative all give the fallback:
// columns -5 becomes 80.
int dimension(const QJsonObject &message, const char *key, int fallback)
{
    const int value = message.value(QLatin1String(key)).toInt(fallback);
    return value > 0 ? value : fallback;
}

} // namespace

// Members are initialised in declaration order: socket comes before language, whose initialiser
// reads the request through the member because socket_ has been moved from by then.
PupilConnection::PupilConnection(std::unique_ptr<QWebSocket> socket_, QString pupil_, Store &store_, RunQueue &queue_,
                                 RateLimit &runs_, QString bubblewrap_, QObject *parent)
    : QObject(parent), socket(std::move(socket_)), pupil(std::move(pupil_)), store(store_), queue(queue_), runs(runs_),
      bubblewrap(std::move(bubblewrap_)), language(translator(languageOf(socket->request())))
{
    const LanguageScope scope(language);
    // The unique_ptr is the only owner; a parent left in place would delete the socket a second
    // time.
    socket->setParent(nullptr);
    socket->setMaxAllowedIncomingMessageSize(largestMessage);
    socket->setMaxAllowedIncomingFrameSize(largestMessage);
    autosave.setSingleShot(true);
    autosave.setInterval(autosaveDelay);
    connect(&autosave, &QTimer::timeout, this, [this] {
        // The scope in the constructor is gone when the timer fires, so the messages save() may
        // send need one here.
        const LanguageScope scope(language);
        save();
    });
    connect(socket.get(), &QWebSocket::textMessageReceived, this, &PupilConnection::received);
    connect(socket.get(), &QWebSocket::binaryMessageReceived, this, [this] { error(ServeText::tr("unexpected binary message")); });
    connect(socket.get(), &QWebSocket::disconnected, this, [this] {
        save();
        emit closed();
    });
    second.start();
    lastMessage.start();
    text = store.program(pupil);
    send({{QStringLiteral("type"), QStringLiteral("hello")}, {QStringLiteral("name"), store.pupilName(pupil)},
          {QStringLiteral("text"), text}});
    send(preview(text, language));
}

PupilConnection::~PupilConnection()
{
    save();
    // The queue keeps running owners as plain pointers, so without this the place would stay taken
    // after the connection is gone.
    queue.release(this);
    // Deleted here rather than left to QObject's destructor, which deletes children only after the
    // members of this class are gone. It waits for a build still under way.
    delete program;
}

void PupilConnection::save()
{
    if (!dirty)
        return;
    QString why;
    // On failure dirty stays set, so the timer's next try, or the save on closing, still writes
    // the text.
    if (store.saveProgram(pupil, text, &why)) {
        dirty = false;
        send({{QStringLiteral("type"), QStringLiteral("saved")}});
    } else {
        error(ServeText::tr("your program could not be saved: %1").arg(why));
        autosave.start(); // tried again
    }
}

void PupilConnection::send(const QJsonObject &message)
{
    // save() also runs after a disconnect and from the destructor, when there may be no open
    // socket; the message is then dropped.
    if (socket->isValid())
        socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void PupilConnection::error(const QString &text)
{
    send({{QStringLiteral("type"), QStringLiteral("error")}, {QStringLiteral("message"), text}});
}

void PupilConnection::endSession()
{
    const LanguageScope scope(language);
    save();
    socket->close(QWebSocketProtocol::CloseCode(sessionEndedCode), ServeText::tr("your session is over: enter your name again"));
}

void PupilConnection::received(const QString &message)
{
    const LanguageScope scope(language);
    // Counted before the limit below, so refused messages also keep the session from being idle.
    lastMessage.restart();
    if (second.elapsed() >= 1000) {
        second.restart();
        messagesThisSecond = 0;
    }
    if (++messagesThisSecond > messagesPerSecond) {
        // Only message 101 of a window is answered with the error; from 102 on they are dropped in
        // silence until a message comes at least 1000 ms after the window began.
        if (messagesThisSecond == messagesPerSecond + 1)
            error(ServeText::tr("too many messages: wait a moment"));
        return;
    }
    QJsonParseError parsed;
    const QJsonDocument document = QJsonDocument::fromJson(message.toUtf8(), &parsed);
    if (parsed.error != QJsonParseError::NoError || !document.isObject()) {
        error(ServeText::tr("a message must be a JSON object"));
        return;
    }
    handle(document.object());
}

void PupilConnection::handle(const QJsonObject &message)
{
    const QString type = message.value(QLatin1String("type")).toString();
    if (type == QLatin1String("edit")) {
        const QJsonValue value = message.value(QLatin1String("text"));
        if (!value.isString()) {
            error(ServeText::tr("an edit holds the whole text"));
            return;
        }
        edit(value.toString());
    } else if (type == QLatin1String("run")) {
        startRun(dimension(message, "columns", 80), dimension(message, "rows", 24));
    } else if (type == QLatin1String("input")) {
        if (program)
            program->write(message.value(QLatin1String("data")).toString().toUtf8());
    } else if (type == QLatin1String("resize")) {
        if (program)
            program->resize(dimension(message, "columns", 80), dimension(message, "rows", 24));
    } else if (type == QLatin1String("hover") || type == QLatin1String("complete")) {
        send(languageAnswer(text, message, language));
    } else if (type == QLatin1String("stop")) {
        if (program) {
            program->stop(); // its slot is given back when it has ended
        } else {
            // Without a program the pupil may still be waiting: this leaves the queue, and since
            // no ProgramRun exists to report an end, it is sent from here.
            queue.release(this);
            send({{QStringLiteral("type"), QStringLiteral("ended")}, {QStringLiteral("how"), QStringLiteral("stopped")}});
        }
    } else {
        error(ServeText::tr("unknown message type '%1'").arg(type.left(40)));
    }
}

void PupilConnection::edit(const QString &newText)
{
    // Measured in UTF-8 bytes, not characters: "é" counts as two. A refused edit leaves the
    // earlier text in place, and that is what a run would then use.
    if (newText.toUtf8().size() > Store::largestProgram) {
        error(ServeText::tr("the program is larger than %1 KB and is not kept").arg(Store::largestProgram / 1024));
        return;
    }
    if (newText != text) {
        text = newText;
        dirty = true;
        // Each change restarts the timer: edits at 0, 400 and 900 ms give one save at 1900 ms.
        autosave.start();
    }
    send(preview(text, language));
}

void PupilConnection::startRun(int columns, int rows)
{
    if (program) {
        error(ServeText::tr("your program is already running"));
        return;
    }
    // Taken after the test above, so asking again during a run costs no token.
    if (!runs.take()) {
        error(ServeText::tr("too many runs: wait a few seconds"));
        return;
    }
    save();
    // The run may wait in the queue while the pupil goes on editing; it builds the text as it was
    // when asked for.
    const QString source = text;
    // While a run waits, program is still null, so a second run gets this far; ask() then drops
    // the first request and queues the new one last.
    queue.ask(
        this,
        [this, source, columns, rows] {
            program = new ProgramRun(bubblewrap, this);
            connect(program, &ProgramRun::built, this, [this](const BuildOutcome &b) {
                send({{QStringLiteral("type"), QStringLiteral("built")}, {QStringLiteral("ok"), b.ok},
                      {QStringLiteral("messages"), b.messages}, {QStringLiteral("error"), b.error}});
                if (b.ok)
                    send({{QStringLiteral("type"), QStringLiteral("started")}});
            });
            connect(program, &ProgramRun::output, this, [this](const QByteArray &bytes) {
                if (socket->isValid())
                    socket->sendBinaryMessage(bytes);
            });
            connect(program, &ProgramRun::ended, this, [this](const QString &how, int code, const QString &detail) {
                send({{QStringLiteral("type"), QStringLiteral("ended")}, {QStringLiteral("how"), how},
                      {QStringLiteral("code"), code}, {QStringLiteral("detail"), detail}});
                // Not a plain delete, because this runs inside a signal of that very object,
                // possibly within its start().
                program->deleteLater();
                program = nullptr;
                queue.release(this);
            });
            // Last statement on purpose: if the folder cannot be made, ended comes before start()
            // returns and program is already null.
            program->start(source, columns, rows);
        },
        [this](int position) {
            send({{QStringLiteral("type"), QStringLiteral("queued")}, {QStringLiteral("position"), position}});
        });
}

} // namespace quendorak::serve
