// A text with a gap where the last edit was, and its line index split at
// the gap, so that a run of edits near each other (a multi-cursor edit sent
// as thousands of changes, from the last to the first or the other way)
// costs the distance between them, not the length of the text each time.
#pragma once

#include "lines.h"

#include <QString>

#include <vector>

namespace lsp {

class EditBuffer
{
public:
    EditBuffer(const QString &text, const std::vector<qsizetype> &lineStarts);

    qsizetype offsetOf(Position p) const;
    // Replaces [from, to) with `text`.
    void replace(qsizetype from, qsizetype to, QStringView text);

    QString text() const;
    std::vector<qsizetype> lineStarts() const;

private:
    char16_t at(qsizetype i) const { return m_buffer[std::size_t(i < m_gapStart ? i : i + (m_gapEnd - m_gapStart))]; }
    qsizetype lineStart(qsizetype line) const;
    void moveGap(qsizetype to);
    void widenGap(qsizetype needed);

    std::vector<char16_t> m_buffer;
    qsizetype m_gapStart = 0, m_gapEnd = 0, m_size = 0;
    // The starts of the lines up to the gap, ascending; and those after it,
    // each as its distance from the end of the text (unchanged by edits
    // before it), the nearest to the gap last.
    std::vector<qsizetype> m_before, m_after;
};

} // namespace lsp
