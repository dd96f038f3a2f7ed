#include "documents.h"

#include "editbuffer.h"

#include <algorithm>

namespace lsp {

namespace {

std::vector<qsizetype> lineStartsOf(QStringView text)
{
    std::vector<qsizetype> starts(1, 0);
    const QChar *data = text.data();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c != u'\n' && c != u'\r')
            continue;
        if (c == u'\r' && i + 1 < size && data[i + 1] == QLatin1Char('\n'))
            ++i;
        starts.push_back(i + 1);
    }
    return starts;
}

} // namespace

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
            buffer = EditBuffer(change.text, lineStartsOf(change.text));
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
    m_lineStarts = std::make_shared<const std::vector<qsizetype>>(lineStartsOf(m_text));
}

qsizetype Document::offsetOf(Position p) const
{
    const std::vector<qsizetype> &starts = *m_lineStarts;
    const char16_t *text = reinterpret_cast<const char16_t *>(m_text.utf16());
    return offsetIn([text](qsizetype i) { return text[i]; }, m_text.size(), qsizetype(starts.size()),
                    [&](qsizetype line) { return starts[std::size_t(line)]; }, p);
}

Position Document::positionOf(qsizetype offset) const
{
    const std::vector<qsizetype> &starts = *m_lineStarts;
    offset = std::clamp<qsizetype>(offset, 0, m_text.size());
    const auto it = std::upper_bound(starts.begin(), starts.end(), offset);
    const qsizetype line = qsizetype(it - starts.begin()) - 1;
    return {line, offset - starts[std::size_t(line)]};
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
