#include "codec.h"
#include "runtext.h"

#include "linebreaks.h"
#include "utf.h"

#include <QCoreApplication>
#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#include <QStringDecoder>
#include <QStringEncoder>
#else
#include <QTextCodec>
#endif

namespace {

const QByteArray utf8Bom("\xEF\xBB\xBF");

// Incremental decoding, for finding where the first error is.
class Stream
{
public:
    virtual ~Stream() = default;
    virtual QString feed(const char *bytes, qsizetype size) = 0;
    virtual bool failed() const = 0;
};

// UTF-8 and the legacy encodings, through Qt. A UTF-8 byte-order mark is
// taken off before decoding.
class QtCodec : public Codec
{
public:
    QtCodec(const QByteArray &name, bool utf8) : Codec(utf8 ? QStringLiteral("UTF-8") : QString::fromLatin1(name)), m_name(name), m_utf8(utf8) {}

    bool valid() const;

    Decoded decode(const QByteArray &input) const override
    {
        Decoded result;
        QByteArray bytes = input;
        if (m_utf8 && bytes.startsWith(utf8Bom)) {
            result.bom = utf8Bom;
            bytes.remove(0, utf8Bom.size());
        }
        if (decodeAll(bytes, result.text))
            return result;
        result.text.clear();
        result.error = quendorak::run::RunText::tr("not valid %1 at %2").arg(displayName(), placeOfError(bytes));
        if (m_utf8)
            result.error += quendorak::run::RunText::tr("; try --encoding windows-1252");
        return result;
    }

    QByteArray encode(QStringView text, const QByteArray &bom) const override;
    QByteArray encodeCrlf(QStringView text, const QByteArray &bom) const override;
    bool decodesInPieces() const override { return m_utf8; }

private:
    bool decodeAll(const QByteArray &bytes, QString &out) const;
    std::unique_ptr<Stream> stream() const;

    // Feeds a decoder a chunk at a time, then goes over the failing chunk
    // again one byte at a time. The place is where the bad sequence starts.
    QString placeOfError(const QByteArray &bytes) const
    {
        constexpr qsizetype chunk = 1 << 16;
        qsizetype goodUntil = 0;
        {
            auto s = stream();
            while (goodUntil < bytes.size()) {
                const qsizetype n = qMin(chunk, bytes.size() - goodUntil);
                s->feed(bytes.constData() + goodUntil, n);
                if (s->failed())
                    break;
                goodUntil += n;
            }
        }
        auto s = stream();
        QString before = s->feed(bytes.constData(), goodUntil);
        for (qsizetype i = goodUntil; i < bytes.size(); ++i) {
            const QString piece = s->feed(bytes.constData() + i, 1);
            if (s->failed())
                break;
            before += piece;
        }
        // An incomplete sequence at the very end fails only the whole-input
        // decoding; its place is then the end of what was decoded.
        return placeAfter(before);
    }

    QByteArray m_name;
    bool m_utf8;
};

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)

// A byte-order mark is kept as a character; none is ever written.
bool QtCodec::valid() const
{
    return QStringDecoder(m_name.constData()).isValid() && QStringEncoder(m_name.constData()).isValid();
}

QByteArray QtCodec::encode(QStringView text, const QByteArray &bom) const
{
    QStringEncoder encoder(m_name.constData(), QStringConverter::Flag::Stateless);
    return bom + QByteArray(encoder.encode(text));
}

