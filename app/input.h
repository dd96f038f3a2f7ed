// Reading one input whole: a file named on the command line, or standard
// input. Failures carry the system's reason.
#pragma once

#include "codec.h"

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

// A large regular file decoded as it is read, piece by piece, so that its
// bytes are never held whole. `decoded` is false, with nothing kept, when
// only reading it whole gives the answer: it is not a regular file of at
// least `smallest` bytes, its encoding cannot be decoded in pieces, it is
// larger than `limit`, it cannot be read, or its bytes do not decode
// exactly as decode() would decode them whole (see Codec::PieceDecoder).
struct DecodedFile {
    bool decoded = false;
    QString text;
    QByteArray bom;
};
DecodedFile decodeFileInPieces(const QString &name, const Codec &codec, qint64 limit, qsizetype smallest,
                               qsizetype chunk = 4 << 20);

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
