// Where each character of a converted line came from: the conversion run
// rule by rule over one pseudo-code line, each character carrying the span
// of pseudo-code it stands for (a replacement stands for its whole pattern).
#pragma once

#include <QString>
#include <QVector>

namespace quendorak::run {

class ColumnMap {
public:
    // The conversion of one line (no line break) of pseudo-code.
    explicit ColumnMap(const QString &pseudoLine);

    // The line's conversion: the frame keywords give several C lines.
    const QString &converted() const { return m_converted; }

    // The pseudo-code span [from, to) that the C characters [from, to) of
    // the conversion stand for (0-based, in UTF-16 code units).
    qsizetype pseudoStart(qsizetype cIndex) const;
    qsizetype pseudoEnd(qsizetype cEnd) const;

private:
    QString m_converted;
    QVector<qsizetype> m_start, m_end; // per converted character
    qsizetype m_pseudoSize = 0;
};

} // namespace quendorak::run
