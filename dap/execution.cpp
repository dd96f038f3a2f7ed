// Running the program: next, step in, step out, continue and pause, each
// answered at once and followed by a stopped event, or exited and
// terminated when the program ends.
#include "session.h"

#include "program.h"

namespace dap {

using quendorak::run::Debugger;
using quendorak::run::Stop;

// Steps and continue pass through resume, which demands a stopped program, drops what the last
// stop handed out and gives the command to the debugger; the reply does not wait for the outcome.
// That comes later to stopped, which either keeps the stop for inspection and reports it, or goes
// to programEnded. They share m_suspended, true only between a reported stop and the next command
// or the end.
std::optional<QJsonObject> Session::next(const QJsonObject &)
{
    resume(Debugger::Next);
    return QJsonObject();
}

std::optional<QJsonObject> Session::stepIn(const QJsonObject &)
{
    resume(Debugger::StepIn);
    return QJsonObject();
}

std::optional<QJsonObject> Session::stepOut(const QJsonObject &)
{
    resume(Debugger::StepOut);
    return QJsonObject();
}

std::optional<QJsonObject> Session::continueRequest(const QJsonObject &)
{
    resume(Debugger::Continue);
    return QJsonObject {{QStringLiteral("allThreadsContinued"), true}};
}

std::optional<QJsonObject> Session::pause(const QJsonObject &)
{
    if (!m_debugger || m_exited)
        throw Refused {Text::tr("the program is not running")};
    // A program already stopped is not asked again: the request succeeds with no effect.
    if (!m_suspended)
        m_debugger->pause();
    return QJsonObject();
}

void Session::resume(Debugger::Command command)
{
    // m_debugger is set during launch but m_started only by configurationDone, so a step between
    // the two is refused here.
    if (!m_debugger || !m_started || m_exited)
        throw Refused {Text::tr("the program is not running")};
    if (!m_suspended)
        throw Refused {Text::tr("the program is already running; pause it first")};
    m_suspended = false;
    // These pointers lead into the frames of m_stop, which describe the program only while it
    // stands still.
    m_references.clear();
    m_debugger->request(command);
}

void Session::stopped(const Stop &stop)
{
    readProgramOutput(); // what the step printed comes before its stop
    switch (stop.reason) {
    case Stop::Exited:
        programEnded(stop.exitCode);
        return;
    case Stop::Lost:
        output(stop.detail + QLatin1Char('\n'), QStringLiteral("stderr"));
        programEnded(-1);
        return;
    case Stop::Crashed:
        if (stop.frames.isEmpty()) {
            output(Text::tr("%1: the program stopped on signal %2 (%3)\n")
                       .arg(m_sourceName).arg(stop.exitCode).arg(quendorak::run::signalName(stop.exitCode)),
                   QStringLiteral("stderr"));
            // With no frame there is no line to show, so the crash counts as the end. The code
            // follows the shell's convention: signal 11 gives 139.
            programEnded(128 + stop.exitCode);
            return;
        }
        break;
    default:
        break;
    }
    m_stop = stop;
    m_suspended = true;
    // The assignment above replaced the frames that older references point into; they must go
    // before the client asks again.
    m_references.clear();
    QString reason = QStringLiteral("step");
    QJsonObject body {{QStringLiteral("threadId"), 1}, {QStringLiteral("allThreadsStopped"), true}};
    if (stop.reason == Stop::Breakpoint) {
        reason = QStringLiteral("breakpoint");
    } else if (stop.reason == Stop::Paused) {
        reason = QStringLiteral("pause");
    } else if (stop.reason == Stop::Crashed) {
        reason = QStringLiteral("exception");
        const QString what = Text::tr("the program stopped on signal %1 (%2)").arg(stop.exitCode).arg(quendorak::run::signalName(stop.exitCode));
        body.insert(QStringLiteral("description"), what);
        body.insert(QStringLiteral("text"), what);
    } else if (m_stopOnEntry && !m_enteredOnce) {
        reason = QStringLiteral("entry");
    }
    // Set at every reported stop, so if a breakpoint comes first, a later step is not called an
    // entry.
    m_enteredOnce = true;
    body.insert(QStringLiteral("reason"), reason);
    sendEvent(QStringLiteral("stopped"), body);
}

void Session::programEnded(int exitCode)
{
    // terminate sets m_exited as well, so an end is announced once.
    if (m_exited)
        return;
    m_exited = true;
    m_suspended = false;
    m_references.clear();
    sendEvent(QStringLiteral("exited"), {{QStringLiteral("exitCode"), exitCode}});
    sendEvent(QStringLiteral("terminated"));
}

} // namespace dap
