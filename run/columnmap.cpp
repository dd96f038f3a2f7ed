/*
 * Rewrites a line rule by rule while two vectors, kept as long as the converted text, remember
 * which stretch of the input each output character came from. The constructor does all the work;
 * the two lookups only read the vectors, so a position in the C text can be turned back into one
 * in the line.
 */
#include "columnmap.h"

#include "vocabularytext.h"

namespace quendorak::run {

ColumnMap::ColumnMap(const QString &pseudoLine)
    : m_converted(pseudoLine), m_pseudoSize(pseudoLine.size())
{
    m_start.resize(pseudoLine.size());
    m_end.resize(pseudoLine.size());
    for (qsizetype i = 0; i < pseudoLine.size(); ++i) {
        // Before any rule has run, a character stands for itself: the one at 3 covers [3, 4).
        m_start[i] = i;
        m_end[i] = i + 1;
    }
    // Each rule replaces all its occurrences, left to right, as the
    // conversion does; the console header is not part of a line.
    for (const Rule &rule : rules) {
        const QString pattern = vocabulary::pattern(rule);
        if (!m_converted.contains(pattern))
            continue;
        const QString replacement = vocabulary::latin1(rule.replacement);
        QString text;
        QVector<qsizetype> start, end;
        qsizetype from = 0;
        for (qsizetype at = m_converted.indexOf(pattern); at >= 0; at = m_converted.indexOf(pattern, from)) {
            for (qsizetype i = from; i < at; ++i) {
                text += m_converted.at(i);
                start << m_start[i];
                end << m_end[i];
            }
            // Read through the current vectors, not taken from `at`, so a pattern found in text
            // that an earlier rule wrote still leads back to the original line. A 4-character
            // pattern at 3 of an untouched line gives each character of its replacement the span
            // [3, 7).
            const qsizetype spanStart = m_start[at], spanEnd = m_end[at + pattern.size() - 1];
            text += replacement;
            for (qsizetype i = 0; i < replacement.size(); ++i) {
                start << spanStart;
                end << spanEnd;
            }
            // The search goes on behind the pattern in the old text, so a rule does not see its
            // own replacement again.
            from = at + pattern.size();
        }
        for (qsizetype i = from; i < m_converted.size(); ++i) {
            text += m_converted.at(i);
            start << m_start[i];
            end << m_end[i];
        }
        m_converted = text;
        m_start = start;
        m_end = end;
    }
}

qsizetype ColumnMap::pseudoStart(qsizetype cIndex) const
{
    if (m_start.isEmpty())
        return 0;
    if (cIndex <= 0)
        return m_start.first();
    if (cIndex >= m_start.size())
        return m_pseudoSize;
    return m_start[cIndex];
}

qsizetype ColumnMap::pseudoEnd(qsizetype cEnd) const
{
    if (cEnd <= 0 || m_end.isEmpty())
        return 0;
    if (cEnd > m_end.size())
        return m_pseudoSize;
    // cEnd is exclusive, so the last character inside the range decides where the span ends.
    return m_end[cEnd - 1];
}

} // namespace quendorak::run
