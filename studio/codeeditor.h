// A plain-text editor with line numbers in its margin (as in Qt's code editor
// example) and marked spans: wavy underlines whose message shows on hover.
#pragma once

#include <QList>
#include <QPlainTextEdit>

class CodeEditor : public QPlainTextEdit
{
    Q_OBJECT
public:
    struct Mark {
        qsizetype start = 0, length = 0; // in the document, UTF-16 units
        QString message;
        bool error = false; // red for errors, orange for warnings
    };

    explicit CodeEditor(QWidget *parent = nullptr);

    void setMarks(const QList<Mark> &marks);
    const QList<Mark> &marks() const { return m_marks; }
    // The message of the mark under a document position, if any.
    QString messageAt(qsizetype position) const;
    // Moves the cursor to a 1-based line and column (UTF-16 units).
    void goTo(qsizetype line, qsizetype column);

    int lineNumberAreaWidth() const;
    void paintLineNumbers(QPaintEvent *event);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void updateLineNumberAreaWidth();
    void updateLineNumberArea(const QRect &rect, int dy);
    void applyMarks();

    QWidget *m_lineNumbers;
    QList<Mark> m_marks;
};
