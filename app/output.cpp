#include "output.h"
#include "text.h"

#include "paths.h"

#include <QCoreApplication>

#ifdef Q_OS_WIN
#include <QSaveFile>

QString writeOutput(const QString &name, const QByteArray &bytes)
{
    QSaveFile out(name);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return Text::tr("cannot write: %1").arg(out.errorString());
    return {};
}

void removeTemporariesOnSignals() {}

#else

#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Temporary files being written, for the signal handler: each slot holds a
// heap copy of the name while its file exists.
constexpr int slotCount = 1024;
std::atomic<char *> temporaries[slotCount];

int registerTemporary(char *name)
{
    for (int i = 0; i < slotCount; ++i) {
        char *expected = nullptr;
        if (temporaries[i].compare_exchange_strong(expected, name))
            return i;
    }
    return -1; // no room: the file is still removed on every other path
}

void unregisterTemporary(int slot)
{
    if (slot >= 0)
        temporaries[slot].store(nullptr);
}

// Threads between creating a temporary file and registering its name.
std::atomic<int> creating {0};

constexpr int removingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// From a temporary file's creation until its name is registered, the
// signals are held back on this thread and a handler that runs on another
// thread waits: a signal in between would leave the file behind.
class CreatingTemporary
{
public:
    CreatingTemporary()
    {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : removingSignals)
            sigaddset(&held, signal);
        ::pthread_sigmask(SIG_BLOCK, &held, &m_previous);
        ++creating;
    }
    ~CreatingTemporary() { done(); }
    void done()
    {
        if (!m_holding)
            return;
        m_holding = false;
        --creating;
        ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }

private:
    sigset_t m_previous;
    bool m_holding = true;
};

extern "C" void onSignal(int signal)
{
    while (creating.load() > 0)
        ::sched_yield();
    for (auto &slot : temporaries)
        if (char *name = slot.load())
            ::unlink(name);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Writes in slices; on Linux each written slice is handed to the disk at
// once, so that the fsync after the last one has little left to wait for.
bool writeAll(int fd, const QByteArray &bytes)
{
    constexpr qsizetype slice = 8 * 1024 * 1024;
    const char *p = bytes.constData();
    qsizetype left = bytes.size(), written = 0;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, std::size_t(std::min(left, slice)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
#ifdef SYNC_FILE_RANGE_WRITE
        ::sync_file_range(fd, written, n, SYNC_FILE_RANGE_WRITE); // a hint: failure changes nothing
#endif
        p += n;
        left -= n;
        written += n;
    }
    return true;
}

QString writeInPlace(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Text::tr("cannot write: %1").arg(paths::lastError());
    const bool ok = writeAll(fd, bytes);
    const int writeError = errno;
    if (::close(fd) != 0 && ok)
        return Text::tr("cannot write: %1").arg(paths::lastError());
    return ok ? QString() : Text::tr("cannot write: %1").arg(paths::errorText(writeError));
}

QString replaceAtomically(const QByteArray &path, const struct stat *existing, const QByteArray &bytes)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray dir = slash >= 0 ? path.left(slash + 1) : QByteArray();
    const QByteArray base = path.mid(slash + 1);
    QByteArray temp;
    int fd = -1;
    CreatingTemporary creation;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = dir + '.' + base + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return Text::tr("cannot write: %1").arg(paths::lastError());

    char *registered = ::strdup(temp.constData());
    const int slot = registerTemporary(registered);
    creation.done();
    auto fail = [&](int error) {
        ::unlink(temp.constData());
        unregisterTemporary(slot);
        std::free(registered);
        return Text::tr("cannot write: %1").arg(paths::errorText(error));
    };
    if (existing && ::fchmod(fd, existing->st_mode & 07777) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(error);
    }
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(error);
    }
    if (::close(fd) != 0)
        return fail(errno);
    if (::rename(temp.constData(), path.constData()) != 0)
        return fail(errno);
    unregisterTemporary(slot);
    std::free(registered);
    return {};
}

} // namespace

QString writeOutput(const QString &name, const QByteArray &bytes)
{
    QByteArray path = paths::toBytes(name);
    struct stat st;
    if (::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // Write through the link to the file it names, if that exists.
        char *resolved = ::realpath(path.constData(), nullptr);
        if (!resolved && errno != ENOENT)
            return Text::tr("cannot write: %1").arg(paths::lastError());
        if (resolved) {
            path = resolved;
            std::free(resolved);
        }
    }
    if (::stat(path.constData(), &st) != 0) {
        if (errno != ENOENT)
            return Text::tr("cannot write: %1").arg(paths::lastError());
        return replaceAtomically(path, nullptr, bytes);
    }
    if (S_ISDIR(st.st_mode))
        return Text::tr("cannot write: %1").arg(paths::errorText(EISDIR));
    if (!S_ISREG(st.st_mode))
        return writeInPlace(path, bytes);
    return replaceAtomically(path, &st, bytes);
}

void removeTemporariesOnSignals()
{
    for (int signal : removingSignals) {
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

#endif
