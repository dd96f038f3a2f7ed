// The open documents, kept in step with the editor: full texts on open,
// incremental edits on change. Positions are the protocol's: zero-based
// line and UTF-16 character, lines ended by LF, CRLF or CR.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <quendorak/diagnostics.h>

#include <map>
#include <vector>

namespace lsp {

struct Position {
    qsizetype line = 0, character = 0;
};

class Document
{
public:
    Document() = default;
    Document(QString text, qint64 version);

    const QString &text() const { return m_text; }
    qint64 version() const { return m_version; }

    // A position out of range is moved to the nearest place in the text:
    // past the last line to the end, past a line's end to that end.
    qsizetype offsetOf(Position p) const;
    Position positionOf(qsizetype offset) const;

    // Replaces [from, to) with `text`.
    void replace(qsizetype from, qsizetype to, const QString &text, qint64 version);
    void setText(QString text, qint64 version);

    // What the diagnostics found when the text last changed.
    QList<quendorak::Diagnostic> diagnostics;
    qsizetype diagnosticsTotal = 0;

private:
    void indexLines();
    qsizetype lineEnd(qsizetype line) const; // before its line break

    QString m_text;
    qint64 m_version = 0;
    std::vector<qsizetype> m_lineStarts{0};
};

// "line"/"character" members, or false when they are missing or not numbers.
bool readPosition(const QJsonValue &value, Position *p);
QJsonObject positionJson(Position p);
QJsonObject rangeJson(Position from, Position to);

} // namespace lsp
