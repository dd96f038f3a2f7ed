#include "child.h"
#include "spawn.h"

#ifdef Q_OS_WIN

#include <QProcess>

namespace quendorak::run {

GroupProcess::GroupProcess(QObject *parent) : QProcess(parent) {}
void GroupProcess::killGroup() { kill(); }
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
void GroupProcess::setupChildProcess() {}
#endif

ChildEnd runChild(const ChildRequest &request)
{
    ChildEnd end;
    QProcess process;
    switch (request.output) {
    case ChildRequest::Output::Inherit: process.setProcessChannelMode(QProcess::ForwardedChannels); break;
    case ChildRequest::Output::CaptureStdout: process.setProcessChannelMode(QProcess::ForwardedErrorChannel); break;
    case ChildRequest::Output::CaptureMerged: process.setProcessChannelMode(QProcess::MergedChannels); break;
    }
    if (!request.nullInput)
        process.setInputChannelMode(QProcess::ForwardedInputChannel);
    if (!request.workingDirectory.isEmpty())
        process.setWorkingDirectory(request.workingDirectory);
    if (!request.environment.isEmpty())
        process.setEnvironment(request.environment);
    process.start(request.program, request.arguments);
    if (!process.waitForStarted(-1)) {
        end.startMessage = process.errorString();
        return end;
    }
    if (request.nullInput)
        process.closeWriteChannel();
    if (!process.waitForFinished(request.timeoutSeconds > 0 ? request.timeoutSeconds * 1000 : -1)) {
        process.kill();
        process.waitForFinished(-1);
        end.kind = ChildEnd::TimedOut;
    } else {
        end.kind = process.exitStatus() == QProcess::NormalExit ? ChildEnd::Exited : ChildEnd::Signalled;
        end.code = process.exitCode();
    }
    end.output = process.readAllStandardOutput();
    return end;
}

} // namespace quendorak::run

#else

#include <QDir>
#include <QFile>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <vector>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <sys/wait.h>

namespace quendorak::run {

namespace {

using Clock = std::chrono::steady_clock;

// Blocks SIGTTOU while this process, maybe in the background, sets the
// terminal's foreground group or modes.
class TerminalControl
{
public:
    TerminalControl()
    {
        sigset_t ttou;
        sigemptyset(&ttou);
        sigaddset(&ttou, SIGTTOU);
        pthread_sigmask(SIG_BLOCK, &ttou, &m_old);
    }
    ~TerminalControl() { pthread_sigmask(SIG_SETMASK, &m_old, nullptr); }

private:
    sigset_t m_old;
};

// The child's terminal: this process's controlling one, when this process
// is in its foreground.
struct Terminal {
    int fd = -1;
    bool haveModes = false;
    struct termios modes {};

    void open()
    {
        fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0 && ::tcgetpgrp(fd) != ::getpgrp()) {
            ::close(fd);
            fd = -1;
        }
        haveModes = fd >= 0 && ::tcgetattr(fd, &modes) == 0;
    }
    // Back to this process's group; the modes too after a program that
    // could not restore them.
    void takeBack(bool restoreModes)
    {
        if (fd < 0)
            return;
        const TerminalControl control;
        ::tcsetpgrp(fd, ::getpgrp());
        if (restoreModes && haveModes)
            ::tcsetattr(fd, TCSADRAIN, &modes);
    }
    void close()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    ~Terminal() { close(); }
};

// Whether no other process is in this one's process group (Linux; elsewhere
// taken to be so).
bool aloneInGroup()
{
#ifdef Q_OS_LINUX
    const pid_t group = ::getpgrp(), self = ::getpid();
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        if (!number || pid == self)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields.at(2).toLongLong() == group) // state, parent, group
            return false;
    }
#endif
    return true;
}

