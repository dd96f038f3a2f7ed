#include "terminalprogram.h"

#include <QProcessEnvironment>

#include <csignal>
#include <sys/wait.h>

namespace quendorak::run {

namespace {
// At most this much output per turn of the event loop, so that a program
// that prints without end leaves the window responsive.
constexpr qsizetype readLimit = 64 * 1024;
} // namespace

TerminalProgram::TerminalProgram(QObject *parent) : QObject(parent)
{
    // The end is seen by polling: a SIGCHLD handler of our own would compete
    // with QProcess's, and the master's end-of-file does not come while a
    // forked child keeps the terminal open.
    m_poll.setInterval(25);
    connect(&m_poll, &QTimer::timeout, this, &TerminalProgram::checkEnd);
}

TerminalProgram::~TerminalProgram()
{
    if (m_pid > 0) {
        ::kill(-pid_t(m_pid), SIGKILL);
        ::waitpid(pid_t(m_pid), nullptr, 0);
    }
}

bool TerminalProgram::start(const QString &executable, const QStringList &arguments, int rows, int columns, QString *error)
{
    if (m_pid > 0) {
        *error = tr("a program is already running");
        return false;
    }
    auto pty = std::make_unique<Pty>();
    if (!pty->open(false, error))
        return false;
    pty->setSize(rows, columns);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TERM"), QStringLiteral("xterm-256color"));
    environment.insert(QStringLiteral("COLUMNS"), QString::number(columns));
    environment.insert(QStringLiteral("LINES"), QString::number(rows));
    const pid_t pid = pty->startProgram(executable, arguments, environment.toStringList(), error);
    if (pid < 0)
        return false;
    m_pid = pid;
    m_pty = std::move(pty);
    m_pending.clear();
    m_readable = std::make_unique<QSocketNotifier>(m_pty->master(), QSocketNotifier::Read);
    connect(m_readable.get(), &QSocketNotifier::activated, this, &TerminalProgram::readOutput);
    m_writable = std::make_unique<QSocketNotifier>(m_pty->master(), QSocketNotifier::Write);
    m_writable->setEnabled(false);
    connect(m_writable.get(), &QSocketNotifier::activated, this, &TerminalProgram::flushInput);
    m_poll.start();
    return true;
}

void TerminalProgram::write(const QByteArray &bytes)
{
    if (m_pid <= 0)
        return;
    m_pending += bytes;
    flushInput();
}

void TerminalProgram::flushInput()
{
    if (!m_pty)
        return;
    m_pty->writeSome(m_pending);
    m_writable->setEnabled(!m_pending.isEmpty());
}

void TerminalProgram::setSize(int rows, int columns)
{
    if (m_pty)
        m_pty->setSize(rows, columns);
}

void TerminalProgram::stop()
{
    if (m_pid > 0)
        ::kill(-pid_t(m_pid), SIGKILL);
}

void TerminalProgram::readOutput()
{
    if (!m_pty)
        return;
    bool closed = false;
    const QByteArray bytes = m_pty->readAvailable(readLimit, &closed);
    if (!bytes.isEmpty())
        Q_EMIT output(bytes);
    if (closed)
        m_readable->setEnabled(false); // nothing more comes
}

void TerminalProgram::checkEnd()
{
    // Seen ended but not yet reaped, so that its group id cannot be reused
    // before what it left running in the group is killed too.
    siginfo_t info {};
    if (m_pid <= 0 || ::waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == 0)
        return;
    ::kill(-pid_t(m_pid), SIGKILL);
    int status = 0;
    ::waitpid(pid_t(m_pid), &status, 0);
    m_pid = -1;
    m_poll.stop();
    // What it wrote before it ended.
    const QByteArray rest = m_pty->readAvailable(16 * readLimit);
    if (!rest.isEmpty())
        Q_EMIT output(rest);
    m_readable.reset();
    m_writable.reset();
    m_pty.reset();
    Outcome outcome;
    if (WIFSIGNALED(status)) {
        outcome.kind = Outcome::Crashed;
        outcome.code = WTERMSIG(status);
    } else {
        outcome.kind = Outcome::Exited;
        outcome.code = WEXITSTATUS(status);
    }
    Q_EMIT finished(outcome);
}

} // namespace quendorak::run
