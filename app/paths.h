// File names as the bytes the system gave, and file identity.
//
// A command-line argument that is not valid in the locale's encoding keeps
// its bytes: each undecodable byte 0xXY is held as the lone surrogate
// U+DCXY, so the name can be opened as it was passed and shown readably.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace paths {

QString fromArgument(const char *bytes);
QStringList arguments(int argc, char **argv);

// The bytes to pass to the system for a name made by fromArgument().
QByteArray toBytes(const QString &name);

// The name for messages: undecodable bytes shown as \xXY.
QString display(const QString &name);

// A file's device and inode, or none when it cannot be examined.
struct Identity {
    bool valid = false;
    quint64 device = 0, inode = 0;
    bool operator==(const Identity &o) const { return valid && o.valid && device == o.device && inode == o.inode; }
};
Identity identityOf(const QString &name); // follows symbolic links
Identity identityOfStdin();

// Whether a name exists, and whether it is a directory (links followed).
enum class Kind { Missing, Directory, Other };
Kind kindOf(const QString &name);

// The system's message for the last failed call (errno).
QString lastError();
QString errorText(int error);

// Creates a directory and its missing parents; false with `error` set.
bool makePath(const QString &dir, QString *error);

} // namespace paths