// The child stopped itself from the terminal (Ctrl-Z, or reading it from
// the background): this process stops too, as the shell expects of the job
// it started, and both go on together when the shell continues it.
void stopAlong(pid_t group, int stopSignal, Terminal &terminal)
{
    if (stopSignal != SIGTSTP && stopSignal != SIGTTIN && stopSignal != SIGTTOU)
        return; // stopped by someone else, who will continue it
    struct termios childModes {};
    const bool haveChildModes = terminal.fd >= 0 && ::tcgetattr(terminal.fd, &childModes) == 0;
    terminal.takeBack(true);
    ::kill(::getpid(), SIGSTOP);
    if (terminal.fd >= 0 && ::tcgetpgrp(terminal.fd) == ::getpgrp()) {
        const TerminalControl control;
        if (haveChildModes)
            ::tcsetattr(terminal.fd, TCSADRAIN, &childModes);
        ::tcsetpgrp(terminal.fd, group);
    }
    ::kill(-group, SIGCONT);
}

// Kills what is left of a process group and waits, briefly, until none of
// it is left (its members that are this process's children are reaped).
void killGroup(pid_t group)
{
    ::kill(-group, SIGKILL);
    const auto until = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < until) {
        if (::waitpid(-group, nullptr, WNOHANG) > 0)
            continue;
        if (::kill(-group, 0) != 0 && errno == ESRCH)
            return;
        const struct timespec pause {0, 2000000};
        ::nanosleep(&pause, nullptr);
    }
}

} // namespace

GroupProcess::GroupProcess(QObject *parent) : QProcess(parent)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    setChildProcessModifier([] { ::setpgid(0, 0); });
#endif
}

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
void GroupProcess::setupChildProcess()
{
    ::setpgid(0, 0);
}
#endif

void GroupProcess::killGroup()
{
    const qint64 pid = processId();
    if (pid <= 0 || ::kill(-pid_t(pid), SIGKILL) != 0)
        kill(); // not yet a group of its own

}

