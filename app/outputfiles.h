// How the command line writes its output files, piece by piece (POSIX
// only): the system calls behind OutputStream, one function each.
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

namespace outputfiles {

// "cannot write: REASON", with the system's wording for `error`.
QString cannotWrite(int error);

// Starts writing `size` bytes of a file being made from `from` to the disk,
// so that the fsync after the last ones has little left to wait for.
void handOver(int fd, qint64 from, qint64 size);

// Writes in slices. False with errno set.
bool writeAll(int fd, const char *p, qsizetype left);

// One of this process's descriptors, written as it is open.
QString writeDescriptor(int fd, const QByteArray &bytes);

// A device or a FIFO, opened and written in place.
QString writeDevice(const QByteArray &path, const QByteArray &bytes);

// A regular file that is not to be replaced (it has other hard links, or
// its folder allows no new file), overwritten in place with the complete
// text. What can be checked first is: the file-size limit, and room on the
// disk where the system can reserve it.
QString rewriteInPlace(const QByteArray &path, const QByteArray &bytes);

// Gives the file being made `existing`'s owner, group and permissions, as
// far as this process may; a set-user-ID or set-group-ID bit is kept only
// with the owner or group it was set for.
bool takeOwnerAndMode(int fd, const struct stat &existing);

// The temporary file's name beside `path`: ".NAME.RANDOM.tmp", with NAME
// shortened (at a character's start) when the whole would be too long a
// name for the folder.
QByteArray temporaryName(const QByteArray &path);

// A reference to the file at `path` that keeps it from being freed until
// it is closed, without opening the file itself (no device or FIFO is
// opened, nothing is read); -1 where the system has no such reference or
// the file is gone.
int holdReplaced(const QByteArray &path);

// Replacing a file could not even start for want of rights in its folder.
bool folderRefused(int error);

} // namespace outputfiles
