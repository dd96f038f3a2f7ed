/*
 * Keeps a copy of a text as a list of pieces, so that an edit rewrites a piece or a few rather
 * than the whole. m_size must always equal the pieces' total length.
 */
#include "textmirror.h"

namespace {

constexpr qsizetype pieceSize = 64 * 1024;

} // namespace

void TextMirror::reset(const QString &text)
{
    m_pieces = QStringList(text);
    m_size = text.size();
    splitLarge(0);
}

void TextMirror::replace(qsizetype position, qsizetype removed, const QString &inserted)
{
    if (m_pieces.isEmpty())
        m_pieces.append(QString());
    // The piece that holds the position, or ends at it.
    qsizetype start = 0;
    // With pieces of 10 and 10, position 10 stays in the first, at its end.
    int i = 0;
    while (i + 1 < m_pieces.size() && start + m_pieces.at(i).size() < position)
        start += m_pieces.at(i++).size();
    // A removal past its end takes the next pieces in.
    while (i + 1 < m_pieces.size() && position + removed > start + m_pieces.at(i).size()) {
        m_pieces[i] += m_pieces.at(i + 1);
        m_pieces.removeAt(i + 1);
    }
    QString &piece = m_pieces[i];
    const qsizetype at = qBound<qsizetype>(0, position - start, piece.size());
    // A removal past the end of the text is cut short, and m_size counts only what really went.
    removed = qMin(removed, piece.size() - at);
    piece.replace(at, removed, inserted);
    m_size += inserted.size() - removed;
    if (piece.isEmpty() && m_pieces.size() > 1)
        m_pieces.removeAt(i);
    else
        splitLarge(i);
}

void TextMirror::splitLarge(int index)
{
    // Splitting only above twice the size leaves new pieces room to grow.
    if (m_pieces.at(index).size() <= 2 * pieceSize)
        return;
    const QString whole = m_pieces.takeAt(index);
    for (qsizetype from = 0; from < whole.size(); from += pieceSize) {
        qsizetype length = qMin(pieceSize, whole.size() - from);
        // A surrogate pair is not cut in two: its first half moves to the next piece.
        if (from + length < whole.size() && whole.at(from + length - 1).isHighSurrogate())
            --length;
        m_pieces.insert(index++, whole.mid(from, length));
        // Cancels the part of the loop's step that was not used.
        from -= pieceSize - length;
    }
}
