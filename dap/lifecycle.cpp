// The session's start and end: capabilities, the program started once the
// client has set its breakpoints, and everything stopped on disconnect.
#include "session.h"

#include <unistd.h>

namespace dap {

std::optional<QJsonObject> Session::initialize(const QJsonObject &arguments)
{
    m_linesStartAt1 = arguments.value(QLatin1String("linesStartAt1")).toBool(true);
    m_clientTerminal = arguments.value(QLatin1String("supportsRunInTerminalRequest")).toBool(false);
    return QJsonObject {
        {QStringLiteral("supportsConfigurationDoneRequest"), true},
        {QStringLiteral("supportsTerminateRequest"), true},
        {QStringLiteral("supportsEvaluateForHovers"), true},
        {QStringLiteral("supportTerminateDebuggee"), true},
    };
}

std::optional<QJsonObject> Session::configurationDone(const QJsonObject &)
{
    if (!m_debugger)
        throw Refused {Text::tr("no program: launch one first")};
    if (m_configured)
        return QJsonObject();
    m_configured = true;
    m_started = true;
    m_suspended = false;
    m_debugger->request(m_stopOnEntry ? quendorak::run::Debugger::RunToEntry : quendorak::run::Debugger::Run);
    return QJsonObject();
}

std::optional<QJsonObject> Session::disconnect(const QJsonObject &)
{
    endProgram();
    return QJsonObject();
}

std::optional<QJsonObject> Session::terminate(const QJsonObject &)
{
    const bool running = m_debugger && !m_exited;
    endProgram();
    if (running) {
        m_exited = true;
        sendEvent(QStringLiteral("terminated"));
    }
    return QJsonObject();
}

// In the debug console: a variable's value, or else a line of input for
// the program when it reads from the console.
std::optional<QJsonObject> Session::evaluate(const QJsonObject &arguments)
{
    const QString expression = arguments.value(QLatin1String("expression")).toString();
    if (m_suspended) {
        const qint64 frame = qint64(arguments.value(QLatin1String("frameId")).toInt(1)) - 1;
        if (frame >= 0 && frame < m_stop.frames.size())
            for (const quendorak::run::Variable &v : m_stop.frames.at(frame).variables)
                if (v.name == expression.trimmed())
                    return QJsonObject {{QStringLiteral("result"), v.value}, {QStringLiteral("type"), v.type},
                                        {QStringLiteral("variablesReference"), v.elements.isEmpty() ? 0 : reference(&v.elements)}};
    }
    if (arguments.value(QLatin1String("context")).toString() == QLatin1String("repl") && m_pty && !m_exited) {
        QByteArray line = expression.toUtf8() + '\n';
        m_pty->writeSome(line);
        return QJsonObject {{QStringLiteral("result"), QString()}, {QStringLiteral("variablesReference"), 0}};
    }
    throw Refused {Text::tr("'%1' is not a variable here").arg(expression)};
}

void Session::endProgram()
{
    // A launch still waiting for the client's terminal is over too: its
    // program is not started later.
    if (m_pendingLaunch)
        refuse(*std::exchange(m_pendingLaunch, std::nullopt), QStringLiteral("launch"),
               Text::tr("the session was ended before the program started"));
    m_outputNotifier.reset();
    m_terminalNotifier.reset();
    if (m_debugger) {
        m_debugger->disconnect(this);
        m_debugger->stop();
        m_debugger = nullptr;
    }
    // The terminal holder ends when its pipe closes.
    for (int *fd : {&m_terminalFifo, &m_holdFifo})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    if (m_pty)
        readProgramOutput();
    m_pty.reset();
    m_suspended = false;
}

} // namespace dap
