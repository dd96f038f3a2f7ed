// Find and Replace under the editor (Ctrl+F, Ctrl+H): the next or previous
// match, one replacement or all of them (one undo step), letter case
// respected or not; Escape closes it.
#pragma once

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class FindBar : public QWidget
{
    Q_OBJECT
public:
    explicit FindBar(QWidget *parent = nullptr);

    void setEditor(QPlainTextEdit *editor) { m_editor = editor; }
    // Shows the bar, with the replace row or not, the selection as the text sought.
    void open(bool replace);
    QLineEdit *findField() const { return m_find; }
    QLineEdit *replaceField() const { return m_replace; }
    QCheckBox *caseBox() const { return m_case; }

    bool findNext(bool backward = false);
    bool replaceOne();
    int replaceAll();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool matchesSelection() const;

    QPointer<QPlainTextEdit> m_editor;
    QLineEdit *m_find, *m_replace;
    QCheckBox *m_case;
    QLabel *m_status;
    QWidget *m_replaceRow;
};
