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

#include "input.h"
#include "outputtarget.h"
#include "temporaries.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString cannotWrite(int error)
{
    return Text::tr("cannot write: %1").arg(paths::errorText(error));
}

// Writes in slices; with `handOver` each written slice of a file being
// made is handed to the disk at once, so that the fsync after the last one
// has little left to wait for. False with errno set.
bool writeAll(int fd, const QByteArray &bytes, bool handOver = false)
{
    constexpr qsizetype slice = 8 * 1024 * 1024;
    const char *p = bytes.constData();
    qsizetype left = bytes.size(), written = 0;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, std::size_t(std::min(left, slice)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
#ifdef SYNC_FILE_RANGE_WRITE
        if (handOver)
            ::sync_file_range(fd, written, n, SYNC_FILE_RANGE_WRITE); // a hint: failure changes nothing
#else
        Q_UNUSED(handOver);
#endif
        p += n;
        left -= n;
        written += n;
    }
    return true;
}

// One of this process's descriptors, written as it is open.
QString writeDescriptor(int fd, const QByteArray &bytes)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY || !inheritedDescriptor(fd))
        return cannotWrite(EBADF);
    return writeAll(fd, bytes) ? QString() : cannotWrite(errno);
}

// A device or a FIFO, opened and written in place.
QString writeDevice(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return cannotWrite(errno);
    const bool ok = writeAll(fd, bytes);
    const int writeError = errno;
    if (::close(fd) != 0 && ok)
        return cannotWrite(errno);
    return ok ? QString() : cannotWrite(writeError);
}

// A regular file that is not to be replaced (it has other hard links, or
// its folder allows no new file), overwritten in place with the complete
// text. What can be checked first is: the file-size limit, and room on the
// disk where the system can reserve it.
QString rewriteInPlace(const QByteArray &path, const QByteArray &bytes)
{
    struct rlimit limit;
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && rlim_t(bytes.size()) > limit.rlim_cur)
        return cannotWrite(EFBIG);
    const int fd = ::open(path.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return cannotWrite(errno);
    int error = 0;
#ifdef FALLOC_FL_KEEP_SIZE
    if (!bytes.isEmpty() && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(bytes.size())) != 0
        && (errno == ENOSPC || errno == EDQUOT))
        error = errno;
#endif
    if (!error && (!writeAll(fd, bytes) || ::ftruncate(fd, off_t(bytes.size())) != 0 || ::fsync(fd) != 0))
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    return error ? cannotWrite(error) : QString();
}

// Gives the file being made `existing`'s owner, group and permissions, as
// far as this process may; a set-user-ID or set-group-ID bit is kept only
// with the owner or group it was set for.
bool takeOwnerAndMode(int fd, const struct stat &existing)
{
    struct stat made;
    if (::fstat(fd, &made) != 0)
        return false;
    if (made.st_uid != existing.st_uid || made.st_gid != existing.st_gid) {
        if (::fchown(fd, existing.st_uid, existing.st_gid) != 0)
            (void)::fchown(fd, uid_t(-1), existing.st_gid); // the group alone may be allowed
        if (::fstat(fd, &made) != 0)
            return false;
    }
    mode_t mode = existing.st_mode & 07777;
    if (made.st_uid != existing.st_uid)
        mode &= ~mode_t(S_ISUID | S_ISGID);
    if (made.st_gid != existing.st_gid)
        mode &= ~mode_t(S_ISGID);
    return ::fchmod(fd, mode) == 0;
}

// The temporary file's name beside `path`: ".NAME.RANDOM.tmp", with NAME
// shortened (at a character's start) when the whole would be too long a
// name for the folder.
QByteArray temporaryName(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray dir = slash >= 0 ? path.left(slash + 1) : QByteArray();
    QByteArray base = path.mid(slash + 1);
    const QByteArray suffix = '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
    const long longest = ::pathconf(dir.isEmpty() ? "." : dir.constData(), _PC_NAME_MAX);
    const qsizetype room = (longest > 0 ? qsizetype(longest) : 255) - 1 - suffix.size();
    if (base.size() > room) {
        qsizetype cut = std::max<qsizetype>(room, 0);
        while (cut > 0 && (uchar(base.at(cut)) & 0xC0) == 0x80)
            --cut;
        base.truncate(cut);
    }
    return dir + '.' + base + suffix;
}

// Replacing a file could not even start for want of rights in its folder.
bool folderRefused(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// Writes a temporary file beside `path` and renames it over `path`. Sets
// `*inPlace` instead when the folder refuses the temporary file or the
// rename but the file itself may be written.
QString replaceAtomically(const QByteArray &path, const struct stat *existing, const QByteArray &bytes, bool *inPlace)
{
    QByteArray temp;
    int fd = -1, slot = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = temporaryName(path);
        fd = temporaries::create(temp, 0666, &slot);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        *inPlace = existing && folderRefused(errno);
        return cannotWrite(errno);
    }
    auto fail = [&](int error) {
        ::unlink(temp.constData());
        temporaries::release(slot);
        return cannotWrite(error);
    };
    if ((existing && !takeOwnerAndMode(fd, *existing)) || !writeAll(fd, bytes, true) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(error);
    }
    if (::close(fd) != 0)
        return fail(errno);
    if (::rename(temp.constData(), path.constData()) != 0) {
        const int error = errno;
        *inPlace = existing && folderRefused(error); // a sticky folder, another user's file
        return fail(error);
    }
    temporaries::release(slot);
    return {};
}

} // namespace

namespace {

QString writeResolved(const OutputTarget &target, const QByteArray &bytes)
{
    if (target.error)
        return cannotWrite(target.error);
    if (target.descriptor >= 0)
        return writeDescriptor(target.descriptor, bytes);
    const QByteArray &path = target.path;
    struct stat st;
    if (::stat(path.constData(), &st) != 0) {
        if (errno != ENOENT)
            return cannotWrite(errno);
        bool inPlace = false;
        return replaceAtomically(path, nullptr, bytes, &inPlace);
    }
    if (S_ISDIR(st.st_mode))
        return cannotWrite(EISDIR);
    if (!S_ISREG(st.st_mode))
        return writeDevice(path, bytes);
    // Replacing would part the file from its other names.
    if (st.st_nlink > 1)
        return rewriteInPlace(path, bytes);
    bool inPlace = false;
    const QString error = replaceAtomically(path, &st, bytes, &inPlace);
    return inPlace ? rewriteInPlace(path, bytes) : error;
}

} // namespace

QString writeOutput(const QString &name, const QByteArray &bytes)
{
    const QByteArray given = paths::toBytes(name);
    const OutputTarget target = resolveOutput(given);
    const QString error = writeResolved(target, bytes);
    // Say where a link led when that is what failed.
    if (error.isEmpty() || target.descriptor >= 0 || target.path.isEmpty() || target.path == given)
        return error;
    return Text::tr("%1 (the link leads to '%2')").arg(error, paths::display(paths::fromArgument(target.path.constData())));
}

void removeTemporariesOnSignals()
{
    temporaries::installSignalHandlers();
}

#endif
