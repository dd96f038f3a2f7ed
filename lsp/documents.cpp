#include "documents.h"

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

void Document::replace(qsizetype from, qsizetype to, const QString &text, qint64 version)
{
    m_text.replace(from, to - from, text);
    m_version = version;
    indexLines();
}

void Document::indexLines()
{
    m_lineStarts.assign(1, 0);
    const QChar *data = m_text.constData();
    const qsizetype size = m_text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c != u'\n' && c != u'\r')
            continue;
        if (c == u'\r' && i + 1 < size && data[i + 1] == QLatin1Char('\n'))
            ++i;
        m_lineStarts.push_back(i + 1);
    }
}

qsizetype Document::lineEnd(qsizetype line) const
{
    if (line + 1 >= qsizetype(m_lineStarts.size()))
        return m_text.size();
    const QStringView text(m_text);
    qsizetype end = m_lineStarts[std::size_t(line) + 1] - 1; // the LF or the lone CR
    if (text[end] == QLatin1Char('\n') && end > m_lineStarts[std::size_t(line)] && text[end - 1] == QLatin1Char('\r'))
        --end;
    return end;
}

qsizetype Document::offsetOf(Position p) const
{
    if (p.line < 0)
        return 0;
    if (p.line >= qsizetype(m_lineStarts.size()))
        return m_text.size();
    const qsizetype start = m_lineStarts[std::size_t(p.line)];
    return std::clamp(start + std::max<qsizetype>(p.character, 0), start, lineEnd(p.line));
}

Position Document::positionOf(qsizetype offset) const
{
    offset = std::clamp<qsizetype>(offset, 0, m_text.size());
    const auto it = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), offset);
    const qsizetype line = qsizetype(it - m_lineStarts.begin()) - 1;
    return {line, offset - m_lineStarts[std::size_t(line)]};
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
