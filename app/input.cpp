/*
 * Reads a file or standard input whole into an Input, or decodes a large file into text piece by
 * piece. Each platform branch has its own readAll, which asks for one byte past the limit to tell
 * an input that just fits from one too large; readStdin and readFile turn its failures into
 * messages and drop the partial bytes. Outside Windows, guardStandardDescriptors fills the
 * start-up records that the descriptor queries and readStdin consult, so it has to run before
 * other code opens files. readPseudoCode chains readFile and a codec for callers that want text.
 */
#include "input.h"
#include "options.h"
#include "text.h"

#include "paths.h"

#include "codec.h"

#include <QCoreApplication>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <limits>
#include <memory>

#ifdef Q_OS_WIN
#include <QFile>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Indexed by descriptor. Needed because a closed descriptor looks open once
// guardStandardDescriptors has put it on /dev/null.
bool closedAtStart[3] = {false, false, false};

// The most bytes a QByteArray holds (Qt 5 counts them in an int).
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
constexpr qint64 mostHeld = std::numeric_limits<int>::max() - 64;
#else
// Half the range, so that limit + 1 in readAll cannot overflow.
constexpr qint64 mostHeld = std::numeric_limits<qsizetype>::max() / 2;
#endif

QString tooLargeText(qint64 limit)
{
    // From mostHeld up it is the build that refuses, so the message names no limit the user could
    // raise.
    if (limit >= mostHeld)
        return Text::tr("larger than %1, the most this build can hold").arg(sizeText(mostHeld));
    return Text::tr("larger than %1, the input size limit").arg(sizeText(limit));
}

#ifndef Q_OS_WIN
// The descriptors the program was started with (the first 1024).
std::bitset<1024> openAtStart;
bool descriptorsRecorded = false;

// Reads `fd` to its end; false with errno set on a read error, and with
// `*over` set when there is more than `limit`.
bool readAll(int fd, QByteArray &out, qsizetype sizeHint, qint64 limit, bool *over)
{
    limit = std::min(limit, mostHeld);
    // With a limit of 100 this asks for 101 bytes: an input of 101 or more exceeds the limit on
    // the next pass, while one of exactly 100 ends with a read of 0.
    out.reserve(qsizetype(std::min<qint64>(sizeHint > 0 ? sizeHint + 1 : 1 << 16, limit + 1)));
    for (;;) {
        if (out.size() > limit) {
            *over = true;
            return false;
        }
        // Doubling keeps the copying in proportion to the input when its size is not known ahead.
        if (out.capacity() - out.size() < 4096)
            out.reserve(qsizetype(std::min<qint64>(std::max<qint64>(qint64(out.capacity()) * 2, 1 << 16), limit + 1)));
        const qsizetype room = qsizetype(std::min<qint64>(out.capacity() - out.size(), limit + 1 - out.size()));
        const qsizetype old = out.size();
        // Makes the spare capacity writable for read(); the size is cut back afterwards to the
        // bytes that really came.
        out.resize(out.capacity());
        const ssize_t n = ::read(fd, out.data() + old, std::size_t(room));
        // A signal interrupted the read before any byte arrived, so trying again loses nothing.
        if (n < 0 && errno == EINTR) {
            out.resize(old);
            continue;
        }
        out.resize(old + (n > 0 ? n : 0));
        if (n == 0)
            return true;
        if (n < 0)
            return false;
    }
}
#endif

} // namespace

bool standardDescriptorClosed(int fd)
{
    // The range test comes first and keeps the index inside the array.
    return fd >= 0 && fd <= 2 && closedAtStart[fd];
}

QString sizeText(qint64 bytes)
{
    static const char *const units[] = {"KiB", "MiB", "GiB", "TiB"};
    QString text = Text::tr("%1 bytes").arg(bytes);
    // 2147483648 divides three times and gives "2 GiB"; 1536 leaves a remainder at once and stays
    // "1536 bytes". Zero is excluded because it divides evenly each time and would end as "0 TiB".
    for (int k = 0; k < 4 && bytes > 0 && bytes % 1024 == 0; ++k) {
        bytes /= 1024;
        text = QStringLiteral("%1 %2").arg(bytes).arg(QLatin1String(units[k]));
    }
    return text;
}

