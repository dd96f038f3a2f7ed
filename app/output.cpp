#include "output.h"
#include "text.h"

#include "paths.h"

#include <QCoreApplication>

#ifdef Q_OS_WIN
#include <QSaveFile>

struct OutputStream::Private {
    QSaveFile file;
    bool ok = false;
};

OutputStream::OutputStream(const QString &name) : d(std::make_unique<Private>())
{
    d->file.setFileName(name);
    d->ok = d->file.open(QIODevice::WriteOnly);
}

OutputStream::~OutputStream()
{
    if (d->file.isOpen())
        d->file.cancelWriting();
}

void OutputStream::write(const char *bytes, qsizetype size)
{
    if (d->ok && d->file.write(bytes, size) != size)
        d->ok = false;
}

bool OutputStream::failed() const
{
    return !d->ok;
}

void OutputStream::setAside() {}

void OutputStream::rewind()
{
    if (d->ok && (!d->file.seek(0) || !d->file.resize(0)))
        d->ok = false;
}

QString OutputStream::commit()
{
    if (!d->ok || !d->file.commit())
        return Text::tr("cannot write: %1").arg(d->file.errorString());
    return {};
}

QString writeOutput(const QString &name, const QByteArray &bytes)
{
    OutputStream out(name);
    out.write(bytes);
    return out.commit();
}

void removeTemporariesOnSignals() {}

#else

#include "input.h"
#include "outputtarget.h"
#include "temporaries.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString cannotWrite(int error)
{
    return Text::tr("cannot write: %1").arg(paths::errorText(error));
}

// Starts writing `size` bytes of a file being made from `from` to the disk,
// so that the fsync after the last ones has little left to wait for.
void handOver(int fd, qint64 from, qint64 size)
{
#ifdef SYNC_FILE_RANGE_WRITE
    if (size > 0)
        ::sync_file_range(fd, from, size, SYNC_FILE_RANGE_WRITE); // a hint: failure changes nothing
#else
    Q_UNUSED(fd);
    Q_UNUSED(from);
    Q_UNUSED(size);
#endif
}

// Writes in slices. False with errno set.
bool writeAll(int fd, const char *p, qsizetype left)
{
    constexpr qsizetype slice = 8 * 1024 * 1024;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, std::size_t(std::min(left, slice)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// One of this process's descriptors, written as it is open.
QString writeDescriptor(int fd, const QByteArray &bytes)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY || !inheritedDescriptor(fd))
        return cannotWrite(EBADF);
    return writeAll(fd, bytes.constData(), bytes.size()) ? QString() : cannotWrite(errno);
}

// A device or a FIFO, opened and written in place.
QString writeDevice(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return cannotWrite(errno);
    const bool ok = writeAll(fd, bytes.constData(), bytes.size());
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
    if (!error && (!writeAll(fd, bytes.constData(), bytes.size()) || ::ftruncate(fd, off_t(bytes.size())) != 0 || ::fsync(fd) != 0))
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

} // namespace

// What a stream writes into: a temporary file beside the target, renamed
// over it at commit; or the collected bytes, written at commit the way the
// target needs; or nothing, after an error that commit() reports.
struct OutputStream::Private {
    enum class Mode { Replace, Descriptor, Device, InPlace, Failed } mode = Mode::Failed;
    QByteArray given;
    OutputTarget target;
    struct stat existing {};
    bool exists = false;
    int error = 0; // errno of the first failure
    // Replace
    QByteArray temp;
    int fd = -1, slot = -1;
    qint64 written = 0, handedOver = 0;
    // Descriptor, Device, InPlace
    QByteArray collected;

    void open();
    void removeTemporary()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        if (!temp.isEmpty())
            ::unlink(temp.constData());
        temp.clear();
        temporaries::release(slot);
        slot = -1;
    }
    void fail(int e)
    {
        if (mode == Mode::Replace)
            removeTemporary();
        mode = Mode::Failed;
        error = e;
    }
    QString commitReplace();
    QString commitCollected();
};

