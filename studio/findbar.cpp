/*
 * Searches and replaces text in the editor last given to setEditor, with the editor's own
 * selection as the state shared between calls. findNext selects a match, and replaceOne replaces
 * the selection if matchesSelection accepts it, then moves on through findNext. replaceAll walks
 * the document with its own cursors instead. The editor is held by a QPointer that turns null when
 * the editor is destroyed, so the public actions test it before use.
 */
#include "findbar.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

FindBar::FindBar(QWidget *parent)
    : QWidget(parent), m_find(new QLineEdit), m_replace(new QLineEdit), m_case(new QCheckBox(tr("Match &case"))), m_status(new QLabel),
      m_replaceRow(new QWidget)
{
    setObjectName(QStringLiteral("findBar"));
    m_find->setObjectName(QStringLiteral("findField"));
    m_replace->setObjectName(QStringLiteral("replaceField"));
    m_find->setPlaceholderText(tr("Find"));
    m_replace->setPlaceholderText(tr("Replace with"));
    auto *next = new QPushButton(tr("&Next"));
    auto *previous = new QPushButton(tr("&Previous"));
    auto *close = new QPushButton(tr("Close"));
    auto *one = new QPushButton(tr("&Replace"));
    auto *all = new QPushButton(tr("Replace &All"));

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(new QLabel(tr("Find:")), 0, 0);
    layout->addWidget(m_find, 0, 1);
    layout->addWidget(next, 0, 2);
    layout->addWidget(previous, 0, 3);
    layout->addWidget(m_case, 0, 4);
    layout->addWidget(m_status, 0, 5);
    layout->addWidget(close, 0, 6);
    auto *row = new QHBoxLayout(m_replaceRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(tr("Replace:")));
    row->addWidget(m_replace);
    row->addWidget(one);
    row->addWidget(all);
    row->addStretch();
    // The replace controls share one widget so that open() can show or hide them together.
    layout->addWidget(m_replaceRow, 1, 0, 1, 7);
    layout->setColumnStretch(1, 1);

    connect(m_find, &QLineEdit::returnPressed, this, [this] { findNext(); });
    connect(m_replace, &QLineEdit::returnPressed, this, [this] { replaceOne(); });
    // The lambda drops the checked flag that clicked carries, which would otherwise arrive as the
    // backward argument.
    connect(next, &QPushButton::clicked, this, [this] { findNext(); });
    connect(previous, &QPushButton::clicked, this, [this] { findNext(true); });
    connect(one, &QPushButton::clicked, this, &FindBar::replaceOne);
    connect(all, &QPushButton::clicked, this, &FindBar::replaceAll);
    connect(close, &QPushButton::clicked, this, [this] {
        hide();
        if (m_editor)
            m_editor->setFocus();
    });
}

void FindBar::open(bool replace)
{
    m_replaceRow->setVisible(replace);
    // selectedText() marks line breaks with U+2029, so a selection over several lines is not taken
    // and the field keeps its earlier text.
    if (m_editor && m_editor->textCursor().hasSelection() && !m_editor->textCursor().selectedText().contains(QChar::ParagraphSeparator))
        m_find->setText(m_editor->textCursor().selectedText());
    m_status->clear();
    show();
    m_find->setFocus();
    m_find->selectAll();
}

bool FindBar::findNext(bool backward)
{
    if (!m_editor || m_find->text().isEmpty())
        return false;
    QTextDocument::FindFlags flags;
    if (backward)
        flags |= QTextDocument::FindBackward;
    if (m_case->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    // The search starts after the current selection, or before it when going backward, so repeated
    // calls step from match to match.
    QTextCursor found = m_editor->document()->find(m_find->text(), m_editor->textCursor(), flags);
    if (found.isNull()) { // wrap around
        // The second search covers the document from its start, or from its end when going
        // backward. A sole match that is already selected is therefore found again.
        QTextCursor start(m_editor->document());
        if (backward)
            start.movePosition(QTextCursor::End);
        found = m_editor->document()->find(m_find->text(), start, flags);
    }
    m_status->setText(found.isNull() ? tr("Not found") : QString());
    if (found.isNull())
        return false;
    m_editor->setTextCursor(found);
    return true;
}

// Callers must have checked m_editor. With the case box off, a selected "Cat" matches a sought
// "cat"; an empty selection is refused even if the field is empty too.
bool FindBar::matchesSelection() const
{
    const QString selected = m_editor->textCursor().selectedText();
    return !selected.isEmpty()
        && selected.compare(m_find->text(), m_case->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

bool FindBar::replaceOne()
{
    if (!m_editor || m_editor->isReadOnly())
        return false;
    // The first press may merely select a match; the next one replaces it. True can thus mean
    // found, not replaced.
    if (!matchesSelection())
        return findNext();
    m_editor->textCursor().insertText(m_replace->text());
    findNext();
    return true;
}

int FindBar::replaceAll()
{
    if (!m_editor || m_editor->isReadOnly() || m_find->text().isEmpty())
        return 0;
    QTextDocument::FindFlags flags;
    if (m_case->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    // A separate cursor holds the edit block, because `at` is null when the loop ends and could
    // not close it.
    QTextCursor edit(m_editor->document());
    edit.beginEditBlock();
    int count = 0;
    QTextCursor at(m_editor->document());
    for (;;) {
        // After insertText the cursor stands behind the new text, so replacements are not searched
        // again: "a" to "aa" turns "aba" into "aabaa", count 2.
        at = m_editor->document()->find(m_find->text(), at, flags);
        if (at.isNull())
            break;
        at.insertText(m_replace->text());
        ++count;
    }
    edit.endEditBlock();
    m_status->setText(tr("%n replaced", nullptr, count));
    return count;
}

void FindBar::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        if (m_editor)
            m_editor->setFocus();
        return;
    }
    QWidget::keyPressEvent(event);
}
