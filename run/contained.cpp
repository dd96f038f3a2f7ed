#include "contained.h"
#include "containment.h"
#include "runtext.h"
#include "spawn.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>

#ifndef Q_OS_WIN
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <atomic>
#include <vector>

namespace quendorak::run {

QString findBubblewrap()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (environment.contains(QStringLiteral("QUENDORAK_BWRAP")))
        return environment.value(QStringLiteral("QUENDORAK_BWRAP"));
    return QStandardPaths::findExecutable(QStringLiteral("bwrap"));
}

#ifdef Q_OS_WIN
ContainedResult runContained(const ContainedRun &)
{
    ContainedResult result;
    result.detail = RunText::tr("contained runs need a POSIX system");
    return result;
}
#else

namespace {

// When grading as root each run has a user of its own, unused by the
// system, so that the process limit counts that run's processes alone.
constexpr uid_t firstRunUser = 1000000;
std::atomic<unsigned> runUsers{0};
// Runs in progress, for the process limit of a user that runs them all.
std::atomic<int> running{0};
constexpr qint64 errorsKept = 64 * 1024;

// How many processes `uid` has now: the process limit counts them all.
int processesOf(uid_t uid)
{
    int count = 0;
    DIR *proc = opendir("/proc");
    if (!proc)
        return 0;
    while (const dirent *entry = readdir(proc)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        struct stat st;
        if (fstatat(dirfd(proc), entry->d_name, &st, 0) == 0 && st.st_uid == uid)
            ++count;
    }
    closedir(proc);
    return count;
}

// The run's own user when root: one that no process has now, from a place
// in the range that depends on this process, so that the runs of two
// servers at once (several instances, or tests) never share a user, whose
// process limit counts them all.
uid_t freeRunUser()
{
    const unsigned start = unsigned(getpid()) * 7919u;
    uid_t user = 0;
    for (int tries = 0; tries < 64; ++tries) {
        user = firstRunUser + (start + runUsers++) % 60000;
        if (processesOf(user) == 0)
            break;
    }
    return user;
}

void limit(int resource, rlim_t value)
{
    const struct rlimit r{value, value};
    setrlimit(resource, &r);
}

// In the child, between fork and exec: only async-signal-safe calls. False,
// with errno set, when the program cannot start so.
bool setUpChild(int input, int output, int errors, const PreparedChild &child, const Limits &limits)
{
    setsid();
    dup2(input, 0);
    dup2(output, 1);
    dup2(errors, 2);
    return containChild(child.folder.constData(), limits, child.processes, child.user);
}

// Whether the pipe may have more: it read something, or nothing yet.
bool readSome(int fd, QByteArray &into, qint64 keep, qint64 *total)
{
    const ssize_t n = spawn::readSome(fd, into, keep, total);
    return n > 0 || (n < 0 && errno == EAGAIN);
}

void systemBinds(std::vector<QByteArray> &w)
{
    w.insert(w.end(), {"--ro-bind", "/usr", "/usr"});
    for (const char *top : {"/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"}) {
        const QFileInfo info(QString::fromLatin1(top));
        if (info.isSymLink())
            w.insert(w.end(), {"--symlink", QFile::encodeName(info.symLinkTarget()), top});
        else if (info.isDir())
            w.insert(w.end(), {"--ro-bind", top, top});
    }
    if (QFileInfo::exists(QStringLiteral("/etc/ld.so.cache")))
        w.insert(w.end(), {"--ro-bind", "/etc/ld.so.cache", "/etc/ld.so.cache"});
    w.insert(w.end(), {"--proc", "/proc", "--dev", "/dev", "--tmpfs", "/tmp"});
}

void isolation(std::vector<QByteArray> &w, const QByteArray &home)
{
    w.insert(w.end(), {"--unshare-all", "--die-with-parent", "--new-session", "--cap-drop", "ALL",
                       "--clearenv", "--setenv", "PATH", "/usr/bin:/bin", "--setenv", "HOME", home,
                       "--setenv", "LANG", "C.UTF-8"});
}

} // namespace

std::vector<QByteArray> containedCommand(const ContainedRun &run)
{
    std::vector<QByteArray> w;
    if (run.bubblewrap.isEmpty()) {
        w.push_back(QFile::encodeName(run.executable));
    } else {
        // The system read-only, the program at /program, the working folder
        // at /work, and nothing else of this machine.
        w.push_back(QFile::encodeName(run.bubblewrap));
        systemBinds(w);
        w.insert(w.end(), {"--ro-bind", QFile::encodeName(run.executable), "/program",
                           "--bind", QFile::encodeName(run.folder), "/work", "--chdir", "/work"});
        isolation(w, "/work");
        w.insert(w.end(), {"--", "/program"});
    }
    for (const QString &a : run.arguments)
        w.push_back(a.toLocal8Bit());
    return w;
}

QStringList sandboxPrefix(const QString &bubblewrap, const QString &folder)
{
    std::vector<QByteArray> w;
    systemBinds(w);
    const QByteArray path = QFile::encodeName(folder);
    w.insert(w.end(), {"--bind", path, path, "--chdir", path});
    isolation(w, path);
    w.push_back("--");
    QStringList words{bubblewrap};
    for (const QByteArray &word : w)
        words << QFile::decodeName(word);
    return words;
}

