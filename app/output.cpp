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

void OutputStream::sync() {}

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
#include "outputfiles.h"
#include "outputtarget.h"
#include "temporaries.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace outputfiles;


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
    bool synced = false;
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
    void syncReplace();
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

void OutputStream::Private::syncReplace()
{
    if (fd < 0)
        fd = ::open(temp.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY); // set aside: fsync needs a descriptor
    if (fd < 0 || ::fsync(fd) != 0)
        return fail(errno);
    const int closing = ::close(fd);
    fd = -1;
    if (closing != 0)
        return fail(errno);
    synced = true;
}

QString OutputStream::Private::commitReplace()
{
    if (!synced)
        syncReplace();
    if (mode != Mode::Replace)
        return cannotWrite(error);
    // The rename runs under the folder's lock, and would free the replaced
    // file there too (truncating it and, on a disk mounted with `discard`,
    // waiting for its blocks to be trimmed), one rename at a time. Held open,
    // that file is freed by the close after the lock, in parallel with the
    // other threads' renames.
    const int replaced = exists ? holdReplaced(target.path) : -1;
    const int renamed = ::rename(temp.constData(), target.path.constData());
    const int e = errno;
    if (replaced >= 0)
        ::close(replaced); // a path reference only: nothing written, nothing to report
    if (renamed == 0) {
        temporaries::release(slot);
        slot = -1;
        temp.clear();
        return {};
    }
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

void OutputStream::sync()
{
    if (d->mode == Private::Mode::Replace && !d->synced)
        d->syncReplace();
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
