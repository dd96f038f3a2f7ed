// Reading one input whole: a file named on the command line, or standard
// input. Failures carry the system's reason.
#pragma once

#include <QByteArray>
#include <QString>

struct Input {
    QByteArray bytes;
    QString error; // empty when read whole
    bool tooLarge = false; // more than the limit asked for
};

// An input of more than `limit` bytes is refused (also one that has no
// end, such as /dev/zero); nothing of it is kept.
constexpr qint64 defaultInputLimit = qint64(2) << 30;
Input readFile(const QString &name, qint64 limit = defaultInputLimit);
Input readStdin(qint64 limit = defaultInputLimit);

// Standard descriptors that are closed at start-up are opened on /dev/null,
// so that no file this program opens takes their number; that they were
// closed is remembered, and reading or writing them is an error.
void guardStandardDescriptors();
bool standardDescriptorClosed(int fd);

// Whether `fd` was open when the program started (true when that was not
// recorded), so that a name such as /dev/fd/N never reaches a descriptor
// the program opened itself.
bool inheritedDescriptor(int fd);

// The pseudo-code of the program `file` (named `name` in messages), decoded
// from `encoding`; false after printing why it cannot be read. An unknown
// encoding is a usage error.
bool readPseudoCode(const QString &file, const QString &encoding, const QString &name, QString *text);

// "2 GiB", "64 KiB", or a number of bytes.
QString sizeText(qint64 bytes);
