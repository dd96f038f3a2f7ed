#include "pseudoterminal.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <vector>

namespace quendorak::run {

Pty::~Pty()
{
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
}

bool Pty::open(bool quiet, QString *error)
{
    char name[256] = {};
    struct termios mode {};
    struct winsize size {};
    size.ws_row = 24;
    size.ws_col = 80;
    if (::openpty(&m_master, &m_slave, name, nullptr, &size) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    if (quiet && ::tcgetattr(m_slave, &mode) == 0) {
        mode.c_lflag &= ~tcflag_t(ECHO | ECHOE | ECHOK | ECHONL | ECHOCTL);
        mode.c_oflag &= ~tcflag_t(OPOST);
        ::tcsetattr(m_slave, TCSANOW, &mode);
    }
    m_slaveName = QString::fromLocal8Bit(name);
    return true;
}

void Pty::setSize(int rows, int columns)
{
    struct winsize size {};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(m_master, TIOCSWINSZ, &size);
}

QByteArray Pty::readAvailable(qsizetype limit, bool *closed)
{
    if (closed)
        *closed = false;
    QByteArray out;
    char buffer[4096];
    while (limit < 0 || out.size() < limit) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0)
            out.append(buffer, int(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else {
            // Linux says EIO once every copy of the slave is closed.
            if (closed && (n == 0 || errno == EIO))
                *closed = true;
            break;
        }
    }
    return out;
}

pid_t Pty::startProgram(const QString &executable, const QStringList &arguments, const QStringList &environment, QString *error)
{
    // Everything the child needs is made before fork: after it, only calls
    // that are safe in a forked copy of a threaded process.
    QList<QByteArray> storage;
    storage << executable.toLocal8Bit();
    for (const QString &a : arguments)
        storage << a.toLocal8Bit();
    const qsizetype argumentCount = storage.size();
    for (const QString &e : environment)
        storage << e.toLocal8Bit();
    std::vector<char *> argv, envp;
    for (qsizetype i = 0; i < storage.size(); ++i)
        (i < argumentCount ? argv : envp).push_back(storage[i].data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    // The child reports a failed exec through this pipe; it closes at exec.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(report[0]);
        ::close(report[1]);
        return -1;
    }
    if (pid == 0) {
        sigset_t all;
        sigemptyset(&all);
        ::sigprocmask(SIG_SETMASK, &all, nullptr);
        for (int s : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD})
            ::signal(s, SIG_DFL);
        if (::setsid() < 0 || ::ioctl(m_slave, TIOCSCTTY, 0) < 0 || ::dup2(m_slave, 0) < 0 || ::dup2(m_slave, 1) < 0
            || ::dup2(m_slave, 2) < 0) {
            const int e = errno;
            (void)!::write(report[1], &e, sizeof e);
            ::_exit(127);
        }
        ::execve(argv[0], argv.data(), envp.data());
        const int e = errno;
        (void)!::write(report[1], &e, sizeof e);
        ::_exit(127);
    }
    ::close(report[1]);
    int childError = 0;
    ssize_t n;
    do
        n = ::read(report[0], &childError, sizeof childError);
    while (n < 0 && errno == EINTR);
    ::close(report[0]);
    if (n == ssize_t(sizeof childError)) {
        ::waitpid(pid, nullptr, 0);
        *error = QString::fromLocal8Bit(std::strerror(childError));
        return -1;
    }
    ::close(m_slave);
    m_slave = -1;
    return pid;
}

void Pty::writeSome(QByteArray &pending)
{
    while (!pending.isEmpty()) {
        const ssize_t n = ::write(m_master, pending.constData(), size_t(pending.size()));
        if (n > 0)
            pending.remove(0, int(n));
        else if (!(n < 0 && errno == EINTR))
            return;
    }
}

void Pty::writeEnd()
{
    QByteArray end(1, '\x04');
    writeSome(end);
}

} // namespace quendorak::run
