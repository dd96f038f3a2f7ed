/*
 * Forks a contained program onto a new terminal, passes on what it prints as signals, and ends it
 * at a limit or on request. After start() two sources drive it: the notifier reads output, and a
 * 50 ms timer looks for the program's end and the wall-clock limit. Both, like stop(), finish a
 * run through end(). The state they share is `pid`: positive while the program runs, negative once
 * it is reaped, zero after end().
 */
#include "ptyprocess.h"
#include "containment.h"
#include "runtext.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quendorak::run {

namespace {

winsize windowSize(int columns, int rows)
{
    // Sizes outside 10 to 500 columns and 2 to 300 rows are clamped: 5 columns become 10.
    winsize size{};
    size.ws_col = (unsigned short)qBound(10, columns, 500);
    size.ws_row = (unsigned short)qBound(2, rows, 300);
    return size;
}

} // namespace

PtyProcess::PtyProcess(QObject *parent)
    : QObject(parent)
{
    poll.setInterval(50);
    connect(&poll, &QTimer::timeout, this, &PtyProcess::check);
}

PtyProcess::~PtyProcess()
{
    // Kills and reaps a running program without emitting finished().
    if (pid > 0) {
        killAll();
        waitpid(pid, nullptr, 0);
    }
    if (master >= 0)
        close(master);
}

bool PtyProcess::start(const ContainedRun &run, int columns, int rows, int wallSeconds, QString *error)
{
    if (pid > 0) {
        *error = RunText::tr("the program is already running");
        return false;
    }
    // Done before the fork, because the child may make only async-signal-safe calls.
    PreparedChild prepared;
    if (!prepareChild(run, &prepared, error))
        return false;

    int slave = -1, status[2];
    winsize size = windowSize(columns, rows);
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0 || pipe2(status, O_CLOEXEC) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        if (master >= 0) {
            close(master);
            close(slave);
            master = -1;
        }
        return false;
    }
    fcntl(master, F_SETFD, FD_CLOEXEC);
    const pid_t child = fork();
    if (child == 0) {
        // Only async-signal-safe calls until exec.
        setsid();
        // TIOCSCTTY needs a session leader that has no terminal yet, which setsid() has just made.
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        if (slave > 2)
            close(slave);
        // execv returns only on failure, so the lines below run when the set-up or the exec
        // failed, with the reason in errno.
        if (containChild(prepared.folder.constData(), run.limits, prepared.processes, prepared.user))
            execv(prepared.argv[0], prepared.argv.data());
        const int e = errno;
        [[maybe_unused]] const ssize_t written = ::write(status[1], &e, sizeof e);
        _exit(127);
    }
    close(slave);
    // With the parent's copy open, the read below would never see the end of the pipe.
    close(status[1]);
    int startError = 0;
    // Waits for the exec: success closes the close-on-exec write end and read gives 0, while a
    // failure delivers the child's errno as a whole int.
    const bool failed = child < 0 || read(status[0], &startError, sizeof startError) == ssize_t(sizeof startError);
    close(status[0]);
    if (failed) {
        if (child > 0)
            waitpid(child, nullptr, 0);
        close(master);
        master = -1;
        *error = QString::fromLocal8Bit(std::strerror(child < 0 ? errno : startError));
        return false;
    }
    pid = child;
    sandboxed = !run.bubblewrap.isEmpty();
    printed = 0;
    outputLimit = run.limits.output;
    wallLimit = qint64(wallSeconds) * 1000;
    // Non-blocking from here on, so that readMaster() can loop until EAGAIN.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    notifier = new QSocketNotifier(master, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &PtyProcess::readMaster);
    clock.start();
    poll.start();
    return true;
}

void PtyProcess::write(const QByteArray &bytes)
{
    if (pid <= 0 || master < 0)
        return;
    // The terminal's own buffer holds what the program has not read yet;
    // past it, keys are dropped rather than blocking the server.
    [[maybe_unused]] const ssize_t written = ::write(master, bytes.constData(), size_t(bytes.size()));
}

void PtyProcess::resize(int columns, int rows)
{
    if (master < 0)
        return;
    const winsize size = windowSize(columns, rows);
    ioctl(master, TIOCSWINSZ, &size);
}

void PtyProcess::stop()
{
    if (pid > 0)
        end(Stopped, 0);
}

void PtyProcess::readMaster()
{
    char buffer[16384];
    for (;;) {
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n > 0) {
            printed += n;
            emit output(QByteArray(buffer, int(n)));
            // The chunk that crosses the limit has already been emitted, so the output can exceed
            // it by up to one buffer.
            if (printed > outputLimit && pid > 0) {
                end(OutputLimit, 0);
                return;
            }
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        // EIO: every copy of the terminal's other side is closed.
        if (notifier)
            notifier->setEnabled(false);
        check();
        return;
    }
}

void PtyProcess::check()
{
    if (pid <= 0)
        return;
    int wstatus = 0;
    // With WNOHANG this gives 0 while the program still runs, and the wall-clock test below gets
    // its turn.
    if (waitpid(pid, &wstatus, WNOHANG) == pid) {
        pid = -pid; // reaped: not to be killed or waited for again
        if (notifier && notifier->isEnabled())
            readMaster(); // what it printed last
        if (pid == 0)
            return; // ended there, past the output limit
        int code = 0;
        End how = Exited;
        if (WIFSIGNALED(wstatus)) {
            how = Crashed;
            code = WTERMSIG(wstatus);
        } else {
            code = WEXITSTATUS(wstatus);
            // bwrap reports a program killed by a signal as 128 and the signal.
            if (sandboxed && code > 128 && code < 128 + NSIG) {
                // For example, 139 becomes 11, SIGSEGV. Without the sandbox, 139 is the program's
                // own exit status and stays as it is.
                how = Crashed;
                code -= 128;
            }
        }
        // The kernel sends SIGXCPU when the CPU limit is passed, so this death counts as a
        // time-out; `code` still holds the signal.
        if (how == Crashed && code == SIGXCPU)
            how = TimedOut;
        end(how, code);
        return;
    }
    if (clock.elapsed() > wallLimit)
        end(TimedOut, 0);
}

void PtyProcess::killAll()
{
    if (pid > 0) {
        kill(-pid, SIGKILL);
        kill(pid, SIGKILL);
    }
}

// The common teardown. The signal comes last, when `pid` is 0 and `master` is -1, so a slot
// connected to finished() finds the object ready for another start().
void PtyProcess::end(End how, int code)
{
    if (pid > 0) {
        killAll();
        waitpid(pid, nullptr, 0);
    } else if (pid < 0) {
        kill(pid, SIGKILL); // the group of a program already reaped: what it left behind
    }
    pid = 0;
    poll.stop();
    delete notifier;
    notifier = nullptr;
    if (master >= 0) {
        close(master);
        master = -1;
    }
    emit finished(how, code);
}

} // namespace quendorak::run
