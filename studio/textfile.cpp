#include "textfile.h"

#include "codec.h"
#include "runtext.h"

#include <lineindex.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <new>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(TextFile)
};

QString nameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

// Bytes that can only be a byte-order mark, longest first.
struct Mark {
    QByteArray bytes;
    const char *encoding;
};
const Mark marks[] = {
    {QByteArray("\x00\x00\xFE\xFF", 4), "utf-32"}, {QByteArray("\xFF\xFE\x00\x00", 4), "utf-32"},
    {QByteArray("\xEF\xBB\xBF"), "utf-8"},         {QByteArray("\xFE\xFF"), "utf-16"},
    {QByteArray("\xFF\xFE"), "utf-16"},
};

// The codec's hint names the command line's option; the studio's own way to
// choose an encoding is File > Open with Encoding.
QString withoutOptionHint(QString error)
{
    const QString hint = quendorak::run::RunText::tr("; try --encoding windows-1252");
    const qsizetype at = error.indexOf(hint);
    if (at >= 0)
        error.truncate(at);
    return error;
}

} // namespace

bool isSpecialFile(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode);
#else
    const QFileInfo info(path);
    return info.exists() && !info.isFile();
#endif
}

bool readRegularFile(const QString &path, QByteArray *bytes, QString *error)
{
    const QString name = nameOf(path);
    QFile file;
#ifdef Q_OS_UNIX
    // Opened without blocking (a FIFO would wait for a writer), then looked
    // at through the descriptor, so that nothing can be swapped in between.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = Text::tr("%1: %2").arg(name, qt_error_string(errno));
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *error = S_ISDIR(st.st_mode) ? Text::tr("%1 is a folder: choose a file in it").arg(name)
                                     : Text::tr("%1 is not a regular file (a device or a pipe): the studio opens only files").arg(name);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *error = Text::tr("%1: %2").arg(name, file.errorString());
        return false;
    }
#else
    const QFileInfo info(path);
    if (info.isDir()) {
        *error = Text::tr("%1 is a folder: choose a file in it").arg(name);
        return false;
    }
    if (info.exists() && !info.isFile()) {
        *error = Text::tr("%1 is not a regular file (a device or a pipe): the studio opens only files").arg(name);
        return false;
    }
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = Text::tr("%1: %2").arg(name, file.errorString());
        return false;
    }
#endif
    try {
        *bytes = file.readAll();
    } catch (const std::bad_alloc &) {
        *error = Text::tr("%1 is too large to open: not enough memory").arg(name);
        return false;
    }
    if (file.error() != QFileDevice::NoError) {
        *error = Text::tr("%1: %2").arg(name, file.errorString());
        return false;
    }
    return true;
}

QString detectEncoding(const QByteArray &bytes, const QString &fallback)
{
    for (const Mark &mark : marks)
        if (bytes.startsWith(mark.bytes))
            return QString::fromLatin1(mark.encoding);
    const std::unique_ptr<Codec> utf8 = Codec::forName(QStringLiteral("utf-8"));
    return utf8->decode(bytes).error.isEmpty() ? QStringLiteral("utf-8") : fallback;
}

bool TextFile::read(const QByteArray &bytes, const QString &encoding, QString *error)
{
    const std::unique_ptr<Codec> codec = Codec::forName(encoding);
    if (!codec) {
        *error = Text::tr("unknown encoding '%1'").arg(encoding);
        return false;
    }
    Codec::Decoded decoded = codec->decode(bytes);
    if (!decoded.error.isEmpty()) {
        *error = Text::tr("%1; open it with File > Open with Encoding").arg(withoutOptionHint(decoded.error));
        return false;
    }
    m_bytes = bytes;
    m_encoding = m_readEncoding = encoding;
    m_bom = decoded.bom;
    split(decoded.text);
    return true;
}

