// The console pane: a terminal emulator for the running program. It paints
// libvterm's screen (TerminalScreen) cell by cell with the fixed font, keeps
// a bounded scrollback, selects and copies with the mouse, and sends keys as
// a terminal sends them (text as UTF-8, Enter, Backspace, arrows, Ctrl+C the
// interrupt character, Ctrl+D the end of input) while input is enabled.
#pragma once

#include "terminalscreen.h"

#include <QAbstractScrollArea>

class TerminalView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit TerminalView(QWidget *parent = nullptr);

    TerminalScreen &screen() { return m_screen; }
    const TerminalScreen &screen() const { return m_screen; }

    void feed(const QByteArray &bytes);   // as the program wrote it
    void appendNote(const QString &text); // a line of the studio's own
    void clear();
    // Everything kept, scrollback and screen, one line per row.
    QString plainText() const;
    void setScrollbackLimit(int lines);

    // Keys go to the program only while it runs.
    void setInputEnabled(bool enabled) { m_inputEnabled = enabled; }
    bool inputEnabled() const { return m_inputEnabled; }

    QString selectedText() const;
    void copy();

    // 80 columns and 20 rows: a console program's screen fits at first.
    QSize sizeHint() const override;

Q_SIGNALS:
    void typed(const QByteArray &bytes);
    void sizeChanged(int rows, int columns);

protected:
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void refresh();
    void fitScreen();
    QPoint cellAt(const QPoint &position) const; // (column, line)
    bool selected(int line, int column) const;
    int topLine() const;
    void paintLine(QPainter &painter, int line, int y);

    TerminalScreen m_screen;
    QSize m_cell;
    bool m_inputEnabled = false;
    bool m_following = true; // the view stays at the bottom as lines come
    bool m_selecting = false;
    QPoint m_anchor {-1, -1}, m_end {-1, -1};
};
