// A plain-text editor with line numbers in its margin (as in Qt's code editor
// example), marked spans (wavy underlines whose message shows on hover), the
// current line and the bracket matching the one at the cursor shown, zoom
// with Ctrl+wheel, and indentation kept and deepened after `{` and the
// frame-opening keyword. Colours come from the palette.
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

    void setPointSize(qreal points);
    // The position of the bracket matching the one at `position` (or just
    // before it), or -1.
    qsizetype matchingBracket(qsizetype position) const;

    int lineNumberAreaWidth() const;
    void paintLineNumbers(QPaintEvent *event);

Q_SIGNALS:
    void zoomRequested(int steps);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void updateLineNumberAreaWidth();
    void updateLineNumberArea(const QRect &rect, int dy);
    void applyMarks();
    bool indentKey(QKeyEvent *event);

    QWidget *m_lineNumbers;
    QList<Mark> m_marks;
};