#ifndef Q_OS_WIN

void guardStandardDescriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        closedAtStart[fd] = true;
        // open() takes the lowest free number, which is fd itself when the lower ones are filled;
        // dup2 covers the other case.
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
    // Descriptors just put on /dev/null are open by now, so they are left out explicitly.
    for (int fd = 0; fd < int(openAtStart.size()); ++fd)
        openAtStart[std::size_t(fd)] = ::fcntl(fd, F_GETFD) != -1 && !(fd <= 2 && closedAtStart[fd]);
    descriptorsRecorded = true;
}

bool inheritedDescriptor(int fd)
{
    if (!descriptorsRecorded)
        return true;
    // Numbers from 1024 up are not recorded and count as not inherited.
    return fd >= 0 && fd < int(openAtStart.size()) && openAtStart[std::size_t(fd)];
}

Input readStdin(qint64 limit)
{
    Input in;
    // Descriptor 0 is on /dev/null in this case and would read as an empty program without an
    // error.
    if (closedAtStart[0]) {
        in.error = Text::tr("cannot read standard input: it is closed");
        return in;
    }
    // Typed at a terminal, the program has no visible end: say how to give one.
    if (::isatty(0))
        printError(Text::tr("quendorak: reading the program from standard input; end it with Ctrl-D on a line of its own"));
    struct stat st;
    // Only a regular file's size foretells how much will come; for a pipe the hint is 0 and
    // readAll picks its own first size.
    const qsizetype hint = ::fstat(0, &st) == 0 && S_ISREG(st.st_mode) ? qsizetype(st.st_size) : 0;
    bool over = false;
    if (!readAll(0, in.bytes, hint, limit, &over)) {
        in.error = over ? tooLargeText(limit) : Text::tr("cannot read standard input: %1").arg(paths::lastError());
        in.tooLarge = over && limit < mostHeld; // a limit that can be raised
        in.bytes = QByteArray();
    }
    return in;
}

Input readFile(const QString &name, qint64 limit)
{
    Input in;
    const int fd = ::open(paths::toBytes(name).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Kept first, since the calls that build the message may change errno.
        const int error = errno;
        in.error = error == ENOENT ? Text::tr("no such file") : Text::tr("cannot read: %1").arg(paths::errorText(error));
        return in;
    }
    // Zeroed, so that after a failed fstat the file counts as neither directory nor regular file
    // and is simply read.
    struct stat st {};
    // Opening a directory read-only succeeds, so it has to be told apart here.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        in.error = Text::tr("is a directory");
        return in;
    }
    // A size already past the limit is refused without reading; readAll still checks the limit for
    // files that grow or report no size.
    bool over = S_ISREG(st.st_mode) && qint64(st.st_size) > std::min(limit, mostHeld);
    if (over || !readAll(fd, in.bytes, S_ISREG(st.st_mode) ? qsizetype(st.st_size) : 0, limit, &over)) {
        // The reason is fetched before close(), which could change errno.
        in.error = over ? tooLargeText(limit) : Text::tr("cannot read: %1").arg(paths::lastError());
        in.tooLarge = over && limit < mostHeld; // a limit that can be raised
        in.bytes = QByteArray();
    }
    ::close(fd);
    return in;
}