ChildEnd runChild(const ChildRequest &request)
{
    ChildEnd end;
    // Everything the child needs is made before the fork: after it, only
    // calls that are safe in a copy of a threaded process.
    std::vector<QByteArray> words {QFile::encodeName(request.program)};
    for (const QString &argument : request.arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<QByteArray> variables;
    for (const QString &variable : request.environment)
        variables.push_back(variable.toLocal8Bit());
    const spawn::Arguments arguments(std::move(words), std::move(variables));
    const QByteArray directory = QFile::encodeName(request.workingDirectory);
    auto failed = [&](int error) {
        end.startError = error;
        end.startMessage = QString::fromLocal8Bit(std::strerror(error));
        return end;
    };

    spawn::ExecReport report;
    if (!report.open())
        return failed(errno);
    int output[2] = {-1, -1};
    const bool capture = request.output != ChildRequest::Output::Inherit;
    if (capture && (::pipe(output) != 0 || !detail::setCloseOnExec(output[0], true) || !detail::setCloseOnExec(output[1], false)))
        return failed(errno);
    const int nullInput = request.nullInput ? ::open("/dev/null", O_RDONLY | O_CLOEXEC) : -1;
    Terminal terminal;
    if (request.terminal)
        terminal.open();
    // Sharing the terminal with others of this process's group (a pipeline
    // into less, a script): the program stays in the group, as it was
    // started, so that the terminal stays theirs too.
    const bool ownGroup = terminal.fd < 0 || !::isatty(STDIN_FILENO) || aloneInGroup();
    if (!ownGroup)
        terminal.close();

    const spawn::Forked forked = spawn::forkExec(arguments, report, [&] {
        if (ownGroup)
            ::setpgid(0, 0);
        if (terminal.fd >= 0)
            ::tcsetpgrp(terminal.fd, ::getpid());
        detail::resetInChild();
        if (nullInput >= 0)
            ::dup2(nullInput, STDIN_FILENO);
        if (capture) {
            ::dup2(output[1], STDOUT_FILENO);
            if (request.output == ChildRequest::Output::CaptureMerged)
                ::dup2(output[1], STDERR_FILENO);
        }
        return directory.isEmpty() || ::chdir(directory.constData()) == 0;
    }, [&](pid_t pid) {
        if (!ownGroup)
            return;
        ::setpgid(pid, pid); // as the child does: whichever comes first
        if (terminal.fd >= 0)
            ::tcsetpgrp(terminal.fd, pid);
    });
    const pid_t pid = forked.pid;
    if (nullInput >= 0)
        ::close(nullInput);
    if (capture)
        ::close(output[1]);
    auto closeOutput = [&] {
        if (capture)
            ::close(output[0]);
    };
    if (pid < 0) {
        closeOutput();
        terminal.takeBack(false);
        return failed(forked.error);
    }
    if (const int execError = report.wait(pid)) {
        closeOutput();
        terminal.takeBack(false);
        return failed(execError);
    }

    const int wakeFd = detail::wakeDescriptor();
    const bool signalled = wakeFd >= 0; // SIGCHLD and the ending signals wake the poll
    const auto never = Clock::time_point::max();
    const auto deadline = request.timeoutSeconds > 0 ? Clock::now() + std::chrono::seconds(request.timeoutSeconds) : never;
    auto killAt = never;
    bool timedOut = false, outputOpen = capture;
    int interruptedBy = 0, status = 0;
    for (;;) {
        const pid_t waited = ::waitpid(pid, &status, WNOHANG | WUNTRACED);
        if (waited == pid && WIFSTOPPED(status)) {
            stopAlong(pid, WSTOPSIG(status), terminal);
            continue;
        }
        if (waited == pid || (waited < 0 && errno != EINTR))
            break;
        const auto now = Clock::now();
        if (!interruptedBy && Interruptions::received()) {
            // Passed on to the child, which may end as it likes, briefly.
            interruptedBy = Interruptions::received();
            ::kill(ownGroup ? -pid : pid, interruptedBy);
            killAt = now + std::chrono::seconds(2);
        }
        if (now >= killAt) {
            ::kill(ownGroup ? -pid : pid, SIGKILL);
            killAt = never;
        }
        if (!timedOut && now >= deadline) {
            ::kill(ownGroup ? -pid : pid, SIGKILL);
            timedOut = true;
        }
        auto until = std::min(timedOut ? never : deadline, killAt);
        int waitMs = -1;
        if (until != never)
            waitMs = int(std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count()) + 1;
        if (!signalled)
            waitMs = waitMs < 0 ? 20 : std::min(waitMs, 20); // no SIGCHLD to wake on: look again soon
        struct pollfd fds[2] = {{wakeFd, POLLIN, 0}, {outputOpen ? output[0] : -1, POLLIN, 0}};
        if (::poll(fds, 2, waitMs) > 0) {
            if (fds[0].revents & POLLIN) {
                QByteArray ignored;
                spawn::drain(wakeFd, ignored);
            }
            if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
                const int before = end.output.size();
                spawn::drain(output[0], end.output);
                outputOpen = end.output.size() > before || !(fds[1].revents & POLLHUP);
            }
        }
    }
    if (capture) {
        spawn::drain(output[0], end.output); // what is there; a left-over grandchild may hold the pipe
        ::close(output[0]);
    }
    terminal.takeBack(WIFSIGNALED(status) || timedOut || interruptedBy);
    if (ownGroup && (timedOut || interruptedBy))
        killGroup(pid);
    if (interruptedBy) {
        end.kind = ChildEnd::Interrupted;
        end.code = interruptedBy;
    } else if (timedOut) {
        end.kind = ChildEnd::TimedOut;
    } else if (WIFSIGNALED(status)) {
        end.kind = ChildEnd::Signalled;
        end.code = WTERMSIG(status);
    } else {
        end.kind = ChildEnd::Exited;
        end.code = WEXITSTATUS(status);
    }
    return end;
}

} // namespace quendorak::run

#endif
