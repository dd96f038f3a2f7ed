// The console's screen model: libvterm's screen (cells, colours, cursor)
// fed with the program's bytes, and the lines scrolled off its top kept in
// a bounded scrollback, so that memory stays flat however much a program
// prints. Lines are counted from the oldest scrollback line (0) to the last
// screen row (lineCount() - 1).
#pragma once

#include <QByteArray>
#include <QColor>
#include <QPoint>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

struct VTerm;
struct VTermScreen;

class TerminalScreen
{
public:
    struct Cell {
        char32_t ch = U' ';
        QRgb fg = 0, bg = 0;
        bool bold = false, underline = false, italic = false, reverse = false;
        bool wide = false;         // this cell and the next hold one character
        bool continuation = false; // the second half of a wide character
    };

    TerminalScreen(int rows, int columns);
    ~TerminalScreen();
    TerminalScreen(const TerminalScreen &) = delete;
    TerminalScreen &operator=(const TerminalScreen &) = delete;

    // The program's output, as read: a character split across two reads
    // is held until it is whole.
    void feed(const QByteArray &bytes);
    // What a key sends (libvterm's keyboard) goes to `sink`.
    void setKeySink(std::function<void(const QByteArray &)> sink) { m_keySink = std::move(sink); }
    VTerm *vterm() const { return m_vt; }

    void resize(int rows, int columns);
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    // Scrolled-off lines kept, and how many at most (oldest dropped first).
    int scrollbackLines() const { return int(m_scrollback.size()); }
    void setScrollbackLimit(int lines);
    int scrollbackLimit() const { return m_limit; }
    void clear(); // screen and scrollback

    int lineCount() const { return scrollbackLines() + m_rows; }
    Cell cell(int line, int column) const;
    QString lineText(int line) const; // without trailing blanks
    QString text(QPoint from, QPoint to) const; // (column, line), inclusive, in reading order
    // Screen row and column, 0-based.
    QPoint cursor() const { return m_cursor; }
    bool cursorVisible() const { return m_cursorVisible; }

    // The 16 colours of the console palette, by the console's numbers
    // (0 black, 1 blue, ..., 15 white), and the default pair.
    static QRgb consoleColour(int number);
    static QRgb defaultForeground() { return consoleColour(7); }
    static QRgb defaultBackground() { return consoleColour(0); }

    bool takeChanged(); // something was drawn since the last call
    static QString characterText(char32_t c);

private:
    friend struct TerminalScreenCallbacks; // libvterm's, in the .cpp

    VTerm *m_vt = nullptr;
    VTermScreen *m_screen = nullptr;
    int m_rows, m_columns;
    int m_limit = 10000;
    std::deque<std::vector<Cell>> m_scrollback;
    QByteArray m_partial; // the start of a character cut by the last read
    QPoint m_cursor;
    bool m_cursorVisible = true;
    bool m_changed = false;
    std::function<void(const QByteArray &)> m_keySink;
};
