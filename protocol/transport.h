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

    void append(const QByteArray &bytes) { m_buffer.append(bytes); }
    // Puts bytes back in front of what is still to be read.
    void unread(const QByteArray &bytes) { m_buffer.prepend(bytes); }

    // The next whole body, or none until more bytes come. A header block
    // without a usable Content-Length is dropped, with `*problem` set to
    // why; the caller logs it and asks again.
    std::optional<QByteArray> next(QString *problem);

private:
    QByteArray m_buffer;
    QByteArray m_pending; // a body already cut out, given at the next call
};

// "Content-Length: N\r\n\r\n" and the body.
QByteArray frame(const QByteArray &body);

// Where a body that was read too long holds the start of the next frame's
// header, or -1.
qsizetype nextHeaderIn(const QByteArray &body);

} // namespace lsp