// Decides how the target is written, as writeOutput() always has: a new
// file or a file of one name is replaced through a temporary file beside
// it (created here, with the file's owner and mode), unless its folder
// refuses one; anything else gets the whole text at commit.
void OutputStream::Private::open()
{
    if (target.error)
        return fail(target.error);
    if (target.descriptor >= 0) {
        mode = Mode::Descriptor;
        return;
    }
    const QByteArray &path = target.path;
    if (::stat(path.constData(), &existing) != 0) {
        if (errno != ENOENT)
            return fail(errno);
    } else {
        exists = true;
        if (S_ISDIR(existing.st_mode))
            return fail(EISDIR);
        if (!S_ISREG(existing.st_mode)) {
            mode = Mode::Device;
            return;
        }
        // Replacing would part the file from its other names.
        if (existing.st_nlink > 1) {
            mode = Mode::InPlace;
            return;
        }
    }
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = temporaryName(path);
        fd = temporaries::create(temp, 0666, &slot);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int e = errno;
        temp.clear();
        if (exists && folderRefused(e)) {
            mode = Mode::InPlace;
            return;
        }
        return fail(e);
    }
    mode = Mode::Replace;
    if (exists && !takeOwnerAndMode(fd, existing))
        fail(errno);
}

QString OutputStream::Private::commitReplace()
{
    if (fd < 0)
        fd = ::open(temp.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY); // set aside: fsync needs a descriptor
    if (fd < 0 || ::fsync(fd) != 0) {
        const int e = errno;
        fail(e);
        return cannotWrite(e);
    }
    const int closing = ::close(fd);
    fd = -1;
    if (closing != 0) {
        const int e = errno;
        fail(e);
        return cannotWrite(e);
    }
    if (::rename(temp.constData(), target.path.constData()) == 0) {
        temporaries::release(slot);
        slot = -1;
        temp.clear();
        return {};
    }
    const int e = errno;
    if (!(exists && folderRefused(e))) { // a sticky folder, another user's file
        fail(e);
        return cannotWrite(e);
    }
    // The file may still be written in place: with the text read back.
    Input back = readFile(paths::fromArgument(temp.constData()), std::numeric_limits<qint64>::max());
    removeTemporary();
    mode = Mode::Failed;
    if (!back.error.isEmpty())
        return cannotWrite(e);
    return rewriteInPlace(target.path, back.bytes);
}

QString OutputStream::Private::commitCollected()
{
    switch (mode) {
    case Mode::Descriptor: return writeDescriptor(target.descriptor, collected);
    case Mode::Device: return writeDevice(target.path, collected);
    case Mode::InPlace: return rewriteInPlace(target.path, collected);
    default: return cannotWrite(error);
    }
}

OutputStream::OutputStream(const QString &name) : d(std::make_unique<Private>())
{
    d->given = paths::toBytes(name);
    d->target = resolveOutput(d->given);
    d->open();
}

OutputStream::~OutputStream()
{
    if (d->mode == Private::Mode::Replace)
        d->removeTemporary();
}

void OutputStream::write(const char *bytes, qsizetype size)
{
    if (d->mode == Private::Mode::Failed || size <= 0)
        return;
    if (d->mode != Private::Mode::Replace) {
        d->collected.append(bytes, size);
        return;
    }
    if (!writeAll(d->fd, bytes, size))
        return d->fail(errno);
    d->written += size;
    // In slices of 8 MB: the disk is given large writes.
    if (d->written - d->handedOver >= 8 << 20) {
        handOver(d->fd, d->handedOver, d->written - d->handedOver);
        d->handedOver = d->written;
    }
}

bool OutputStream::failed() const
{
    return d->mode == Private::Mode::Failed;
}

void OutputStream::setAside()
{
    if (d->mode != Private::Mode::Replace || d->fd < 0)
        return;
    handOver(d->fd, d->handedOver, d->written - d->handedOver);
    const int closing = ::close(d->fd);
    d->fd = -1;
    if (closing != 0)
        d->fail(errno);
}

void OutputStream::rewind()
{
    d->collected.clear();
    if (d->mode == Private::Mode::Replace && (::ftruncate(d->fd, 0) != 0 || ::lseek(d->fd, 0, SEEK_SET) != 0))
        return d->fail(errno);
    d->written = d->handedOver = 0;
}

QString OutputStream::commit()
{
    const QString error = d->mode == Private::Mode::Replace ? d->commitReplace() : d->commitCollected();
    d->mode = Private::Mode::Failed;
    d->error = EBADF; // committed once
    const OutputTarget &target = d->target;
    // Say where a link led when that is what failed.
    if (error.isEmpty() || target.descriptor >= 0 || target.path.isEmpty() || target.path == d->given)
        return error;
    return Text::tr("%1 (the link leads to '%2')").arg(error, paths::display(paths::fromArgument(target.path.constData())));
}

QString writeOutput(const QString &name, const QByteArray &bytes)
{
    OutputStream out(name);
    out.write(bytes);
    return out.commit();
}

void removeTemporariesOnSignals()
{
    temporaries::installSignalHandlers();
}

#endif
