/*
 * Converts UTF-16 and UTF-32 bytes to text and back with one class, set at construction to a unit
 * of two or four bytes and a byte order. Decoding settles the order first, moves a byte-order mark
 * into the result's bom, then checks the rest unit by unit. Encoding takes a bom back and writes
 * it first, so a caller that wants the same bytes again must hand over the one decoding gave. The
 * free functions choose a form: by name, by mark, or by counting NUL bytes when there is no mark.
 */
#include "utf.h"
#include "encodingtext.h"

#include <QCoreApplication>

#include <cstring>

namespace utf {
namespace {

// FromMark leaves the order open until decode sees the bytes or encoded sees the bom.
enum class Order { FromMark, Little, Big };

class UtfCodec : public Codec
{
public:
    // Unit 4 with Big gives "UTF-32BE"; FromMark adds no suffix.
    UtfCodec(int unit, Order order)
        : Codec(QStringLiteral("UTF-%1%2").arg(unit * 8).arg(order == Order::Little ? QStringLiteral("LE") : order == Order::Big ? QStringLiteral("BE") : QString())),
          m_unit(unit), m_order(order)
    {
    }

    Decoded decode(const QByteArray &bytes) const override
    {
        Decoded result;
        const QByteArray little = mark(false), big = mark(true);
        const bool markedLittle = bytes.startsWith(little), markedBig = bytes.startsWith(big);
        bool bigEndian = m_order == Order::Big;
        const QString name = displayName();
        if (m_order == Order::FromMark) {
            if (!markedLittle && !markedBig) {
                // Empty input needs no mark: it decodes to empty text without an error.
                if (!bytes.isEmpty())
                    result.error = quendorak::text::EncodingText::tr("%1 text without a byte-order mark; give --encoding %2le or %2be")
                                       .arg(name, name.toLower());
                return result;
            }
            bigEndian = markedBig;
        } else if ((bigEndian && markedLittle) || (!bigEndian && markedBig)) {
            // The first six characters, such as "UTF-16", drop the LE or BE, so the message can
            // name the opposite order.
            result.error = quendorak::text::EncodingText::tr("the byte-order mark says %1%2, not %3").arg(name.left(6), bigEndian ? QStringLiteral("LE") : QStringLiteral("BE"), name);
            return result;
        }
        // A mark found here agrees with bigEndian, since a contrary one has already returned.
        if (markedLittle || markedBig)
            result.bom = bigEndian ? big : little;

        const auto *p = reinterpret_cast<const uchar *>(bytes.constData()) + result.bom.size();
        const qsizetype n = bytes.size() - result.bom.size();
        QString &text = result.text;
        text.reserve(n / m_unit);
        auto unitAt = [&](qsizetype i) -> quint32 {
            if (m_unit == 2)
                return bigEndian ? quint32(p[i] << 8 | p[i + 1]) : quint32(p[i + 1] << 8 | p[i]);
            // Each byte is widened before the shift: 0x80 or more shifted left by 24 would not fit
            // a signed int.
            return bigEndian ? quint32(p[i]) << 24 | quint32(p[i + 1]) << 16 | quint32(p[i + 2]) << 8 | p[i + 3]
                             : quint32(p[i + 3]) << 24 | quint32(p[i + 2]) << 16 | quint32(p[i + 1]) << 8 | p[i];
        };
        // placeAfter needs the text decoded so far, so the message is built before the text is
        // cleared; a failure never returns partial text.
        auto fail = [&]() {
            result.error = quendorak::text::EncodingText::tr("not valid %1 at %2").arg(name, placeAfter(text));
            result.text.clear();
            return result;
        };
        qsizetype i = 0;
        for (; i + m_unit <= n; i += m_unit) {
            const quint32 u = unitAt(i);
            if (m_unit == 4) {
                // Surrogates are not characters in UTF-32, and nothing lies above 0x10FFFF.
                if (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF))
                    return fail();
                // QString holds UTF-16, so U+1F600 becomes the pair D83D DE00.
                if (u > 0xFFFF) {
                    text += QChar::highSurrogate(u);
                    text += QChar::lowSurrogate(u);
                } else {
                    text += QChar(char16_t(u));
                }
                continue;
            }
            // The low half of a valid pair is consumed below, so one met here has no high half
            // before it.
            if (QChar::isLowSurrogate(u))
                return fail();
            if (QChar::isHighSurrogate(u)) {
                // The length test must come first, as it keeps unitAt from reading past the end.
                if (i + 4 > n || !QChar::isLowSurrogate(unitAt(i + 2)))
                    return fail();
                text += QChar(char16_t(u));
                // With the loop's own step this passes all four bytes of the pair.
                i += 2;
                text += QChar(char16_t(unitAt(i)));
                continue;
            }
            text += QChar(char16_t(u));
        }
        // Five bytes of UTF-16 leave i at 4, not 5.
        if (i != n)
            return fail(); // a unit cut short at the end
        return result;
    }

    QByteArray encode(QStringView text, const QByteArray &bom) const override
    {
        return encoded(text, bom, false);
    }

