// A document's file as it was read: its bytes, its encoding and byte-order
// mark, and the line break after each of its lines, so that a save writes
// back unchanged whatever the pupil did not edit (no-break spaces, U+2028,
// mixed CRLF, LF and lone CR breaks, bytes of a binary file read as Latin-1).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reads a regular file without ever blocking: a folder, a FIFO or a device
// is refused, and `*error` says so.
bool readRegularFile(const QString &path, QByteArray *bytes, QString *error);
// Whether `path` is something other than a regular file (a folder, a FIFO,
// a device); false when nothing is there.
bool isSpecialFile(const QString &path);

// The encoding to open bytes with: the one a byte-order mark names, else
// UTF-8 when they are valid UTF-8, else `fallback`.
QString detectEncoding(const QByteArray &bytes, const QString &fallback);

class TextFile
{
public:
    // Decodes `bytes`; on failure false, `*error` says why and nothing changes.
    bool read(const QByteArray &bytes, const QString &encoding, QString *error);
    // The text for the editor: its lines joined with LF (each CRLF, lone CR,
    // LF or U+2029 ends a line, as the editor's blocks do).
    QString editorText() const { return m_lines.join(QLatin1Char('\n')); }

    // The bytes for the editor's `lines`: lines as they were read keep their
    // own line break, new ones get the file's most common one.
    bool write(const QStringList &lines, QByteArray *bytes, QString *error) const;
    // No lines, the same encoding, byte-order mark and common line break:
    // for another text written as this one is.
    TextFile sameForm() const;
    // Records what a save wrote, as if it had been read.
    void saved(const QByteArray &bytes, const QStringList &lines);

    // The bytes last read or written.
    const QByteArray &bytes() const { return m_bytes; }
    QString encoding() const { return m_encoding; }
    // The encoding the next save converts to (a byte-order mark only where
    // that encoding's name asks for one).
    void setEncoding(const QString &encoding);
    bool converting() const { return m_encoding != m_readEncoding; }
    // "LF", "CRLF", "CR", or "mixed" as the status bar shows them; the
    // default for a text without line breaks is LF.
    QString lineBreaks() const;

private:
    void split(const QString &text);

    QByteArray m_bytes;
    QString m_encoding = QStringLiteral("utf-8"), m_readEncoding = QStringLiteral("utf-8");
    QByteArray m_bom;
    QStringList m_lines;  // the lines as read
    QStringList m_breaks; // the break after each (empty after the last)
    QString m_common = QStringLiteral("\n");
    bool m_mixed = false;
};
