/*
 * Decodes bytes strictly, naming the place where they go wrong, and encodes a text back to the
 * same bytes. Codec::forName() hands UTF-16 and UTF-32 to the codecs of utf.h and gives QtCodec
 * the rest, probing a legacy encoding for the two flags that steer decode(). The mark decode()
 * finds has to be passed on to encode() or encodeCrlf(), since it also picks the form to write. To
 * place an error, a Stream decodes the bytes again in steps, and placeAfter() turns the text
 * before the error into a line and column.
 */
#include "codec.h"
#include "encodingtext.h"

#include "linebreaks.h"
#include "piecedecoder.h"
#include "utf.h"

#include <lineindex.h>

#include <QCoreApplication>
#include <QStringList>
#include <QtGlobal>

#include <cstring>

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
        if (m_utf8) {
            if (const std::unique_ptr<Codec> wide = utf::codecForMark(input))
                return wide->decode(input);
        }
        Decoded result;
        if (m_stateful) {
            result.error = m_refusal;
            return result;
        }
        QByteArray bytes = input;
        if (m_utf8 && bytes.startsWith(utf8Bom)) {
            result.bom = utf8Bom;
            bytes.remove(0, utf8Bom.size());
        }
        // Taken before decoding, because NUL is valid UTF-8: ASCII letters in UTF-16 such as 61 00
        // 62 00 decode without an error, and only the guess turns them into one.
        const utf::WideGuess guess = m_utf8 ? utf::guessWide(bytes) : utf::WideGuess();
        if (decodeAll(bytes, result.text)) {
            if (!guess.name.isEmpty()) {
                result.text.clear();
                result.error = quendorak::text::EncodingText::tr("this looks like %1 without a byte-order mark (NUL bytes between the "
                                                           "letters); give --encoding %2").arg(guess.display, guess.name);
                return result;
            }
            // UTF-8 and the single-byte encodings skip this second conversion; it runs just where
            // probe() could not show that the bytes come back.
            if (!m_exact)
                checkGivenBack(bytes, result);
            return result;
        }
        result.text.clear();
        result.error = quendorak::text::EncodingText::tr("not valid %1 at %2").arg(displayName(), placeOfError(bytes));
        if (m_utf8 && !guess.name.isEmpty())
            result.error += quendorak::text::EncodingText::tr("; it looks like %1: try --encoding %2").arg(guess.display, guess.name);
        else if (m_utf8)
            result.error += quendorak::text::EncodingText::tr("; try --encoding windows-1252");
        return result;
    }

    QByteArray encode(QStringView text, const QByteArray &bom) const override
    {
        if (const std::unique_ptr<Codec> wide = m_utf8 ? utf::codecForMark(bom) : nullptr)
            return wide->encode(text, bom);
        return encodePlain(text, bom);
    }
    QByteArray encodeCrlf(QStringView text, const QByteArray &bom) const override;
    bool decodesInPieces(const QByteArray &start) const override { return m_utf8 && !utf::codecForMark(start); }
    std::unique_ptr<PieceDecoder> pieceDecoder(const QByteArray &start) const override
    {
        return decodesInPieces(start) ? utf8PieceDecoder() : nullptr;
    }

    // Single-byte (every byte one character, and back) or not; keeping a
    // state between characters or not. Found by trying, since Qt does not say.
    void probe();
    // probe() sets the two flags apart: a stateful encoding is not exact, whatever the byte test
    // said.
    bool exact() const { return m_exact && !m_stateful; }

