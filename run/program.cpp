#include "program.h"

#include <QCoreApplication>
#include <QProcess>

#include <csignal>
#include <cstring>

namespace quendorak::run {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("quendorak", text);
}

#ifndef Q_OS_WIN
extern "C" void ignoreWhileRunning(int) {}

// Interrupt and quit reach the whole foreground group, the program too; this
// process waits for it to end and cleans up instead of dying first. A caught
// signal is reset to its default in the program at exec.
class TerminalSignals
{
public:
    TerminalSignals()
    {
        struct sigaction action {};
        action.sa_handler = ignoreWhileRunning;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &m_interrupt);
        sigaction(SIGQUIT, &action, &m_quit);
    }
    ~TerminalSignals()
    {
        sigaction(SIGINT, &m_interrupt, nullptr);
        sigaction(SIGQUIT, &m_quit, nullptr);
    }
    TerminalSignals(const TerminalSignals &) = delete;
    TerminalSignals &operator=(const TerminalSignals &) = delete;

private:
    struct sigaction m_interrupt {}, m_quit {};
};
#endif

} // namespace

Outcome runProgram(const QString &executable, const QStringList &arguments, int timeoutSeconds)
{
    Outcome outcome;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
#ifndef Q_OS_WIN
    const TerminalSignals terminalSignals;
#endif
    process.start(executable, arguments);
    if (!process.waitForStarted(-1)) {
        outcome.detail = process.errorString();
        return outcome;
    }
    if (!process.waitForFinished(timeoutSeconds > 0 ? timeoutSeconds * 1000 : -1)) {
        process.kill();
        process.waitForFinished(-1);
        outcome.kind = Outcome::TimedOut;
        return outcome;
    }
    outcome.kind = process.exitStatus() == QProcess::NormalExit ? Outcome::Exited : Outcome::Crashed;
    outcome.code = process.exitCode();
    return outcome;
}

QString signalName(int signal)
{
    switch (signal) {
#ifndef Q_OS_WIN
    case SIGSEGV: return tr("segmentation fault");
    case SIGABRT: return tr("aborted");
    case SIGFPE: return tr("arithmetic error, such as a division by zero");
    case SIGILL: return tr("illegal instruction");
    case SIGBUS: return tr("bus error");
    case SIGKILL: return tr("killed");
    case SIGTERM: return tr("terminated");
    case SIGINT: return tr("interrupted");
    case SIGQUIT: return tr("quit");
    case SIGPIPE: return tr("broken pipe");
    case SIGHUP: return tr("hang-up");
#endif
    default: return tr("unknown signal");
    }
}

QString describeEnd(const Outcome &outcome, const QString &source, int timeoutSeconds)
{
    switch (outcome.kind) {
    case Outcome::Exited:
        return QString();
    case Outcome::Crashed:
#ifdef Q_OS_WIN
        return tr("%1: the program stopped with exception 0x%2").arg(source).arg(uint(outcome.code), 8, 16, QLatin1Char('0'));
#else
        return tr("%1: the program stopped on signal %2 (%3)").arg(source).arg(outcome.code).arg(signalName(outcome.code));
#endif
    case Outcome::TimedOut:
        return tr("%1: the program ran longer than %2 s (--timeout) and was stopped").arg(source).arg(timeoutSeconds);
    case Outcome::NotStarted:
        return tr("%1: the program could not be started: %2").arg(source, outcome.detail);
    }
    return QString();
}

} // namespace quendorak::run
