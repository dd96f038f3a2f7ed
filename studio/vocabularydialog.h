// Help > Vocabulary: every keyword and marker, what it becomes in C and one
// line on its use, from the rule table, with a search field.
#pragma once

#include <QDialog>

class QLineEdit;
class QTableWidget;

class VocabularyDialog : public QDialog
{
    Q_OBJECT
public:
    explicit VocabularyDialog(QWidget *parent = nullptr);

    QLineEdit *search() const { return m_search; }
    QTableWidget *table() const { return m_table; }
    int visibleRows() const;

private:
    void filter(const QString &text);

    QLineEdit *m_search;
    QTableWidget *m_table;
};