private:
    QByteArray encodePlain(QStringView text, const QByteArray &bom) const;
    bool decodeAll(const QByteArray &bytes, QString &out) const;
    std::unique_ptr<Stream> stream() const;

    // Refuses a text whose bytes would not come back the same.
    void checkGivenBack(const QByteArray &bytes, Decoded &result) const
    {
        const QByteArray back = encodePlain(result.text, QByteArray());
        if (back == bytes)
            return;
        // The first differing byte gives the place. Both sizes bound the loop, since the bytes
        // given back may be fewer or more than those read.
        qsizetype same = 0;
        while (same < back.size() && same < bytes.size() && back.constData()[same] == bytes.constData()[same])
            ++same;
        // Decoding just the equal bytes leaves out a character whose lead byte agrees but whose
        // next byte differs, so the place is that character's start.
        const QString before = stream()->feed(bytes.constData(), same);
        result.text.clear();
        result.error = quendorak::text::EncodingText::tr("%1 would not give back the same bytes at %2 (it has several forms for some "
                                                   "characters); exact encodings: %3").arg(displayName(), placeAfter(before), exactEncodings());
    }

    // Feeds a decoder a chunk at a time, then goes over the failing chunk
    // again one byte at a time. The place is where the bad sequence starts.
    QString placeOfError(const QByteArray &bytes) const
    {
        // With an error at byte 70000, the first chunk of 65536 passes and the second fails, so
        // goodUntil stays at 65536 and only the bytes from there on go one at a time.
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
        // A fresh decoder is needed, as the first has already taken in the bad bytes. The piece
        // that comes with the failure is not added, so the text ends before the bad sequence.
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
    // The defaults describe UTF-8, which forName() does not probe.
    bool m_exact = true, m_stateful = false;
    QString m_refusal; // why a stateful encoding is refused
};

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)

// A byte-order mark is kept as a character; none is ever written.
bool QtCodec::valid() const
{
    return QStringDecoder(m_name.constData()).isValid() && QStringEncoder(m_name.constData()).isValid();
}

QByteArray QtCodec::encodePlain(QStringView text, const QByteArray &bom) const
{
    // No flag asks for a mark, so the one passed in is the only one written.
    QStringEncoder encoder(m_name.constData(), QStringConverter::Flag::Stateless);
    return bom + QByteArray(encoder.encode(text));
}

