// The editor's raw text kept beside it edit by edit, in pieces: a copy for
// the worker thread is a list of shared pieces, and an edit copies only the
// piece it falls in, so neither costs a pass over a large text.
#pragma once

#include <QString>
#include <QStringList>

class TextMirror
{
public:
    void reset(const QString &text);
    // `removed` characters at `position` become `inserted`.
    void replace(qsizetype position, qsizetype removed, const QString &inserted);
    qsizetype size() const { return m_size; }
    const QStringList &pieces() const { return m_pieces; }

private:
    void splitLarge(int index);

    QStringList m_pieces;
    qsizetype m_size = 0;
};
