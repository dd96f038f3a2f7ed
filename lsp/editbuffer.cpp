/*
 * Edits a text held in one array with an unused gap in it, moving the gap to each edit so that a
 * move copies just the characters in between. The line starts are split at the same place: those
 * up to the gap are kept as offsets, those past it as distances from the end, which stay right
 * when characters are removed or inserted at the gap. Offsets passed in and out never count the
 * gap. text() and lineStarts() join the two halves again.
 */
#include "editbuffer.h"

#include <lineindex.h>

#include <cstring>

namespace lsp {

EditBuffer::EditBuffer(const QString &text, const std::vector<qsizetype> &lineStarts)
    : m_gapStart(text.size()), m_size(text.size()), m_before(lineStarts)
{
    // The gap begins at the end of the text, so every line start belongs in m_before and m_after
    // stays empty.
    const qsizetype gap = std::max<qsizetype>(1024, text.size() / 4);
    m_buffer.resize(std::size_t(text.size() + gap));
    std::memcpy(m_buffer.data(), text.utf16(), std::size_t(text.size()) * sizeof(char16_t));
    m_gapEnd = m_gapStart + gap;
}

qsizetype EditBuffer::lineStart(qsizetype line) const
{
    const qsizetype before = qsizetype(m_before.size());
    return line < before ? m_before[std::size_t(line)] : m_size - m_after[m_after.size() - 1 - std::size_t(line - before)];
}

qsizetype EditBuffer::offsetOf(Position p) const
{
    return quendorak::text::offsetIn([this](qsizetype i) { return at(i); }, m_size, qsizetype(m_before.size() + m_after.size()),
                                     [this](qsizetype line) { return lineStart(line); }, p.line, p.character);
}

void EditBuffer::moveGap(qsizetype to)
{
    char16_t *data = m_buffer.data();
    if (to < m_gapStart) {
        const qsizetype n = m_gapStart - to;
        std::memmove(data + m_gapEnd - n, data + to, std::size_t(n) * sizeof(char16_t));
        m_gapStart = to;
        m_gapEnd -= n;
        // A start exactly at `to` stays in m_before, and so does the first line's entry, which
        // keeps back() valid in replace().
        while (m_before.size() > 1 && m_before.back() > to) {
            m_after.push_back(m_size - m_before.back());
            m_before.pop_back();
        }
    } else if (to > m_gapStart) {
        const qsizetype n = to - m_gapStart;
        std::memmove(data + m_gapStart, data + m_gapEnd, std::size_t(n) * sizeof(char16_t));
        m_gapStart = to;
        m_gapEnd += n;
        while (!m_after.empty() && m_size - m_after.back() <= to) {
            m_before.push_back(m_size - m_after.back());
            m_after.pop_back();
        }
    }
}

void EditBuffer::widenGap(qsizetype needed)
{
    if (m_gapEnd - m_gapStart >= needed)
        return;
    // Room beyond `needed` grows with the text, so a run of insertions does not reallocate each
    // time.
    const qsizetype gap = needed + std::max<qsizetype>(1024, m_size / 4);
    std::vector<char16_t> wider(std::size_t(m_size + gap));
    const qsizetype tail = qsizetype(m_buffer.size()) - m_gapEnd;
    std::memcpy(wider.data(), m_buffer.data(), std::size_t(m_gapStart) * sizeof(char16_t));
    std::memcpy(wider.data() + m_gapStart + gap, m_buffer.data() + m_gapEnd, std::size_t(tail) * sizeof(char16_t));
    m_buffer = std::move(wider);
    m_gapEnd = m_gapStart + gap;
}

void EditBuffer::replace(qsizetype from, qsizetype to, QStringView text)
{
    moveGap(from);
    // The removed characters follow the gap. Whether a line starts at a
    // place from `from` to `to` depends on them: those starts go, and are
    // worked out again over the inserted text.
    while (!m_after.empty() && m_size - m_after.back() <= to)
        m_after.pop_back();
    // In "a", CR, "b" a line starts at 2; writing LF over the "b" makes a CRLF, and that line then
    // starts at 3.
    if (from > 0 && m_before.back() == from)
        m_before.pop_back();
    // The gap takes in the removed characters without copying. m_size changes only now because the
    // loop above needs the old size to turn distances into offsets.
    m_gapEnd += to - from;
    m_size -= to - from;

    widenGap(text.size());
    if (!text.isEmpty()) // an empty view may have no storage at all
        std::memcpy(m_buffer.data() + m_gapStart, text.utf16(), std::size_t(text.size()) * sizeof(char16_t));
    m_gapStart += text.size();
    m_size += text.size();
    const auto charAt = [this](qsizetype i) { return at(i); };
    // The place just after the inserted text is checked too, as its start may have been dropped
    // above. Going upwards keeps m_before ascending.
    for (qsizetype s = std::max<qsizetype>(from, 1); s <= m_gapStart; ++s)
        if (quendorak::text::startsLine(charAt, m_size, s))
            m_before.push_back(s);
}

QString EditBuffer::text() const
{
    QString text(m_size, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    std::memcpy(out, m_buffer.data(), std::size_t(m_gapStart) * sizeof(char16_t));
    std::memcpy(out + m_gapStart, m_buffer.data() + m_gapEnd, std::size_t(m_size - m_gapStart) * sizeof(char16_t));
    return text;
}

std::vector<qsizetype> EditBuffer::lineStarts() const
{
    std::vector<qsizetype> starts(m_before);
    starts.reserve(m_before.size() + m_after.size());
    for (auto it = m_after.rbegin(); it != m_after.rend(); ++it)
        starts.push_back(m_size - *it);
    return starts;
}

} // namespace lsp
