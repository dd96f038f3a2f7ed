#include "documents.h"

#include "editbuffer.h"

#include <lineindex.h>

#include <algorithm>

namespace lsp {

Document::Document(QString text, qint64 version) : m_text(std::move(text)), m_version(version)
{
    indexLines();
}

void Document::setText(QString text, qint64 version)
{
    m_text = std::move(text);
    m_version = version;
    indexLines();
}

void Document::replace(qsizetype from, qsizetype to, const QString &text)
{
    m_text.replace(from, to - from, text);
    indexLines();
}

void Document::apply(const std::vector<Change> &changes, qint64 version)
{
    // A few changes are applied where they are; more go through a buffer
    // with a gap, so that each costs only the way from the one before.
    constexpr std::size_t few = 4;
    if (changes.size() <= few) {
        for (const Change &change : changes) {
            if (!change.range) {
                setText(change.text, version);
                continue;
            }
            const qsizetype from = offsetOf(change.range->first), to = offsetOf(change.range->second);
            replace(std::min(from, to), std::max(from, to), change.text);
        }
        m_version = version;
        return;
    }
    // The text is kept until all are applied: memory running out on the
    // way leaves it as it was.
    EditBuffer buffer(m_text, *m_lineStarts);
    for (const Change &change : changes) {
        if (!change.range) {
            buffer = EditBuffer(change.text, quendorak::text::lineStarts(change.text));
            continue;
        }
        const qsizetype from = buffer.offsetOf(change.range->first), to = buffer.offsetOf(change.range->second);
        buffer.replace(std::min(from, to), std::max(from, to), change.text);
    }
    m_text = buffer.text();
    m_lineStarts = std::make_shared<const std::vector<qsizetype>>(buffer.lineStarts());
    m_version = version;
}

Document Document::copyForThread() const
{
    Document copy;
    copy.m_text = QString(m_text.constData(), m_text.size());
    copy.m_version = m_version;
    copy.m_lineStarts = m_lineStarts; // never changed, only replaced
    copy.revision = revision;
    return copy;
}

void Document::indexLines()
{
    m_lineStarts = std::make_shared<const std::vector<qsizetype>>(quendorak::text::lineStarts(m_text));
}

qsizetype Document::offsetOf(Position p) const
{
    return quendorak::text::offsetOf(m_text, *m_lineStarts, p.line, p.character);
}

Position Document::positionOf(qsizetype offset) const
{
    offset = std::clamp<qsizetype>(offset, 0, m_text.size());
    const qsizetype line = quendorak::text::lineOf(*m_lineStarts, offset);
    return {line, offset - (*m_lineStarts)[std::size_t(line)]};
}

bool readPosition(const QJsonValue &value, Position *p)
{
    const QJsonObject o = value.toObject();
    const QJsonValue line = o.value(QLatin1String("line")), character = o.value(QLatin1String("character"));
    if (!line.isDouble() || !character.isDouble())
        return false;
    // Doubles past the range of text positions are clamped like any other.
    p->line = qsizetype(std::clamp(line.toDouble(), -1.0, 1e15));
    p->character = qsizetype(std::clamp(character.toDouble(), -1.0, 1e15));
    return true;
}

QJsonObject positionJson(Position p)
{
    return {{QStringLiteral("line"), double(p.line)}, {QStringLiteral("character"), double(p.character)}};
}

QJsonObject rangeJson(Position from, Position to)
{
    return {{QStringLiteral("start"), positionJson(from)}, {QStringLiteral("end"), positionJson(to)}};
}

} // namespace lsp
