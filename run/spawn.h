// Starting a child by fork and exec (POSIX), as the build's children and the
// contained runs both do: the words made before the fork, every signal
// blocked across it, the child's own set-up, and an exec that fails told
// back to the parent through a close-on-exec pipe.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#ifndef Q_OS_WIN

#include <csignal>
#include <limits>
#include <vector>
#include <sys/types.h>
#include <unistd.h>

namespace quendorak::run::spawn {

// A program's words as exec takes them, and its environment ("NAME=value"
// each; none: this process's own).
class Arguments
{
public:
    explicit Arguments(std::vector<QByteArray> words, std::vector<QByteArray> environment = {});
    Arguments(const Arguments &) = delete;
    Arguments &operator=(const Arguments &) = delete;
    char *const *argv() const { return m_argv.data(); }
    char *const *envp() const { return m_envp.empty() ? nullptr : m_envp.data(); }

private:
    std::vector<QByteArray> m_words, m_variables;
    std::vector<char *> m_argv, m_envp;
};

// The pipe on which a child says why it could not exec.
class ExecReport
{
public:
    ExecReport() = default;
    ExecReport(const ExecReport &) = delete;
    ExecReport &operator=(const ExecReport &) = delete;
    ~ExecReport();
    // False, with errno set, when there is no pipe.
    bool open();
    // In the child: errno written back, and the child ends. Async-signal-safe.
    [[noreturn]] void fail() const;
    // In the parent, once forked: the child's exec error, or 0 when the exec
    // succeeded; a child that failed is reaped.
    int wait(pid_t pid);
    void closeWriteEnd();

private:
    int m_fd[2] = {-1, -1};
};

struct Forked {
    pid_t pid = -1;
    int error = 0; // fork's errno when pid < 0
};

namespace detail {
void blockAll(sigset_t &old);
void restore(const sigset_t &old);
}

// Forks with every signal blocked, so that none of this process's handlers
// runs in the child. The child runs `inChild` (async-signal-safe calls only;
// false with errno set fails the start), gets the old signal mask back and
// execs `arguments` (in their environment, else this one); the parent runs `inParent(pid)`
// before the mask is restored, then closes the report's write end.
template<typename InChild, typename InParent>
Forked forkExec(const Arguments &arguments, ExecReport &report, InChild &&inChild, InParent &&inParent)
{
    sigset_t old;
    detail::blockAll(old);
    Forked forked;
    forked.pid = ::fork();
    if (forked.pid == 0) {
        if (inChild()) {
            detail::restore(old);
            if (arguments.envp())
                ::execve(arguments.argv()[0], arguments.argv(), arguments.envp());
            else
                ::execv(arguments.argv()[0], arguments.argv());
        }
        report.fail();
    }
    forked.error = errno;
    if (forked.pid > 0)
        inParent(forked.pid);
    detail::restore(old);
    report.closeWriteEnd();
    return forked;
}

// Reads what `fd` has now, once (a read cut by a signal is tried again),
// keeping in `into` no more than `keep` bytes; `total`, when given, counts
// every byte read. read()'s result.
ssize_t readSome(int fd, QByteArray &into, qint64 keep = std::numeric_limits<qint64>::max(), qint64 *total = nullptr);
// Reads until `fd` ends or, non-blocking, has nothing more for now.
void drain(int fd, QByteArray &into);

} // namespace quendorak::run::spawn

#endif
