/*
 * Decodes UTF-8 that arrives in pieces cut anywhere. feed() first gathers three bytes to see
 * whether they are a mark, then passes the rest to decode(), which appends text and notes errors,
 * NUL bytes and the last bytes seen. finish() has to come after the last piece: it releases bytes
 * still held back and judges the whole from those notes.
 */
#include "piecedecoder.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#include <QStringDecoder>
#else
#include <QTextCodec>
#endif

namespace {

const QByteArray utf8Bom("\xEF\xBB\xBF");

// Whether `tail`, the last bytes fed, ends inside a character.
bool endsInsideCharacter(const QByteArray &tail)
{
    qsizetype start = tail.size();
    while (start > 0 && (uchar(tail.at(start - 1)) & 0xC0) == 0x80)
        --start;
    if (start == 0)
        return start < tail.size(); // continuation bytes with no lead: an error the decoder saw
    const uchar lead = uchar(tail.at(start - 1));
    // For a tail ending in E3 81, the lead E3 needs three bytes and two are there, so the
    // character is cut.
    const qsizetype need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return tail.size() - (start - 1) < need;
}

// As QtCodec::decode() decodes UTF-8 whole: the first mark taken off, any
// later one kept as a character, every invalid byte an error.
class Utf8Pieces : public Codec::PieceDecoder
{
public:
    void feed(const char *bytes, qsizetype size, QString &text) override
    {
        if (size <= 0)
            return;
        // m_started is tested too, because startText() empties m_start and later pieces would
        // otherwise be gathered again.
        if (m_start.size() < utf8Bom.size() && !m_started) {
            // The mark is looked for in the first three bytes, however they come.
            const qsizetype take = std::min<qsizetype>(size, utf8Bom.size() - m_start.size());
            m_start.append(bytes, take);
            bytes += take;
            size -= take;
            if (m_start.size() < utf8Bom.size())
                return;
            startText(text);
        }
        decode(bytes, size, text);
    }

    bool finish(QString &text) override
    {
        // An input shorter than three bytes is still waiting in m_start.
        if (!m_started)
            startText(text);
        // A decoder that carries its state over reports no error for a cut character, so the tail
        // is looked at as well.
        return !m_failed && !m_nul && !endsInsideCharacter(m_tail);
    }

private:
    void startText(QString &text)
    {
        m_started = true;
        if (m_start == utf8Bom)
            bom = utf8Bom;
        else
            decode(m_start.constData(), m_start.size(), text);
        m_start.clear();
    }

    void decode(const char *bytes, qsizetype size, QString &text)
    {
        if (size <= 0)
            return;
        m_nul = m_nul || std::memchr(bytes, 0, std::size_t(size));
        // Four bytes hold the longest UTF-8 character; the older tail is kept because a piece may
        // be a single byte.
        m_tail.append(bytes + std::max<qsizetype>(0, size - 4), std::min<qsizetype>(size, 4));
        m_tail = m_tail.right(4);
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        const qsizetype at = text.size();
        // Room for the most that can come; the second resize drops what was not filled.
        text.resize(at + m_decoder.requiredSpace(size));
        const QChar *end = m_decoder.appendToBuffer(text.data() + at, QByteArrayView(bytes, size));
        text.resize(end - text.constData());
        m_failed = m_failed || m_decoder.hasError();
#else
        text += QTextCodec::codecForMib(106)->toUnicode(bytes, int(size), &m_state);
        m_failed = m_failed || m_state.invalidChars != 0;
#endif
    }

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    QStringDecoder m_decoder {QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom};
#else
    QTextCodec::ConverterState m_state {QTextCodec::IgnoreHeader};
#endif
    QByteArray m_start, m_tail;
    bool m_started = false, m_failed = false, m_nul = false;
};

} // namespace

std::unique_ptr<Codec::PieceDecoder> utf8PieceDecoder()
{
    return std::make_unique<Utf8Pieces>();
}
