#include "input.h"
#include "options.h"
#include "text.h"

#include "paths.h"

#include <QCoreApplication>

#include <cerrno>

#ifdef Q_OS_WIN
#include <QFile>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

bool stdinWasClosed = false;

#ifndef Q_OS_WIN
// Reads `fd` to its end; false with errno set on a read error.
bool readAll(int fd, QByteArray &out, qsizetype sizeHint)
{
    out.reserve(sizeHint > 0 ? sizeHint + 1 : 1 << 16);
    for (;;) {
        if (out.capacity() - out.size() < 4096)
            out.reserve(out.capacity() * 2);
        const qsizetype room = out.capacity() - out.size();
        const qsizetype old = out.size();
        out.resize(out.capacity());
        const ssize_t n = ::read(fd, out.data() + old, std::size_t(room));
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

#ifndef Q_OS_WIN

void guardStandardDescriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        if (fd == 0)
            stdinWasClosed = true;
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

Input readStdin()
{
    Input in;
    if (stdinWasClosed) {
        in.error = Text::tr("cannot read standard input: it is closed");
        return in;
    }
    // Typed at a terminal, the program has no visible end: say how to give one.
    if (::isatty(0))
        printError(Text::tr("quendorak: reading the program from standard input; end it with Ctrl-D on a line of its own"));
    struct stat st;
    const qsizetype hint = ::fstat(0, &st) == 0 && S_ISREG(st.st_mode) ? qsizetype(st.st_size) : 0;
    if (!readAll(0, in.bytes, hint)) {
        in.error = Text::tr("cannot read standard input: %1").arg(paths::lastError());
        in.bytes.clear();
    }
    return in;
}

Input readFile(const QString &name)
{
    Input in;
    const int fd = ::open(paths::toBytes(name).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        in.error = error == ENOENT ? Text::tr("no such file") : Text::tr("cannot read: %1").arg(paths::errorText(error));
        return in;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        in.error = Text::tr("is a directory");
        return in;
    }
    if (!readAll(fd, in.bytes, S_ISREG(st.st_mode) ? qsizetype(st.st_size) : 0)) {
        in.error = Text::tr("cannot read: %1").arg(paths::lastError());
        in.bytes.clear();
    }
    ::close(fd);
    return in;
}

#else

void guardStandardDescriptors() {}

Input readStdin()
{
    Input in;
    QFile f;
    if (!f.open(stdin, QIODevice::ReadOnly)) {
        in.error = Text::tr("cannot read standard input: %1").arg(f.errorString());
        return in;
    }
    in.bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        in.error = Text::tr("cannot read standard input: %1").arg(f.errorString());
        in.bytes.clear();
    }
    return in;
}

Input readFile(const QString &name)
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
    in.bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        in.error = Text::tr("cannot read: %1").arg(f.errorString());
        in.bytes.clear();
    }
    return in;
}

#endif
