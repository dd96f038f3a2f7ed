/*
 * Builds the argument arrays for exec, carries a failed exec's errno back over a pipe, and reads
 * from descriptors. The parent has to close its write end before wait(), as forkExec() does, or
 * the read there would never end after a successful exec.
 */
#include "spawn.h"

#ifndef Q_OS_WIN

#include "interruptions.h"

#include <algorithm>
#include <cerrno>
#include <sys/wait.h>

namespace quendorak::run::spawn {

Arguments::Arguments(std::vector<QByteArray> words, std::vector<QByteArray> environment)
    : m_words(std::move(words)), m_variables(std::move(environment))
{
    // The pointers refer to strings held by this object, so it must live until the exec.
    for (QByteArray &word : m_words)
        m_argv.push_back(word.data());
    m_argv.push_back(nullptr);
    for (QByteArray &variable : m_variables)
        m_envp.push_back(variable.data());
    // An empty list stays empty, which makes envp() return null.
    if (!m_envp.empty())
        m_envp.push_back(nullptr);
}

ExecReport::~ExecReport()
{
    for (int fd : m_fd)
        if (fd >= 0)
            ::close(fd);
}

bool ExecReport::open()
{
    if (::pipe(m_fd) != 0)
        return false;
    if (!run::detail::setCloseOnExec(m_fd[0], false) || !run::detail::setCloseOnExec(m_fd[1], false)) {
        // Closing may change errno, which the caller reads.
        const int error = errno;
        ::close(m_fd[0]);
        ::close(m_fd[1]);
        m_fd[0] = m_fd[1] = -1;
        errno = error;
        return false;
    }
    return true;
}

void ExecReport::fail() const
{
    const int error = errno;
    [[maybe_unused]] const ssize_t n = ::write(m_fd[1], &error, sizeof error);
    ::_exit(127);
}

void ExecReport::closeWriteEnd()
{
    if (m_fd[1] >= 0)
        ::close(m_fd[1]);
    m_fd[1] = -1;
}

int ExecReport::wait(pid_t pid)
{
    int execError = 0;
    ssize_t got;
    do
        got = ::read(m_fd[0], &execError, sizeof execError);
    while (got < 0 && errno == EINTR);
    ::close(m_fd[0]);
    m_fd[0] = -1;
    // No whole error number means that the exec closed the pipe; the child is then left for the
    // caller to reap.
    if (got != ssize_t(sizeof execError))
        return 0;
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
    return execError;
}

namespace detail {

void blockAll(sigset_t &old)
{
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
}

void restore(const sigset_t &old)
{
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

} // namespace detail

ssize_t readSome(int fd, QByteArray &into, qint64 keep, qint64 *total)
{
    char buffer[16384];
    ssize_t n;
    do
        n = ::read(fd, buffer, sizeof buffer);
    while (n < 0 && errno == EINTR);
    if (n <= 0)
        return n;
    if (total)
        *total += n;
    // With `keep` 10 and 8 bytes held, a read of 5 stores 2 but still counts and returns 5, so the
    // writer's pipe keeps emptying.
    const qint64 room = keep - into.size();
    if (room > 0)
        into.append(buffer, int(std::min<qint64>(room, n)));
    return n;
}

void drain(int fd, QByteArray &into)
{
    while (readSome(fd, into) > 0) {}
}

} // namespace quendorak::run::spawn

#endif