bool QtCodec::decodeAll(const QByteArray &bytes, QString &out) const
{
    QStringDecoder decoder(m_name.constData(), QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    out = decoder.decode(bytes);
    return !decoder.hasError();
}

class Qt6Stream : public Stream
{
public:
    explicit Qt6Stream(const QByteArray &name) : m_decoder(name.constData(), QStringConverter::Flag::ConvertInitialBom) {}
    QString feed(const char *bytes, qsizetype size) override { return m_decoder.decode(QByteArrayView(bytes, size)); }
    bool failed() const override { return m_decoder.hasError(); }

private:
    QStringDecoder m_decoder;
};

std::unique_ptr<Stream> QtCodec::stream() const
{
    return std::make_unique<Qt6Stream>(m_name);
}

utf::Form unicodeForm(const QString &name)
{
    const auto e = QStringConverter::encodingForName(name.toLatin1().constData());
    if (!e)
        return utf::Form::None;
    switch (*e) {
    case QStringConverter::Utf8: return utf::Form::Utf8;
    case QStringConverter::Utf16: return utf::Form::Utf16;
    case QStringConverter::Utf16LE: return utf::Form::Utf16LE;
    case QStringConverter::Utf16BE: return utf::Form::Utf16BE;
    case QStringConverter::Utf32: return utf::Form::Utf32;
    case QStringConverter::Utf32LE: return utf::Form::Utf32LE;
    case QStringConverter::Utf32BE: return utf::Form::Utf32BE;
    default: return utf::Form::None;
    }
}

#else

// Qt 5: QTextCodec, told to leave byte-order marks alone in both directions.
bool QtCodec::valid() const
{
    return QTextCodec::codecForName(m_name) != nullptr;
}

QByteArray QtCodec::encode(QStringView text, const QByteArray &bom) const
{
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    return bom + QTextCodec::codecForName(m_name)->fromUnicode(text.data(), int(text.size()), &state);
}

bool QtCodec::decodeAll(const QByteArray &bytes, QString &out) const
{
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    out = QTextCodec::codecForName(m_name)->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

class Qt5Stream : public Stream
{
public:
    explicit Qt5Stream(QTextCodec *codec) : m_decoder(codec->makeDecoder(QTextCodec::IgnoreHeader)) {}
    QString feed(const char *bytes, qsizetype size) override { return m_decoder->toUnicode(bytes, int(size)); }
    bool failed() const override { return m_decoder->hasFailure(); }

private:
    std::unique_ptr<QTextDecoder> m_decoder;
};

std::unique_ptr<Stream> QtCodec::stream() const
{
    return std::make_unique<Qt5Stream>(QTextCodec::codecForName(m_name));
}

utf::Form unicodeForm(const QString &name)
{
    const QTextCodec *codec = QTextCodec::codecForName(name.toLatin1());
    switch (codec ? codec->mibEnum() : 0) {
    case 106: return utf::Form::Utf8;
    case 1015: return utf::Form::Utf16;
    case 1014: return utf::Form::Utf16LE;
    case 1013: return utf::Form::Utf16BE;
    case 1017: return utf::Form::Utf32;
    case 1019: return utf::Form::Utf32LE;
    case 1018: return utf::Form::Utf32BE;
    default: return utf::Form::None;
    }
}

#endif

} // namespace

std::unique_ptr<Codec> Codec::forName(const QString &name)
{
    const utf::Form form = unicodeForm(name);
    if (form != utf::Form::None && form != utf::Form::Utf8)
        return utf::codec(form);
    auto codec = std::make_unique<QtCodec>(form == utf::Form::Utf8 ? QByteArray("UTF-8") : name.toLatin1(), form == utf::Form::Utf8);
    if (!codec->valid())
        return nullptr;
    return codec;
}

QString placeAfter(QStringView before)
{
    qsizetype line = 1, lineStart = 0;
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before[i] == QLatin1Char('\n') || (before[i] == QLatin1Char('\r') && (i + 1 >= before.size() || before[i + 1] != QLatin1Char('\n')))) {
            ++line;
            lineStart = i + 1;
        }
    }
    qsizetype column = 1;
    for (QChar c : before.mid(lineStart))
        if (!c.isLowSurrogate())
            ++column; // count characters, not UTF-16 units
    return quendorak::run::RunText::tr("line %1, column %2").arg(line).arg(column);
}

QByteArray Codec::encodeCrlf(QStringView text, const QByteArray &bom) const
{
    return encode(withCrlf(text), bom);
}

// In an encoding that writes CR and LF as the bytes 0x0D and 0x0A, and no
// other character with a last byte of either (UTF-8 and the ASCII-based
// legacy encodings), the CRs go in among the bytes: one pass over the
// output instead of a widened copy of the text.
QByteArray QtCodec::encodeCrlf(QStringView text, const QByteArray &bom) const
{
    if (encode(u"\r\n", QByteArray()) != QByteArray("\r\n"))
        return Codec::encodeCrlf(text, bom);
    const QByteArray plain = encode(text, QByteArray());
    const char *p = plain.constData();
    const qsizetype n = plain.size();
    qsizetype lone = 0;
    for (qsizetype i = 0; i < n; ++i)
        lone += p[i] == '\n' && (i == 0 || p[i - 1] != '\r');
    QByteArray out(bom.size() + n + lone, Qt::Uninitialized);
    char *o = out.data();
    for (char c : bom)
        *o++ = c;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == '\n' && (i == 0 || p[i - 1] != '\r'))
            *o++ = '\r';
        *o++ = p[i];
    }
    return out;
}