void TextFile::split(const QString &text)
{
    m_lines.clear();
    m_breaks.clear();
    QHash<QString, int> counts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The editor's paragraph separator ends a line too.
        const qsizetype length = text.at(i) == QChar::ParagraphSeparator ? 1 : quendorak::text::breakLength(text, i);
        if (!length)
            continue;
        m_lines << text.mid(start, i - start);
        m_breaks << text.mid(i, length);
        ++counts[m_breaks.last()];
        i += length - 1;
        start = i + 1;
    }
    m_lines << text.mid(start);
    m_breaks << QString();
    // The most common break, LF on a tie or when there is none.
    m_common = QStringLiteral("\n");
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(m_common))
            m_common = it.key();
    m_mixed = counts.size() > 1;
}

QString TextFile::lineBreaks() const
{
    if (m_mixed)
        return Text::tr("mixed");
    if (m_common == QLatin1String("\r\n"))
        return QStringLiteral("CRLF");
    if (m_common == QLatin1String("\r"))
        return QStringLiteral("CR");
    if (m_common == QString(QChar::ParagraphSeparator))
        return QStringLiteral("U+2029");
    return QStringLiteral("LF");
}

void TextFile::setEncoding(const QString &encoding)
{
    if (encoding.compare(m_encoding, Qt::CaseInsensitive) == 0)
        return;
    m_encoding = encoding;
    // UTF-16 and UTF-32 named without a byte order get a byte-order mark, so
    // that the file is recognised when it is opened again.
    const QString name = encoding.toLower().remove(QLatin1Char('-'));
    m_bom = name == QLatin1String("utf16") ? QByteArray("\xFF\xFE")
        : name == QLatin1String("utf32")   ? QByteArray("\xFF\xFE\x00\x00", 4)
                                            : QByteArray();
}

bool TextFile::write(const QStringList &lines, QByteArray *bytes, QString *error) const
{
    // The lines untouched before and after the edits keep their breaks; in
    // between, the new lines take the old ones' breaks in order (one for one
    // when lines were edited in place), the last old one's for any more.
    const qsizetype n = m_lines.size(), m = lines.size();
    qsizetype prefix = 0;
    while (prefix < n && prefix < m && lines.at(prefix) == m_lines.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < n - prefix && suffix < m - prefix && lines.at(m - 1 - suffix) == m_lines.at(n - 1 - suffix))
        ++suffix;
    const qsizetype oldMiddle = n - prefix - suffix;
    const auto breakOf = [&](qsizetype i) -> QString {
        if (i < prefix)
            return m_breaks.at(i);
        if (i >= m - suffix)
            return m_breaks.at(n - (m - i));
        if (oldMiddle == 0)
            return QString();
        return m_breaks.at(prefix + qMin(i - prefix, oldMiddle - 1));
    };
    QString text;
    for (qsizetype i = 0; i < m; ++i) {
        text += lines.at(i);
        if (i + 1 < m) {
            const QString b = breakOf(i);
            text += b.isEmpty() ? m_common : b; // an old last line gets one now
        }
    }
    const std::unique_ptr<Codec> codec = Codec::forName(m_encoding);
    if (!codec) {
        *error = Text::tr("unknown encoding '%1'").arg(m_encoding);
        return false;
    }
    QByteArray out = codec->encode(text, m_bom);
    // An encoding that cannot hold every character would lose some: refuse.
    const Codec::Decoded back = codec->decode(out);
    if (!back.error.isEmpty() || back.text != text) {
        *error = Text::tr("the text holds characters that %1 cannot hold; save it as UTF-8 (File > Save with Encoding > utf-8)")
                     .arg(codec->displayName());
        return false;
    }
    *bytes = std::move(out);
    return true;
}

TextFile TextFile::sameForm() const
{
    TextFile form = *this;
    form.m_lines.clear();
    form.m_breaks.clear();
    form.m_bytes.clear();
    return form;
}

void TextFile::saved(const QByteArray &bytes, const QStringList &lines)
{
    // What was written is read back the same way, with its breaks; it
    // decodes, since write() checked that.
    QString ignored;
    if (!read(bytes, m_encoding, &ignored)) {
        m_bytes = bytes;
        m_lines = lines;
    }
}
