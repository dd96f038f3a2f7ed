/*
 * Wraps the system calls that bring an output to its target, either streamed into a temporary file
 * and renamed, or written whole into a descriptor, a device or an existing file. OutputStream
 * picks the route: replacing goes through temporaryName, takeOwnerAndMode, writeAll and handOver,
 * with holdReplaced around the rename, and turns to rewriteInPlace when folderRefused accepts the
 * error. Failures travel in errno until cannotWrite makes text of them, so errno must be read
 * before another call can change it.
 */
#include "outputfiles.h"
#include "text.h"

#include "input.h"
#include "paths.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace outputfiles {

QString cannotWrite(int error)
{
    return Text::tr("cannot write: %1").arg(paths::errorText(error));
}

void handOver(int fd, qint64 from, qint64 size)
{
#ifdef SYNC_FILE_RANGE_WRITE
    // To sync_file_range a size of 0 means everything up to the end of the file, so an empty range
    // is skipped.
    if (size > 0)
        ::sync_file_range(fd, from, size, SYNC_FILE_RANGE_WRITE); // a hint: failure changes nothing
#else
    Q_UNUSED(fd);
    Q_UNUSED(from);
    Q_UNUSED(size);
#endif
}

bool writeAll(int fd, const char *p, qsizetype left)
{
    constexpr qsizetype slice = 8 * 1024 * 1024;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, std::size_t(std::min(left, slice)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, and callers report errno, so EIO stands in for
            // it.
            if (n == 0)
                errno = EIO;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

QString writeDescriptor(int fd, const QByteArray &bytes)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY || !inheritedDescriptor(fd))
        return cannotWrite(EBADF);
    return writeAll(fd, bytes.constData(), bytes.size()) ? QString() : cannotWrite(errno);
}

QString writeDevice(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return cannotWrite(errno);
    const bool ok = writeAll(fd, bytes.constData(), bytes.size());
    // close() may change errno, so the write's error is kept first; a failed close is reported
    // only when the writing went well.
    const int writeError = errno;
    if (::close(fd) != 0 && ok)
        return cannotWrite(errno);
    return ok ? QString() : cannotWrite(writeError);
}

QString rewriteInPlace(const QByteArray &path, const QByteArray &bytes)
{
    // Checked while the old text is still intact, because the writing below destroys it.
    struct rlimit limit;
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && rlim_t(bytes.size()) > limit.rlim_cur)
        return cannotWrite(EFBIG);
    const int fd = ::open(path.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return cannotWrite(errno);
    int error = 0;
#ifdef FALLOC_FL_KEEP_SIZE
    // Reserves blocks without changing the file's size. Only a full disk or quota stops the
    // rewrite; a file system that cannot reserve may still be written.
    if (!bytes.isEmpty() && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(bytes.size())) != 0
        && (errno == ENOSPC || errno == EDQUOT))
        error = errno;
#endif
    // Cutting comes last: 10 bytes over a 25-byte file leave 15 old ones behind until ftruncate
    // removes them.
    if (!error && (!writeAll(fd, bytes.constData(), bytes.size()) || ::ftruncate(fd, off_t(bytes.size())) != 0 || ::fsync(fd) != 0))
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    return error ? cannotWrite(error) : QString();
}

bool takeOwnerAndMode(int fd, const struct stat &existing)
{
    struct stat made;
    if (::fstat(fd, &made) != 0)
        return false;
    if (made.st_uid != existing.st_uid || made.st_gid != existing.st_gid) {
        if (::fchown(fd, existing.st_uid, existing.st_gid) != 0)
            (void)::fchown(fd, uid_t(-1), existing.st_gid); // the group alone may be allowed
        // Either fchown may have failed, so the owner and group are read back, not assumed.
        if (::fstat(fd, &made) != 0)
            return false;
    }
    // The mode is set after the owner, since fchown may clear set-ID bits. If the owner could not
    // be taken, 04755 becomes 0755.
    mode_t mode = existing.st_mode & 07777;
    if (made.st_uid != existing.st_uid)
        mode &= ~mode_t(S_ISUID | S_ISGID);
    if (made.st_gid != existing.st_gid)
        mode &= ~mode_t(S_ISGID);
    return ::fchmod(fd, mode) == 0;
}

QByteArray temporaryName(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray dir = slash >= 0 ? path.left(slash + 1) : QByteArray();
    QByteArray base = path.mid(slash + 1);
    const QByteArray suffix = '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
    const long longest = ::pathconf(dir.isEmpty() ? "." : dir.constData(), _PC_NAME_MAX);
    // With a limit of 255 and a 12-byte suffix, 242 bytes are left for the base after the leading
    // dot.
    const qsizetype room = (longest > 0 ? qsizetype(longest) : 255) - 1 - suffix.size();
    if (base.size() > room) {
        qsizetype cut = std::max<qsizetype>(room, 0);
        // The byte at `cut` is the first one dropped; while it continues a UTF-8 character, the
        // cut moves back to that character's start.
        while (cut > 0 && (uchar(base.at(cut)) & 0xC0) == 0x80)
            --cut;
        base.truncate(cut);
    }
    return dir + '.' + base + suffix;
}

int holdReplaced(const QByteArray &path)
{
#ifdef O_PATH
    return ::open(path.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
#else
    Q_UNUSED(path);
    return -1;
#endif
}

bool folderRefused(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}


} // namespace outputfiles
