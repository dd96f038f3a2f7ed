/*
 * Builds a read-only table with one row for each rule, then narrows it as the user types. The rows
 * are filled once, in the constructor, and a search just hides or shows them, so table order stays
 * rule order and clearing the field brings everything back. The count of visible rows reads the
 * same hidden flags that the filter sets.
 */
#include "vocabularydialog.h"

#include "vocabularytext.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

VocabularyDialog::VocabularyDialog(QWidget *parent) : QDialog(parent), m_search(new QLineEdit), m_table(new QTableWidget)
{
    setWindowTitle(tr("Vocabulary"));
    m_search->setPlaceholderText(tr("Search a keyword, a marker, the C or a word of its use"));
    m_search->setClearButtonEnabled(true);
    m_table->setColumnCount(3);
    m_table->setHorizontalHeaderLabels({tr("Pseudo-code"), tr("C"), tr("Use")});
    // setItem needs its row to exist, so the row count is set before the loop fills them.
    m_table->setRowCount(int(quendorak::rules.size()));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    int row = 0;
    for (const quendorak::Rule &rule : quendorak::rules) {
        m_table->setItem(row, 0, new QTableWidgetItem(quendorak::vocabulary::pattern(rule)));
        m_table->setItem(row, 1, new QTableWidgetItem(quendorak::vocabulary::replacement(rule)));
        m_table->setItem(row, 2, new QTableWidgetItem(quendorak::vocabulary::use(rule)));
        ++row;
    }
    m_table->resizeColumnsToContents();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_search);
    layout->addWidget(m_table);
    resize(900, 600);
    connect(m_search, &QLineEdit::textChanged, this, &VocabularyDialog::filter);
}

// A row stays when one of its three cells contains the text, whatever the case. Empty text shows
// each row without looking at the cells.
void VocabularyDialog::filter(const QString &text)
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        bool shown = text.isEmpty();
        for (int column = 0; column < 3 && !shown; ++column)
            shown = m_table->item(row, column)->text().contains(text, Qt::CaseInsensitive);
        m_table->setRowHidden(row, !shown);
    }
}

int VocabularyDialog::visibleRows() const
{
    int n = 0;
    for (int row = 0; row < m_table->rowCount(); ++row)
        n += m_table->isRowHidden(row) ? 0 : 1;
    return n;
}
