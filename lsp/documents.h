// The open documents, kept in step with the editor: full texts on open,
// incremental edits on change. Positions are the protocol's: zero-based
// line and UTF-16 character, lines ended by LF, CRLF or CR.
#pragma once

#include "lines.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <quendorak/diagnostics.h>

#include <memory>
#include <optional>
#include <vector>

namespace lsp {

// One entry of a didChange: the whole text, or a range and what replaces it.
struct Change {
    std::optional<std::pair<Position, Position>> range;
    QString text;
};

// A document is cheap to copy (its text and line index are shared).
class Document
{
public:
    Document() = default;
    Document(QString text, qint64 version);

    const QString &text() const { return m_text; }
    qint64 version() const { return m_version; }
    // Tells this text from every other one the server has held.
    quint64 revision = 0;

    // A position out of range is moved to the nearest place in the text:
    // past the last line to the end, past a line's end to that end.
    qsizetype offsetOf(Position p) const;
    Position positionOf(qsizetype offset) const;
    qsizetype lineCount() const { return qsizetype(m_lineStarts->size()); }

    // Applies the changes in order, each to the text the ones before left.
    // Many changes are applied in one pass over the text.
    void apply(const std::vector<Change> &changes, qint64 version);
    void setText(QString text, qint64 version);

    // A copy that shares nothing with this one that this one may change in
    // place: for long requests that work on the text as it was, on another
    // thread, while edits go on.
    Document copyForThread() const;

    // What the diagnostics found when the text last changed.
    QList<quendorak::Diagnostic> diagnostics;
    qsizetype diagnosticsTotal = 0;

private:
    void replace(qsizetype from, qsizetype to, const QString &text);
    void indexLines();

    QString m_text;
    qint64 m_version = 0;
    std::shared_ptr<const std::vector<qsizetype>> m_lineStarts = std::make_shared<const std::vector<qsizetype>>(1, 0);
};

// "line"/"character" members, or false when they are missing or not numbers.
bool readPosition(const QJsonValue &value, Position *p);
QJsonObject positionJson(Position p);
QJsonObject rangeJson(Position from, Position to);

} // namespace lsp