bool containChild(const char *folder, const Limits &limits, rlim_t processes, uid_t user)
{
    if (chdir(folder) != 0)
        return false;
    limit(RLIMIT_AS, rlim_t(limits.memory));
    limit(RLIMIT_CPU, rlim_t(limits.seconds + 1));
    limit(RLIMIT_FSIZE, rlim_t(limits.fileSize));
    limit(RLIMIT_NPROC, processes);
    limit(RLIMIT_CORE, 0);
    if (user != 0 && (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0))
        return false;
    signal(SIGPIPE, SIG_DFL);
    return true;
}

bool prepareChild(const ContainedRun &run, PreparedChild *child, QString *error)
{
    const bool asRoot = geteuid() == 0;
    const uid_t user = asRoot ? freeRunUser() : getuid();
    if (asRoot && chown(QFile::encodeName(run.folder).constData(), user, user) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    child->user = asRoot ? user : 0;
    child->words = containedCommand(run);
    child->argv.clear();
    for (QByteArray &w : child->words)
        child->argv.push_back(w.data());
    child->argv.push_back(nullptr);
    child->folder = QFile::encodeName(run.folder);
    // The runs in progress and this one.
    child->processes = asRoot ? rlim_t(run.limits.processes + 1)
                              : rlim_t(processesOf(user) + (run.limits.processes + 1) * (running + 1));
    return true;
}

ContainedResult runContained(const ContainedRun &run)
{
    ContainedResult result;
    PreparedChild child;
    if (!prepareChild(run, &child, &result.detail))
        return result;

    const int input = run.inputFile.isEmpty() ? open("/dev/null", O_RDONLY | O_CLOEXEC)
                                              : open(QFile::encodeName(run.inputFile).constData(), O_RDONLY | O_CLOEXEC);
    int out[2], err[2];
    spawn::ExecReport report;
    if (input < 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0 || !report.open()) {
        result.detail = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    struct Running {
        Running() { ++running; }
        ~Running() { --running; }
    } counted;
    const spawn::Arguments arguments(child.words);
    const spawn::Forked forked = spawn::forkExec(arguments, report, [&] {
        return setUpChild(input, out[1], err[1], child, run.limits);
    }, [](pid_t) {});
    const pid_t pid = forked.pid;
    close(input);
    close(out[1]);
    close(err[1]);
    const int startError = pid < 0 ? forked.error : report.wait(pid);
    if (startError) {
        close(out[0]);
        close(err[0]);
        result.detail = QString::fromLocal8Bit(std::strerror(startError));
        return result;
    }

    // Read until both pipes close; the program's end kills its group, so
    // that a child left holding a pipe cannot keep it open.
    QElapsedTimer clock;
    clock.start();
    qint64 printed = 0;
    int wstatus = 0;
    bool exited = false, killed = false;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    while (open > 0 || !exited) {
        if (!exited && waitpid(pid, &wstatus, WNOHANG) == pid) {
            exited = true;
            kill(-pid, SIGKILL);
        }
        if (!killed && clock.elapsed() > qint64(run.limits.seconds) * 1000) {
            result.kind = ContainedResult::TimedOut;
            killed = true;
        } else if (!killed && printed > run.limits.output) {
            result.kind = ContainedResult::OutputLimit;
            killed = true;
        }
        if (killed) {
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
        }
        if (open == 0) {
            if (!exited && waitpid(pid, &wstatus, 0) == pid)
                exited = true;
            continue;
        }
        if (poll(fds, 2, 20) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const bool more = i == 0 ? readSome(fds[i].fd, result.output, run.limits.output, &printed)
                                     : readSome(fds[i].fd, result.errors, errorsKept, nullptr);
            if (!more) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd &p : fds)
        if (p.fd >= 0)
            close(p.fd);
    if (killed)
        return result;
    if (WIFSIGNALED(wstatus)) {
        result.kind = ContainedResult::Crashed;
        result.code = WTERMSIG(wstatus);
    } else {
        result.kind = ContainedResult::Exited;
        result.code = WEXITSTATUS(wstatus);
        // bwrap's own failure (it could not set the sandbox up) is not the program's.
        if (!run.bubblewrap.isEmpty() && result.code != 0 && result.errors.startsWith("bwrap: ")) {
            result.kind = ContainedResult::NotStarted;
            result.detail = QString::fromLocal8Bit(result.errors).trimmed();
            return result;
        }
        // bwrap reports a program killed by a signal as 128 and the signal.
        if (!run.bubblewrap.isEmpty() && result.code > 128 && result.code < 128 + NSIG) {
            result.kind = ContainedResult::Crashed;
            result.code -= 128;
        }
    }
    if (result.kind == ContainedResult::Crashed && result.code == SIGXCPU)
        result.kind = ContainedResult::TimedOut;
    return result;
}

#endif

} // namespace quendorak::run