bool QtCodec::decodeAll(const QByteArray &bytes, QString &out) const
{
    // Stateless makes a character cut off by the end of the input an error here, where no more
    // bytes can follow.
    QStringDecoder decoder(m_name.constData(), QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    out = decoder.decode(bytes);
    return !decoder.hasError();
}

class Qt6Stream : public Stream
{
public:
    // Without Stateless, a sequence cut between two calls waits for its remaining bytes, as
    // placeOfError() needs when it feeds single bytes.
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
    // Qt resolves the name, so other spellings it accepts reach the same form. Latin-1 and the
    // system encoding have no case below and go on to QtCodec as None.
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

QByteArray QtCodec::encodePlain(QStringView text, const QByteArray &bom) const
{
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    return bom + QTextCodec::codecForName(m_name)->fromUnicode(text.data(), int(text.size()), &state);
}

bool QtCodec::decodeAll(const QByteArray &bytes, QString &out) const
{
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    out = QTextCodec::codecForName(m_name)->toUnicode(bytes.constData(), bytes.size(), &state);
    // Bytes still waiting at the end count as an error too: a character was cut off.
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
    // An unknown name becomes 0, matches no case and ends as None; valid() then rejects it.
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

void QtCodec::probe()
{
    QByteArray up(256, '\0'), down(256, '\0');
    for (int b = 0; b < 256; ++b) {
        up[b] = char(b);
        down[b] = char(255 - b); // in one order or the other, a lead byte meets a byte that would follow it
    }
    QString upText, downText;
    // A byte that is invalid or joins the next one makes the decoding fail or the text differ from
    // 256 units. That is no refusal: decode() then compares the bytes of each text instead.
    m_exact = decodeAll(up, upText) && upText.size() == 256 && encodePlain(upText, QByteArray()) == up
              && decodeAll(down, downText) && downText.size() == 256 && encodePlain(downText, QByteArray()) == down;
    const QByteArray a = encodePlain(u"a", QByteArray());
    // An encoder that switches character sets writes an escape before and after the character. For
    // two in a row it writes that pair of escapes once, so the result is shorter than two copies
    // of the character alone. Several scripts are tried because an encoding need not hold them
    // all.
    for (const char16_t c : {u'\u00e9', u'\u3042', u'\u4e2d', u'\ud55c', u'\u0416', u'\u20ac', u'\u03b1'}) {
        const QString one(QChar{c});
        const QByteArray alone = encodePlain(one, QByteArray());
        if (encodePlain(one + one, QByteArray()) != alone + alone
            || encodePlain(QLatin1Char('a') + one + QLatin1Char('a'), QByteArray()) != a + alone + a) {
            m_stateful = true;
            m_refusal = quendorak::text::EncodingText::tr("%1 keeps a state between characters, so its bytes cannot be given back as "
                                                    "they were read; exact encodings: %2").arg(displayName(), exactEncodings());
            return;
        }
    }
}

// The usual encodings that always give back what they read.
QString findExactEncodings()
{
    QStringList exact;
    for (const char *name : {"utf-8", "utf-16", "utf-16le", "utf-16be", "utf-32", "utf-32le", "utf-32be"})
        exact << QString::fromLatin1(name);
    // None of these may be stateful: probe() would then ask exactEncodings() for its message while
    // the static there is still being set, which C++ does not allow.
    for (const char *name : {"windows-1250", "windows-1251", "windows-1252", "windows-1253", "windows-1254", "windows-1257",
                             "iso-8859-1", "iso-8859-2", "iso-8859-15", "cp437", "cp850", "cp852", "koi8-r", "macintosh"}) {
        QtCodec codec(name, false);
        if (!codec.valid())
            continue;
        codec.probe();
        if (codec.exact())
            exact << QString::fromLatin1(name);
    }
    return exact.join(QLatin1String(", "));
}

} // namespace

QString Codec::exactEncodings()
{
    static const QString names = findExactEncodings(); // the same for the whole run
    return names;
}

std::unique_ptr<Codec> Codec::forName(const QString &name)
{
    const utf::Form form = unicodeForm(name);
    if (form != utf::Form::None && form != utf::Form::Utf8)
        return utf::codec(form);
    auto codec = std::make_unique<QtCodec>(form == utf::Form::Utf8 ? QByteArray("UTF-8") : name.toLatin1(), form == utf::Form::Utf8);
    if (!codec->valid())
        return nullptr;
    // This has to follow valid(): probe() converts through the name without checking that Qt knows
    // it. UTF-8 is left out, as a run of all 256 byte values is not valid in it and would mark it
    // inexact.
    if (form != utf::Form::Utf8)
        codec->probe();
    return codec;
}

QString placeAfter(QStringView before)
{
    quendorak::text::LineWalker lines(before);
    lines.toOffset(before.size());
    qsizetype column = 1;
    for (QChar c : before.mid(lines.lineStart()))
        if (!c.isLowSurrogate())
            ++column; // count characters, not UTF-16 units
    return quendorak::text::EncodingText::tr("line %1, column %2").arg(lines.line() + 1).arg(column);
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
    if (const std::unique_ptr<Codec> wide = m_utf8 ? utf::codecForMark(bom) : nullptr)
        return wide->encodeCrlf(text, bom);
    // Tried out instead of looked up by name: where the two bytes come out otherwise, as in
    // EBCDIC, 0D and 0A cannot be searched for and the CRs go into the text before encoding.
    if (encodePlain(u"\r\n", QByteArray()) != QByteArray("\r\n"))
        return Codec::encodeCrlf(text, bom);
    const QByteArray plain = encodePlain(text, QByteArray());
    const char *p = plain.constData();
    const qsizetype n = plain.size();
    // Counted first, so that the output is allocated once at its exact size. For "a\nb\r\n", 5
    // bytes in UTF-8, lone is 1 and the output takes 6 bytes plus the mark.
    qsizetype lone = 0;
    for (qsizetype i = 0; i < n; ++i)
        lone += p[i] == '\n' && (i == 0 || p[i - 1] != '\r');
    QByteArray out(bom.size() + n + lone, Qt::Uninitialized);
    char *o = out.data();
    for (char c : bom)
        *o++ = c;
    // The test has to stay the same as in the count above, or the writes would not match the size
    // of the uninitialized buffer.
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == '\n' && (i == 0 || p[i - 1] != '\r'))
            *o++ = '\r';
        *o++ = p[i];
    }
    return out;
}