DecodedFile decodeFileInPieces(const QString &name, const Codec &codec, qint64 limit, qsizetype smallest, qsizetype chunk)
{
    DecodedFile file;
    const int fd = ::open(paths::toBytes(name).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return file;
    struct stat st {};
    std::unique_ptr<Codec::PieceDecoder> decoder;
    QByteArray bytes;
    // A failed condition skips the loop and leads to the empty result below, after the descriptor
    // is closed.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && qint64(st.st_size) >= smallest
              && qint64(st.st_size) <= std::min(limit, mostHeld);
    if (ok) {
        // No more characters than bytes: the text is never moved while read.
        file.text.reserve(qsizetype(st.st_size) + 16);
        bytes.resize(std::max<qsizetype>(chunk, 4));
    }
    qint64 total = 0;
    while (ok) {
        // The first piece holds at least the four bytes a mark may take.
        const ssize_t n = ::read(fd, bytes.data(), std::size_t(decoder ? std::max<qsizetype>(chunk, 1) : bytes.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Only this line leaves the loop with success: the end was reached, a decoder exists
            // and it accepts the end. An empty file has no decoder and so is not decoded here.
            ok = n == 0 && decoder && decoder->finish(file.text);
            break;
        }
        total += n;
        // The size was checked before the loop, but the file may have grown since.
        if (total > limit) {
            ok = false;
            break;
        }
        // The first piece chooses the decoder and is then fed to it from its first byte, like the
        // later ones.
        if (!decoder && !(decoder = codec.pieceDecoder(bytes.left(qsizetype(n)))))
            ok = false;
        else
            decoder->feed(bytes.constData(), qsizetype(n), file.text);
    }
    ::close(fd);
    // A fresh result drops the text decoded so far.
    if (!ok)
        return DecodedFile();
    file.decoded = true;
    file.bom = decoder->bom;
    return file;
}

#else

DecodedFile decodeFileInPieces(const QString &, const Codec &, qint64, qsizetype, qsizetype)
{
    // On Windows the answer is the one that sends callers to reading whole.
    return {};
}

void guardStandardDescriptors() {}

bool inheritedDescriptor(int)
{
    return true;
}

namespace {

// Reads `f` to its end, at most `limit` bytes; false on a read error, and
// with `*over` set when there is more.
bool readAll(QFile &f, QByteArray &out, qint64 limit, bool *over)
{
    limit = std::min(limit, mostHeld);
    for (;;) {
        const qsizetype old = out.size();
        // At most 1 MiB a time and one byte past the limit. old never exceeds the limit here, so
        // room is at least 1.
        const qint64 room = std::min<qint64>(1 << 20, limit + 1 - old);
        out.resize(old + qsizetype(room));
        const qint64 n = f.read(out.data() + old, room);
        out.resize(old + qsizetype(std::max<qint64>(n, 0)));
        if (n < 0)
            return false;
        if (out.size() > limit) {
            *over = true;
            return false;
        }
        if (n == 0)
            return true;
    }
}

} // namespace

Input readStdin(qint64 limit)
{
    Input in;
    QFile f;
    if (!f.open(stdin, QIODevice::ReadOnly)) {
        in.error = Text::tr("cannot read standard input: %1").arg(f.errorString());
        return in;
    }
    bool over = false;
    if (!readAll(f, in.bytes, limit, &over)) {
        in.error = over ? tooLargeText(limit) : Text::tr("cannot read standard input: %1").arg(f.errorString());
        in.tooLarge = over && limit < mostHeld; // a limit that can be raised
        in.bytes = QByteArray();
    }
    return in;
}

Input readFile(const QString &name, qint64 limit)
{
    Input in;
    QFile f(name);
    if (!f.exists()) {
        in.error = Text::tr("no such file");
        return in;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        in.error = Text::tr("cannot read: %1").arg(f.errorString());
        return in;
    }
    bool over = false;
    if (!readAll(f, in.bytes, limit, &over)) {
        in.error = over ? tooLargeText(limit) : Text::tr("cannot read: %1").arg(f.errorString());
        in.tooLarge = over && limit < mostHeld; // a limit that can be raised
        in.bytes = QByteArray();
    }
    return in;
}

#endif

bool readPseudoCode(const QString &file, const QString &encoding, const QString &name, QString *text)
{
    const std::unique_ptr<Codec> codec = Codec::forName(encoding);
    // usageError does not return, so codec is set from here on.
    if (!codec)
        usageError(Text::tr("unknown encoding '%1'").arg(encoding));
    // Read under the default limit; *text is assigned only after both reading and decoding
    // succeed.
    const Input input = readFile(file);
    if (!input.error.isEmpty()) {
        printError(Text::tr("%1: %2").arg(name, input.error));
        return false;
    }
    Codec::Decoded decoded = codec->decode(input.bytes);
    if (!decoded.error.isEmpty()) {
        printError(Text::tr("%1: %2").arg(name, decoded.error));
        return false;
    }
    *text = std::move(decoded.text);
    return true;
}
