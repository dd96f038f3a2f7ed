// A plain-text editor with line numbers in its margin (as in Qt's code editor
// example), marked spans (wavy underlines whose message shows on hover), the
// current line and the bracket matching the one at the cursor shown, zoom
// with Ctrl+wheel, and indentation kept and deepened after `{` and the
// frame-opening keyword. Colours come from the palette.
#pragma once

#include <QList>
#include <QPlainTextEdit>

class QCompleter;
class QStandardItemModel;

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

    // Breakpoints, toggled by a click in the line numbers' margin (1-based lines).
    QList<int> breakpoints() const;
    void toggleBreakpoint(int line);
    void toggleBreakpointAt(int y);
    // With `enabled` (the pseudo-code pane), hover help on keywords and
    // markers, and completion after the keyword marker and "[" (or Ctrl+Space).
    void setLanguageHelp(bool enabled) { m_help = enabled; }
    // The help shown on hover at a document position, or empty.
    QString helpAt(qsizetype position) const;
    // Offers the completion at the cursor; `typed`: the trigger was just typed.
    void complete(bool typed);
    QCompleter *completer() const { return m_completer; }
    // The line a debugged program stopped at, shown in its own colour; 0 for none.
    void setExecutionLine(int line);
    int executionLine() const { return m_executionLine; }

Q_SIGNALS:
    void zoomRequested(int steps);
    void breakpointsChanged();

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
    void insertCompletion(const QModelIndex &index);

    QWidget *m_lineNumbers;
    QList<Mark> m_marks;
    QList<int> m_breakpoints;
    bool m_help = false;
    QCompleter *m_completer = nullptr;
    QStandardItemModel *m_items = nullptr;
    qsizetype m_completionStart = 0, m_completionEnd = 0; // in the document
    int m_executionLine = 0;
};
