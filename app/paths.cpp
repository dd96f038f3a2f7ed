/*
 * Carries file names between the system's bytes and QString, and answers questions about the files
 * they name. fromArgument keeps a byte it cannot decode as a lone surrogate, toBytes turns it back
 * for the POSIX calls, and display spells it in hex for messages. The lookups keep no state
 * between calls and look at the file system afresh; on Windows they go through Qt instead of stat
 * and mkdir.
 */
#include "paths.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <QDir>
#include <QFileInfo>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace paths {

namespace {
constexpr char16_t escapeBase = 0xDC00; // U+DC80..U+DCFF hold bytes 0x80..0xFF
}

QString fromArgument(const char *bytes)
{
    const QByteArray raw(bytes);
    const QString decoded = QFile::decodeName(raw);
    // Encoding the name again is the test: if the same bytes come back, nothing needs escaping.
    if (QFile::encodeName(decoded) == raw)
        return decoded;
    // Not a faithful round trip: decode the valid UTF-8 runs, escape the rest.
    QString out;
    const auto *s = reinterpret_cast<const unsigned char *>(raw.constData());
    const qsizetype n = raw.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = s[i];
        // The lead byte gives the length: 0xC3 means 2 and 0xE2 means 3, while a stray
        // continuation byte such as 0xA9 gives 0 and is escaped.
        int len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k)
            ok = (s[i + k] & 0xC0) == 0x80;
        if (ok) {
            const QString piece = QString::fromUtf8(raw.constData() + i, len);
            // Comparing the bytes rejects sequences that pass the bit test but are not valid
            // UTF-8, such as overlong forms. A real U+FFFD in the name is escaped as well, as
            // three bytes.
            ok = piece.toUtf8() == raw.mid(i, len) && !piece.contains(QChar::ReplacementCharacter);
            if (ok) {
                out += piece;
                i += len;
                continue;
            }
        }
        // Byte 0xE9 becomes U+DCE9. Only one byte is consumed, so decoding can resume at the very
        // next one.
        out += QChar(char16_t(escapeBase + c));
        ++i;
    }
    return out;
}

QStringList arguments(int argc, char **argv)
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << fromArgument(argv[i]);
    return list;
}

QByteArray toBytes(const QString &name)
{
    bool escaped = false;
    for (QChar c : name)
        escaped = escaped || (c.unicode() >= escapeBase + 0x80 && c.unicode() <= escapeBase + 0xFF);
    if (!escaped)
        return QFile::encodeName(name);
    QByteArray out;
    QString run;
    for (QChar c : name) {
        if (c.unicode() >= escapeBase + 0x80 && c.unicode() <= escapeBase + 0xFF) {
            // The collected run goes out before the escaped byte, which keeps the bytes in order.
            out += QFile::encodeName(run);
            run.clear();
            out += char(c.unicode() - escapeBase);
        } else {
            run += c;
        }
    }
    return out + QFile::encodeName(run);
}

QString display(const QString &name)
{
    QString out;
    for (QChar c : name) {
        // The difference lies between 0x80 and 0xFF, so it has two hex digits without padding:
        // U+DC8F shows as \x8F.
        if (c.unicode() >= escapeBase + 0x80 && c.unicode() <= escapeBase + 0xFF)
            out += QStringLiteral("\\x") + QString::number(c.unicode() - escapeBase, 16).toUpper();
        else
            out += c;
    }
    return out;
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString lastError()
{
    // Call this straight after the failed call, before anything else can change errno.
    return errorText(errno);
}

#ifndef Q_OS_WIN

Identity identityOf(const QString &name)
{
    struct stat st;
    // The empty result is not valid and so equals no identity, not even another empty one: two
    // missing files never count as the same.
    if (::stat(toBytes(name).constData(), &st) != 0)
        return {};
    return {true, quint64(st.st_dev), quint64(st.st_ino)};
}

Kind kindOf(const QString &name)
{
    struct stat st;
    if (::stat(toBytes(name).constData(), &st) != 0)
        return Kind::Missing;
    return S_ISDIR(st.st_mode) ? Kind::Directory : Kind::Other;
}

Identity identityOfStdin()
{
    struct stat st;
    // Only a regular file gets an identity; a pipe or a terminal on standard input matches
    // nothing.
    if (::fstat(0, &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return {true, quint64(st.st_dev), quint64(st.st_ino)};
}

bool makePath(const QString &dir, QString *error)
{
    const QByteArray bytes = toBytes(dir);
    // Create each prefix that ends at a slash, then the whole path.
    for (qsizetype i = 1; i <= bytes.size(); ++i) {
        // For "/a/b" this makes "/a" and then "/a/b"; starting at 1 keeps the leading slash from
        // giving an empty prefix.
        if (i < bytes.size() && bytes.at(i) != '/')
            continue;
        const QByteArray prefix = bytes.left(i);
        // EEXIST is also what a plain file of that name gives. Midway, the next mkdir then fails;
        // at the end, the stat below catches it.
        if (::mkdir(prefix.constData(), 0777) != 0 && errno != EEXIST) {
            *error = lastError();
            return false;
        }
    }
    struct stat st;
    if (::stat(bytes.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *error = errorText(ENOTDIR);
        return false;
    }
    return true;
}

#else

// Windows: names are UTF-16 already; identity by canonical path.
Identity identityOf(const QString &name)
{
    // The canonical path is empty for a file that does not exist. Lower case makes Report.txt and
    // report.txt one file.
    const QString canonical = QFileInfo(name).canonicalFilePath().toLower();
    if (canonical.isEmpty())
        return {};
    return {true, 0, quint64(qHash(canonical))};
}

Identity identityOfStdin()
{
    return {};
}

Kind kindOf(const QString &name)
{
    const QFileInfo info(name);
    return !info.exists() ? Kind::Missing : info.isDir() ? Kind::Directory : Kind::Other;
}

bool makePath(const QString &dir, QString *error)
{
    if (QDir().mkpath(dir))
        return true;
    *error = QStringLiteral("cannot create it");
    return false;
}

#endif

} // namespace paths
