// Where each character of a converted line came from in the pseudo-code
// line, so that a compiler's column names the pupil's own column.
#pragma once

#include <QVector>
#include <QString>
#include <QStringView>

namespace quendorak::run {

// One pseudo-code line and what the conversion made of it (without the
// console header). For each code unit of `c`: the pseudo-code index it was
// copied from, or, for a replacement's text, -1 - the index where the
// keyword or marker it replaced starts.
struct LineColumns {
    QString c;
    QVector<int> origin;

    // The pseudo-code column (1-based) of the C line's code unit `index`
    // (0-based; the line's end maps to the pseudo-code line's end).
    qsizetype pseudoColumn(qsizetype index, qsizetype pseudoLength) const;
};

// The rules replayed on one line, in order, as the conversion runs them,
// noting where each replacement lands.
LineColumns replayLine(QStringView pseudoLine);

// Whether the C at `index` of the converted line came from a replacement.
inline bool isReplaced(const LineColumns &line, qsizetype index)
{
    return index >= 0 && index < line.origin.size() && line.origin.at(index) < 0;
}

} // namespace quendorak::run
