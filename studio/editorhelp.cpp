// The pseudo-code editor's language help: hover texts and completion, the
// same as the language server's (the language features library).
#include "codeeditor.h"

#include "languagefeatures.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QStandardItemModel>
#include <QTextBlock>

namespace qf = quendorak::features;

// An empty string means no help, whether the help is off or no pattern is found there. hoverAt()
// gets the position within the line, hence the subtraction.
QString CodeEditor::helpAt(qsizetype position) const
{
    if (!m_help)
        return QString();
    // The line alone: no pattern spans a line break.
    const QTextBlock block = document()->findBlock(int(position));
    const std::optional<qf::Hover> hover = qf::hoverAt(block.text(), position - block.position());
    if (!hover)
        return QString();
    return tr("%1 becomes %2").arg(hover->pattern, hover->c) + QLatin1Char('\n') + hover->use;
}

void CodeEditor::complete(bool typed)
{
    const QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    const qf::Completion found = qf::completionAt(block.text(), cursor.positionInBlock(), typed);
    if (found.items.isEmpty()) {
        if (m_completer)
            m_completer->popup()->hide();
        return;
    }
    // Made on first use and kept, so that activated is connected once; a second connection would
    // insert the text twice.
    if (!m_completer) {
        m_items = new QStandardItemModel(this);
        m_completer = new QCompleter(m_items, this);
        m_completer->setWidget(this);
        m_completer->setCompletionMode(QCompleter::PopupCompletion);
        m_completer->setCaseSensitivity(Qt::CaseSensitive);
        connect(m_completer, qOverload<const QModelIndex &>(&QCompleter::activated), this, &CodeEditor::insertCompletion);
    }
    m_items->clear();
    for (const qf::CompletionItem &item : found.items) {
        auto *row = new QStandardItem(item.label);
        row->setToolTip(item.c + QLatin1Char('\n') + item.use);
        // The label is what the popup shows and matches; the text to insert travels in this role
        // to insertCompletion().
        row->setData(item.text, Qt::UserRole);
        m_items->appendRow(row);
    }
    // Kept as positions in the whole document, since insertCompletion() runs later, when an entry
    // is chosen.
    m_completionStart = block.position() + found.start;
    m_completionEnd = block.position() + found.end;
    // The typed part, from the pattern's own start (its "[" or keyword marker).
    const qsizetype hidden = found.items.first().label.size() - found.items.first().text.size();
    // Labels may start with characters that lie before found.start. For label "[abc" and text
    // "abc" hidden is 1; with a start of 5 and the cursor at 7, the prefix is the 3 characters
    // from 4. The first item decides for the whole list.
    m_completer->setCompletionPrefix(block.text().mid(found.start - hidden, cursor.positionInBlock() - found.start + hidden));
    // complete() takes the popup's width from this rectangle, and the cursor's own is far too
    // narrow.
    QRect where = cursorRect();
    where.setWidth(m_completer->popup()->sizeHintForColumn(0) + 40);
    m_completer->complete(where);
}

void CodeEditor::insertCompletion(const QModelIndex &index)
{
    const QString text = index.data(Qt::UserRole).toString();
    if (text.isEmpty())
        return;
    QTextCursor cursor = textCursor();
    cursor.setPosition(int(m_completionStart));
    // The end is held to the last valid position, in case the text has become shorter since the
    // popup opened.
    cursor.setPosition(int(std::min<qsizetype>(m_completionEnd, document()->characterCount() - 1)), QTextCursor::KeepAnchor);
    cursor.insertText(text);
    // textCursor() gave a copy; setting it back puts the visible cursor behind the inserted text.
    setTextCursor(cursor);
}
