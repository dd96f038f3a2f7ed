#include "codec.h"

#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#include <QStringDecoder>
#include <QStringEncoder>
#else
#include <QTextCodec>
#endif

namespace {

bool namesUtf8(const QString &name)
{
    return name.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("utf8"), Qt::CaseInsensitive) == 0;
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)

// Qt 6: QStringDecoder and QStringEncoder. A byte-order mark is kept as a
// character (the host handles it), and no BOM is ever written.
constexpr auto decodeFlags = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

class Qt6Codec : public Codec
{
public:
    Qt6Codec(const QString &name, bool utf8) : Codec(utf8 ? QStringLiteral("UTF-8") : name, utf8), m_name(name.toLatin1()) {}

    bool valid() const { return QStringDecoder(m_name.constData()).isValid() && QStringEncoder(m_name.constData()).isValid(); }

    QByteArray encode(const QString &text) const override
    {
        QStringEncoder encoder(m_name.constData(), QStringConverter::Flag::Stateless);
        return encoder.encode(text);
    }

protected:
    bool decodeAll(const QByteArray &bytes, QString &out) const override
    {
        QStringDecoder decoder(m_name.constData(), decodeFlags);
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
    std::unique_ptr<Stream> stream() const override { return std::make_unique<Qt6Stream>(m_name); }

private:
    QByteArray m_name;
};

#else

// Qt 5: QTextCodec, told to leave byte-order marks alone in both directions.
class Qt5Codec : public Codec
{
public:
    Qt5Codec(const QString &name, bool utf8)
        : Codec(utf8 ? QStringLiteral("UTF-8") : name, utf8), m_codec(QTextCodec::codecForName(name.toLatin1()))
    {
    }

    bool valid() const { return m_codec != nullptr; }

    QByteArray encode(const QString &text) const override
    {
        QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
        return m_codec->fromUnicode(text.constData(), text.size(), &state);
    }

protected:
    bool decodeAll(const QByteArray &bytes, QString &out) const override
    {
        QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
        out = m_codec->toUnicode(bytes.constData(), bytes.size(), &state);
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
    std::unique_ptr<Stream> stream() const override { return std::make_unique<Qt5Stream>(m_codec); }

private:
    QTextCodec *m_codec;
};

#endif

} // namespace

std::unique_ptr<Codec> Codec::forName(const QString &name)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    auto codec = std::make_unique<Qt6Codec>(name, namesUtf8(name));
#else
    auto codec = std::make_unique<Qt5Codec>(name, namesUtf8(name));
#endif
    if (!codec->valid())
        return nullptr;
    return codec;
}

Codec::Decoded Codec::decode(const QByteArray &bytes) const
{
    Decoded result;
    if (decodeAll(bytes, result.text))
        return result;

    // Find the first bad byte: feed the decoder a chunk at a time, then go
    // over the failing chunk again one byte at a time. The position is the
    // character the bad sequence would have started.
    result.ok = false;
    constexpr qsizetype chunk = 1 << 16;
    qsizetype goodUntil = 0; // bytes decoded without an error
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
    const qsizetype lastBreak = before.lastIndexOf(QLatin1Char('\n'));
    result.line = before.count(QLatin1Char('\n')) + 1;
    const QStringView lastLine = QStringView(before).mid(lastBreak + 1);
    result.column = lastLine.size() + 1;
    for (QChar c : lastLine)
        if (c.isLowSurrogate())
            --result.column; // count characters, not UTF-16 units
    result.text.clear();
    return result;
}
