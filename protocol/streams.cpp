/*
 * Writes bytes to a descriptor and text to a C stream, reporting failure in the result, and
 * adjusts the parser's help text.
 */
#include "streams.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cerrno>
#include <unistd.h>

namespace protocol {

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // At most 1 MiB goes per call, so 2.5 MiB takes at least three.
        const auto n = ::write(fd, data, static_cast<unsigned>(std::min<qsizetype>(left, 1 << 20)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= n;
    }
    return true;
}

int print(const QString &text, std::FILE *to, int status)
{
    const QByteArray bytes = text.toLocal8Bit();
    const bool written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), to) == std::size_t(bytes.size());
    // Buffered text may fail only here, so the flush counts as well as the fwrite.
    return std::fflush(to) == 0 && written ? status : 1;
}

QString helpText(const QCommandLineParser &parser, const QString &program)
{
    QString text = parser.helpText();
    const QString startedAs = QCoreApplication::arguments().value(0);
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    // Only the first line is searched; without a newline, left(-1) gives the whole text.
    const qsizetype at = startedAs.isEmpty() ? -1 : text.left(lineEnd).indexOf(startedAs);
    if (at >= 0)
        text.replace(at, startedAs.size(), program);
    return text;
}

} // namespace protocol
