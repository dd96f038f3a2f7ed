/*
 * Turns the client's JSON messages into calls of the Session's handlers and sends back responses
 * and events. A body goes through receive() to dispatch(), which finds the handler by command; the
 * handler's result goes out through respond(), a Refused through refuse(). Events raised while a
 * handler runs wait in m_events, except output, and are flushed once the response is written.
 * Whatever goes out passes through write(), which numbers it and hands it to the sink.
 */
#include "session.h"

#include <QHash>
#include <QJsonDocument>

namespace dap {

Session::Session(Sink sink, const QString &selfProgram, std::unique_ptr<Engine> engine, QObject *parent)
    : QObject(parent), m_sink(std::move(sink)), m_self(selfProgram), m_engine(std::move(engine))
{
}

Session::~Session()
{
    // Ending the program may still raise events; with an empty sink in place first, they go
    // nowhere instead of reaching a receiver that may be half torn down.
    m_sink = [](const QJsonObject &) {};
    endProgram();
}

void Session::receive(const QByteArray &body)
{
    QJsonParseError error {};
    const QJsonDocument json = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        // No seq could be read from such a body, so the error answers request 0 with an empty
        // command.
        refuse(0, QString(), Text::tr("the message is not valid JSON: %1 at byte %2").arg(error.errorString()).arg(error.offset));
        return;
    }
    if (!json.isObject()) {
        refuse(0, QString(), Text::tr("the message is not a JSON object"));
        return;
    }
    dispatch(json.object());
}

void Session::dispatch(const QJsonObject &message)
{
    const QString type = message.value(QLatin1String("type")).toString();
    const int seq = message.value(QLatin1String("seq")).toInt();
    // A missing request_seq reads as 0, which is also the value of m_terminalRequest when no
    // request is out; without the test against 0, a stray response would pass for the terminal's
    // answer.
    if (type == QLatin1String("response")) {
        // The answer to a request of ours.
        if (m_terminalRequest != 0 && message.value(QLatin1String("request_seq")).toInt() == m_terminalRequest)
            terminalAnswered(message);
        return;
    }
    const QString command = message.value(QLatin1String("command")).toString();
    if (type != QLatin1String("request") || command.isEmpty()) {
        refuse(seq, command, Text::tr("a message needs \"type\": \"request\" and a \"command\""));
        return;
    }
    static const QHash<QString, Handler> handlers = {
        {QStringLiteral("initialize"), &Session::initialize},
        {QStringLiteral("launch"), &Session::launch},
        {QStringLiteral("setBreakpoints"), &Session::setBreakpoints},
        {QStringLiteral("setExceptionBreakpoints"), &Session::setExceptionBreakpoints},
        {QStringLiteral("configurationDone"), &Session::configurationDone},
        {QStringLiteral("threads"), &Session::threads},
        {QStringLiteral("stackTrace"), &Session::stackTrace},
        {QStringLiteral("scopes"), &Session::scopes},
        {QStringLiteral("variables"), &Session::variables},
        {QStringLiteral("next"), &Session::next},
        {QStringLiteral("stepIn"), &Session::stepIn},
        {QStringLiteral("stepOut"), &Session::stepOut},
        {QStringLiteral("continue"), &Session::continueRequest},
        {QStringLiteral("pause"), &Session::pause},
        {QStringLiteral("evaluate"), &Session::evaluate},
        {QStringLiteral("disconnect"), &Session::disconnect},
        {QStringLiteral("terminate"), &Session::terminate},
    };
    const auto handler = handlers.constFind(command);
    if (handler == handlers.cend()) {
        refuse(seq, command, Text::tr("unknown request '%1'").arg(command));
        return;
    }
    const QJsonValue arguments = message.value(QLatin1String("arguments"));
    // Absent arguments are accepted and reach the handler as an empty object; an explicit null is
    // neither undefined nor an object, so it is refused.
    if (!arguments.isUndefined() && !arguments.isObject()) {
        refuse(seq, command, Text::tr("the arguments of '%1' are not an object").arg(command));
        return;
    }
    m_lastRequest = seq;
    m_handling = true;
    try {
        // A handler that returns no value gets no response here; one that returns an empty object
        // gets a response without a body.
        const std::optional<QJsonObject> body = (this->*(*handler))(arguments.toObject());
        if (body)
            respond(seq, command, *body);
    } catch (const Refused &refused) {
        refuse(seq, command, refused.why);
    }
    // Cleared before the flush, so that an event raised from here on is written directly and not
    // queued behind a response already sent.
    m_handling = false;
    flushEvents();
    if (command == QLatin1String("disconnect")) {
        // Set before the signal, so that a slot asking ended() gets true. This happens even when
        // the disconnect was refused.
        m_ended = true;
        Q_EMIT finished();
    }
}

void Session::respond(int requestSeq, const QString &command, const QJsonObject &body)
{
    QJsonObject m {{QStringLiteral("type"), QStringLiteral("response")}, {QStringLiteral("request_seq"), requestSeq},
                   {QStringLiteral("success"), true}, {QStringLiteral("command"), command}};
    if (!body.isEmpty())
        m.insert(QStringLiteral("body"), body);
    write(m);
}

void Session::refuse(int requestSeq, const QString &command, const QString &why)
{
    // The error as a message the client shows as it is.
    const QJsonObject error {{QStringLiteral("id"), 1}, {QStringLiteral("format"), why}, {QStringLiteral("showUser"), true}};
    write({{QStringLiteral("type"), QStringLiteral("response")}, {QStringLiteral("request_seq"), requestSeq},
           {QStringLiteral("success"), false}, {QStringLiteral("command"), command}, {QStringLiteral("message"), why},
           {QStringLiteral("body"), QJsonObject {{QStringLiteral("error"), error}}}});
}

void Session::sendEvent(const QString &name, const QJsonObject &body)
{
    QJsonObject m {{QStringLiteral("type"), QStringLiteral("event")}, {QStringLiteral("event"), name}};
    if (!body.isEmpty())
        m.insert(QStringLiteral("body"), body);
    // A stop or an end follows the response to the request that caused it;
    // output goes out as it comes.
    if (m_handling && name != QLatin1String("output"))
        m_events.push_back(m);
    else
        write(m);
}

void Session::flushEvents()
{
    // The list is emptied before the first write, so the loop walks its own copy whatever the sink
    // sets off.
    std::vector<QJsonObject> events;
    events.swap(m_events);
    for (QJsonObject &e : events)
        write(e);
}

void Session::write(QJsonObject message)
{
    // Numbers are given on writing, not on queueing: if m_seq is 5 when a handler raises a stop,
    // the response takes 5 and the stop 6.
    message.insert(QStringLiteral("seq"), m_seq++);
    m_sink(message);
}

void Session::output(const QString &text, const QString &category)
{
    if (!text.isEmpty())
        sendEvent(QStringLiteral("output"), {{QStringLiteral("category"), category}, {QStringLiteral("output"), text}});
}

} // namespace dap
