// The protocol's framing on a byte stream: header lines ending in a blank
// line, of which Content-Length gives the length of the JSON body.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace lsp {

class FrameReader
{
public:
    // Bodies larger than this are refused: their header is skipped.
    static constexpr qsizetype maximumBody = qsizetype(512) * 1024 * 1024;

    void append(const char *bytes, qsizetype size);
    void append(const QByteArray &bytes) { append(bytes.constData(), bytes.size()); }
    // Puts bytes back in front of what is still to be read.
    void unread(const QByteArray &bytes) { m_buffer.prepend(bytes); }

    // The next whole body, or none until more bytes come. Header blocks
    // without a usable Content-Length are dropped; `*problem` then says
    // why, once for a run of them, for the caller to log.
    std::optional<QByteArray> next(QString *problem);

private:
    void skipped(QString *problem, const QString &why);
    std::optional<QByteArray> body(QString *problem); // once the header is read
    void appendToBody(const char *bytes, qsizetype size);

    QByteArray m_buffer;
    // A body whose header has been read: it fills up to its length.
    QByteArray m_body;
    qsizetype m_bodyLength = -1;
    bool m_skipping = false; // in a run of unusable headers
};

// "Content-Length: N\r\n\r\n" and the body.
QByteArray frame(const QByteArray &body);

// Where a body that was read too long holds the start of the next frame's
// header, or -1.
qsizetype nextHeaderIn(const QByteArray &body);

} // namespace lsp
