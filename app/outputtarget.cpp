#include "outputtarget.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder part of `name` ("." when there is none) and its last part.
QByteArray folderOf(const QByteArray &name)
{
    const qsizetype slash = name.lastIndexOf('/');
    return slash < 0 ? QByteArrayLiteral(".") : slash == 0 ? QByteArrayLiteral("/") : name.left(slash);
}

bool allDigits(const QByteArray &s)
{
    if (s.isEmpty() || s.size() > 9)
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

QByteArray realFolder(const QByteArray &folder)
{
    char *resolved = ::realpath(folder.constData(), nullptr);
    const QByteArray real(resolved ? resolved : "");
    std::free(resolved);
    return real;
}

// Whether a folder, with its links followed, lists this process's
// descriptors: /proc/PID/fd or /proc/PID/task/TID/fd on Linux, /dev/fd where
// that is a file system of its own.
bool isDescriptorFolder(const QByteArray &real)
{
    if (real == "/dev/fd")
        return true;
    const QByteArray own = "/proc/" + QByteArray::number(qint64(::getpid()));
    if (!real.startsWith(own + '/') || !real.endsWith("/fd"))
        return false;
    const QByteArray middle = real.mid(own.size(), real.size() - own.size() - 3); // "" or "/task/TID"
    return middle.isEmpty() || (middle.startsWith("/task/") && allDigits(middle.mid(6)));
}

} // namespace

OutputTarget resolveOutput(const QByteArray &name)
{
    OutputTarget target;
    // These names stand for the descriptors even where /dev lacks them.
    const QByteArray standard[] {"/dev/stdin", "/dev/stdout", "/dev/stderr"};
    for (int fd = 0; fd <= 2; ++fd)
        if (name == standard[fd])
            target.descriptor = fd;
    if (name.startsWith("/dev/fd/") && allDigits(name.mid(8)))
        target.descriptor = name.mid(8).toInt();
    if (target.descriptor >= 0)
        return target;
    QByteArray path = name;
    // A descriptor is recognised before its link (which names the file
    // behind it, /proc's way) would be followed.
    for (int hop = 0; hop <= 40; ++hop) {
        const QByteArray folder = realFolder(folderOf(path));
        const QByteArray last = path.mid(path.lastIndexOf('/') + 1);
        if (allDigits(last) && isDescriptorFolder(folder)) {
            target.descriptor = last.toInt();
            return target;
        }
        struct stat st;
        // What is missing or wrong is reported by the write. The links of
        // /proc (another process's descriptors) are the system's to follow.
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode) || folder.startsWith("/proc/")) {
            target.path = path;
            return target;
        }
        QByteArray link(st.st_size > 0 ? qsizetype(st.st_size) + 1 : PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(path.constData(), link.data(), std::size_t(link.size()));
        if (n < 0 || n >= link.size()) {
            target.error = n < 0 ? errno : ENAMETOOLONG;
            return target;
        }
        link.truncate(n);
        path = link.startsWith('/') || !path.contains('/') ? link : folderOf(path) + '/' + link;
    }
    target.error = ELOOP;
    return target;
}
