#include "program.h"
#include "runtext.h"
#include "crashline.h"

#include <QCoreApplication>
#include <QProcess>

#include <csignal>
#include <cstring>

namespace quendorak::run {

namespace {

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

Outcome runProgram(const QString &executable, const QStringList &arguments, int timeoutSeconds, const QString &crashReport)
{
    Outcome outcome;
    QProcess process;
    if (!crashReport.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(crashReportVariable(), crashReport);
        process.setProcessEnvironment(environment);
    }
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
    case SIGSEGV: return RunText::tr("segmentation fault");
    case SIGABRT: return RunText::tr("aborted");
    case SIGFPE: return RunText::tr("arithmetic error, such as a division by zero");
    case SIGILL: return RunText::tr("illegal instruction");
    case SIGBUS: return RunText::tr("bus error");
    case SIGKILL: return RunText::tr("killed");
    case SIGTERM: return RunText::tr("terminated");
    case SIGINT: return RunText::tr("interrupted");
    case SIGQUIT: return RunText::tr("quit");
    case SIGPIPE: return RunText::tr("broken pipe");
    case SIGHUP: return RunText::tr("hang-up");
#endif
    default: return RunText::tr("unknown signal");
    }
}

QString describeEnd(const Outcome &outcome, const QString &source, int timeoutSeconds)
{
    switch (outcome.kind) {
    case Outcome::Exited:
        return QString();
    case Outcome::Crashed:
#ifdef Q_OS_WIN
        return RunText::tr("%1: the program stopped with exception 0x%2").arg(source).arg(uint(outcome.code), 8, 16, QLatin1Char('0'));
#else
        if (outcome.line > 0)
            return RunText::tr("%1:%2: the program stopped on signal %3 (%4)").arg(source).arg(outcome.line).arg(outcome.code).arg(signalName(outcome.code));
        return RunText::tr("%1: the program stopped on signal %2 (%3)").arg(source).arg(outcome.code).arg(signalName(outcome.code));
#endif
    case Outcome::TimedOut:
        return RunText::tr("%1: the program ran longer than %2 s (--timeout) and was stopped").arg(source).arg(timeoutSeconds);
    case Outcome::NotStarted:
        return RunText::tr("%1: the program could not be started: %2").arg(source, outcome.detail);
    }
    return QString();
}

} // namespace quendorak::run