    QByteArray encodeCrlf(QStringView text, const QByteArray &bom) const override
    {
        return encoded(text, bom, true);
    }

    QByteArray encoded(QStringView text, const QByteArray &bom, bool crlf) const
    {
        // With FromMark, any bom but the big-endian mark, an empty one included, gives
        // little-endian.
        const bool bigEndian = m_order == Order::Big || (m_order == Order::FromMark && bom == mark(true));
        QByteArray out = bom;
        out.reserve(bom.size() + text.size() * m_unit);
        // Writes one unit: 0x1F600 in four bytes is 00 01 F6 00 big-endian and 00 F6 01 00
        // little-endian.
        auto put = [&](quint32 u) {
            for (int k = 0; k < m_unit; ++k) {
                const int shift = bigEndian ? 8 * (m_unit - 1 - k) : 8 * k;
                out += char((u >> shift) & 0xFF);
            }
        };
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            // A line feed that already follows a carriage return gets no second one: "a\nb\r\n"
            // becomes "a\r\nb\r\n".
            if (crlf && c == u'\n' && (i == 0 || text[i - 1] != QLatin1Char('\r')))
                put(u'\r');
            // Only UTF-32 joins a pair into one unit; UTF-16 writes both halves as they stand.
            if (m_unit == 4 && QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                put(QChar::surrogateToUcs4(c, text[i + 1].unicode()));
                ++i;
            } else {
                put(c);
            }
        }
        return out;
    }

private:
    // The lengths are given because a mark may contain NUL bytes, where a plain C string would
    // end.
    QByteArray mark(bool bigEndian) const
    {
        if (m_unit == 2)
            return bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
        return bigEndian ? QByteArray("\x00\x00\xFE\xFF", 4) : QByteArray("\xFF\xFE\x00\x00", 4);
    }

    int m_unit;
    Order m_order;
};

} // namespace

std::unique_ptr<Codec> codecForMark(const QByteArray &bytes)
{
    if (bytes.startsWith(QByteArray("\xFF\xFE\x00\x00", 4)) || bytes.startsWith(QByteArray("\x00\x00\xFE\xFF", 4)))
        return codec(Form::Utf32);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return codec(Form::Utf16);
    return nullptr;
}

WideGuess guessWide(const QByteArray &bytes)
{
    const qsizetype n = bytes.size();
    if (n < 2 || !std::memchr(bytes.constData(), 0, std::size_t(n)))
        return {};
    // Samples at most 64 KiB, cut to a multiple of four so that each of the four positions is
    // counted equally often.
    const qsizetype m = qMin<qsizetype>(n, 1 << 16) & ~qsizetype(3);
    qsizetype zeros[4] = {0, 0, 0, 0};
    for (qsizetype i = 0; i < m; ++i)
        zeros[i & 3] += bytes.constData()[i] == '\0';
    const qsizetype quads = m / 4, pairs = 2 * quads;
    auto guess = [](const char *name) { return WideGuess {QString::fromLatin1(name), QString::fromLatin1(name).toUpper()}; };
    if (quads >= 1 && n % 4 == 0) {
        // "A" is 41 00 00 00 here: the two high bytes must be NUL in nine of ten units, the lowest
        // in fewer than one of ten.
        if (zeros[2] * 10 >= quads * 9 && zeros[3] * 10 >= quads * 9 && zeros[0] * 10 < quads)
            return guess("utf-32le");
        if (zeros[0] * 10 >= quads * 9 && zeros[1] * 10 >= quads * 9 && zeros[3] * 10 < quads)
            return guess("utf-32be");
    }
    if (n % 2 != 0)
        return {};
    // An even length below four can only be two here.
    if (quads == 0) // two bytes
        return bytes[1] == '\0' && bytes[0] != '\0' ? guess("utf-16le") : bytes[0] == '\0' && bytes[1] != '\0' ? guess("utf-16be") : WideGuess();
    // "Abcd" in UTF-16LE has four pairs, odd 4 and even 0, which passes: NULs in at least half the
    // pairs, and over ten times as many on one side.
    const qsizetype even = zeros[0] + zeros[2], odd = zeros[1] + zeros[3];
    if (odd * 2 >= pairs && even * 10 < odd)
        return guess("utf-16le");
    if (even * 2 >= pairs && odd * 10 < even)
        return guess("utf-16be");
    return {};
}

std::unique_ptr<Codec> codec(Form form)
{
    switch (form) {
    case Form::Utf16: return std::make_unique<UtfCodec>(2, Order::FromMark);
    case Form::Utf16LE: return std::make_unique<UtfCodec>(2, Order::Little);
    case Form::Utf16BE: return std::make_unique<UtfCodec>(2, Order::Big);
    case Form::Utf32: return std::make_unique<UtfCodec>(4, Order::FromMark);
    case Form::Utf32LE: return std::make_unique<UtfCodec>(4, Order::Little);
    case Form::Utf32BE: return std::make_unique<UtfCodec>(4, Order::Big);
    // None and Utf8 end here, so callers must expect null.
    default: return nullptr;
    }
}

} // namespace utf
