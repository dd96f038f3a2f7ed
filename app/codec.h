// Text encodings for the host: Qt's decoders and encoders, with the exact
// place of the first byte that is not valid in the chosen encoding.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class Codec
{
public:
    // An empty pointer when Qt knows no encoding of that name.
    static std::unique_ptr<Codec> forName(const QString &name);
    virtual ~Codec() = default;

    // The encoding's name as messages show it ("UTF-8", "windows-1252").
    QString displayName() const { return m_displayName; }
    bool isUtf8() const { return m_utf8; }

    struct Decoded {
        QString text;
        bool ok = true;
        qsizetype line = 0, column = 0; // of the first invalid byte, from 1
    };
    // Decodes all of `bytes`; a byte-order mark is not treated specially.
    Decoded decode(const QByteArray &bytes) const;
    virtual QByteArray encode(const QString &text) const = 0;

protected:
    Codec(QString displayName, bool utf8) : m_displayName(std::move(displayName)), m_utf8(utf8) {}

    // Whole input at once; false when any byte was invalid or incomplete.
    virtual bool decodeAll(const QByteArray &bytes, QString &out) const = 0;

    // Incremental decoding, for finding where the first error is.
    class Stream
    {
    public:
        virtual ~Stream() = default;
        virtual QString feed(const char *bytes, qsizetype size) = 0;
        virtual bool failed() const = 0;
    };
    virtual std::unique_ptr<Stream> stream() const = 0;

private:
    QString m_displayName;
    bool m_utf8;
};
