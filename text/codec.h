// Text encodings for the host: decoding that refuses invalid bytes with the
// exact place of the first one, and encoding back in the same form.
//
// UTF-8 and the legacy encodings go through Qt's converters; UTF-16 and
// UTF-32 are decoded strictly here, since Qt's decoders replace what is
// invalid. A byte-order mark is taken off the text and written first again;
// as UTF-8, a UTF-16 or UTF-32 mark (bytes UTF-8 never holds) decodes the
// text in that form, and it is written back in it.
//
// Bytes are only ever given back as they were read: an encoding that keeps
// a state between characters (UTF-7, ISO-2022-JP, ...) is refused, and in
// one with several byte forms for a character (cp932, ...) a text that
// would not come back the same is refused, naming the exact encodings.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <memory>

class Codec
{
public:
    // An empty pointer when Qt knows no encoding of that name.
    static std::unique_ptr<Codec> forName(const QString &name);
    virtual ~Codec() = default;

    // The encoding's name as messages show it ("UTF-8", "windows-1252").
    QString displayName() const { return m_displayName; }

    struct Decoded {
        QString text;
        QString error;  // empty when every byte was valid
        QByteArray bom; // the byte-order mark the bytes began with, if any
    };
    virtual Decoded decode(const QByteArray &bytes) const = 0;
    // `bom` is what decode() found: written first, and for UTF-16 or UTF-32
    // named without a byte order it decides the order.
    virtual QByteArray encode(QStringView text, const QByteArray &bom) const = 0;
    // The same with every line feed that is not already after a carriage
    // return written as CRLF, without a widened copy of the text where the
    // encoding allows.
    virtual QByteArray encodeCrlf(QStringView text, const QByteArray &bom) const;
    // Whether bytes that begin with `start` (their first bytes, or the mark
    // decode() found), cut just after a line feed (0x0A), decode piece by
    // piece to the whole's text, and encode so: so in UTF-8, where that byte
    // is never part of another character, unless a UTF-16 or UTF-32 mark
    // makes the text that form.
    virtual bool decodesInPieces(const QByteArray &start) const
    {
        Q_UNUSED(start);
        return false;
    }

    // Decoding of bytes that come in pieces cut anywhere, also in the middle
    // of a character or of a CRLF: what a piece leaves unfinished is carried
    // over to the next. Each piece's text is appended to `text`.
    class PieceDecoder
    {
    public:
        virtual ~PieceDecoder() = default;
        virtual void feed(const char *bytes, qsizetype size, QString &text) = 0;
        // After the last piece: true when the pieces decode to the text
        // decode() gives for them whole, with no error and no mark other
        // than `bom`; false when only decode() of the whole gives the answer
        // (an invalid byte, a character cut by the end, NUL bytes that may
        // make the text look like UTF-16 or UTF-32).
        virtual bool finish(QString &text) = 0;
        QByteArray bom; // the byte-order mark the bytes began with, taken off
    };
    // For bytes that begin with `start` (at least their first four bytes, or
    // all of them), as decodesInPieces() allows; else null.
    virtual std::unique_ptr<PieceDecoder> pieceDecoder(const QByteArray &start) const
    {
        Q_UNUSED(start);
        return nullptr;
    }

    // The encodings that always give back the bytes they read, for messages.
    static QString exactEncodings();

protected:
    explicit Codec(QString displayName) : m_displayName(std::move(displayName)) {}

private:
    QString m_displayName;
};

// "line 3, column 12" for the end of `before`: lines end at CR, LF or CRLF,
// and columns count characters.
QString placeAfter(QStringView before);
