/*
 * Turns a program's terminal output into cells that can be drawn or copied, with libvterm doing
 * the parsing. feed() passes bytes in, and libvterm calls back to report the cursor, changes and
 * lines scrolled off the top, which go to m_scrollback. Readers see one run of lines, the kept
 * ones first and the live screen after them, so a line's number shifts when old lines are dropped.
 * What libvterm wants to send to the program leaves through m_keySink.
 */
#include "terminalscreen.h"

#include <vterm.h>

#include <algorithm>

namespace {

// Windows' console palette, by console number.
constexpr QRgb palette[16] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xc0c0c0,
    0x808080, 0x0000ff, 0x00ff00, 0x00ffff, 0xff0000, 0xff00ff, 0xffff00, 0xffffff,
};
// ANSI colour i (0 black, 1 red, 2 green, 3 yellow, 4 blue, ...) is console
// colour ansiToConsole[i]: the runtime writes the console's colours that way.
constexpr int ansiToConsole[8] = {0, 4, 2, 6, 1, 5, 3, 7};

} // namespace

// libvterm takes plain functions, so these are static and find their object through `user`, the
// pointer given at registration.
struct TerminalScreenCallbacks {
    static TerminalScreen *self(void *user) { return static_cast<TerminalScreen *>(user); }

    // Default colours are tested first because they are the widget's own, not palette entries. `c`
    // is a copy, so the conversion to RGB does not alter the caller's cell. Index 9, bright red,
    // gives ansiToConsole[1] + 8 = 12, which is 0xff0000 in the palette; from 16 up libvterm
    // converts.
    static QRgb colour(const TerminalScreen *s, VTermColor c, bool foreground)
    {
        if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c))
            return foreground ? TerminalScreen::defaultForeground() : TerminalScreen::defaultBackground();
        if (VTERM_COLOR_IS_INDEXED(&c) && c.indexed.idx < 16)
            return TerminalScreen::consoleColour(ansiToConsole[c.indexed.idx % 8] + (c.indexed.idx >= 8 ? 8 : 0));
        vterm_screen_convert_color_to_rgb(s->m_screen, &c);
        return qRgb(c.rgb.red, c.rgb.green, c.rgb.blue);
    }

    // Keeps only the first code point of a cell, so combining marks are lost, and makes an empty
    // cell a space. `continuation` is left to the callers, since it depends on the cell to the
    // left.
    static TerminalScreen::Cell convert(const TerminalScreen *s, const VTermScreenCell &c)
    {
        TerminalScreen::Cell cell;
        cell.ch = c.chars[0] ? char32_t(c.chars[0]) : U' ';
        cell.fg = colour(s, c.fg, true);
        cell.bg = colour(s, c.bg, false);
        cell.bold = c.attrs.bold;
        cell.underline = c.attrs.underline != 0;
        cell.italic = c.attrs.italic;
        cell.reverse = c.attrs.reverse;
        cell.wide = c.width > 1;
        return cell;
    }

    static int damage(VTermRect, void *user)
    {
        self(user)->m_changed = true;
        return 1;
    }
    static int moveCursor(VTermPos pos, VTermPos, int visible, void *user)
    {
        self(user)->m_cursor = QPoint(pos.col, pos.row);
        self(user)->m_cursorVisible = visible;
        self(user)->m_changed = true;
        return 1;
    }
    static int setProperty(VTermProp prop, VTermValue *value, void *user)
    {
        if (prop == VTERM_PROP_CURSORVISIBLE) {
            self(user)->m_cursorVisible = value->boolean;
            self(user)->m_changed = true;
        }
        return 1;
    }
    // Called with the top line as it leaves the screen. Returning 1 says it was dealt with, even
    // when a limit of 0 means it is not kept.
    static int pushLine(int columns, const VTermScreenCell *cells, void *user)
    {
        TerminalScreen *s = self(user);
        if (s->m_limit <= 0)
            return 1;
        // Blanks at the end of a line are not kept.
        int used = columns;
        // Only cells never written count as blank: written spaces and coloured backgrounds stay.
        // "ab" on an 80-column screen is kept as 2 cells.
        while (used > 0 && cells[used - 1].chars[0] == 0 && VTERM_COLOR_IS_DEFAULT_BG(&cells[used - 1].bg))
            --used;
        std::vector<TerminalScreen::Cell> line;
        line.reserve(size_t(used));
        bool afterWide = false;
        for (int i = 0; i < used; ++i) {
            line.push_back(convert(s, cells[i]));
            line.back().continuation = afterWide;
            afterWide = line.back().wide;
        }
        s->m_scrollback.push_back(std::move(line));
        while (int(s->m_scrollback.size()) > s->m_limit)
            s->m_scrollback.pop_front();
        s->m_changed = true;
        return 1;
    }
    // The reverse of pushLine(): libvterm asks for lines back, newest first, when the screen grows
    // taller. Returning 0 says there are none.
    static int popLine(int columns, VTermScreenCell *cells, void *user)
    {
        TerminalScreen *s = self(user);
        if (s->m_scrollback.empty())
            return 0;
        const std::vector<TerminalScreen::Cell> line = std::move(s->m_scrollback.back());
        s->m_scrollback.pop_back();
        // The line may have been kept at another width: columns past its end stay blank, and cells
        // past `columns` are lost.
        for (int i = 0; i < columns; ++i) {
            VTermScreenCell &c = cells[i];
            c = VTermScreenCell();
            c.width = 1;
            c.fg.type = VTERM_COLOR_DEFAULT_FG;
            c.bg.type = VTERM_COLOR_DEFAULT_BG;
            if (size_t(i) < line.size() && !line[size_t(i)].continuation) {
                const TerminalScreen::Cell &kept = line[size_t(i)];
                c.chars[0] = kept.ch == U' ' ? 0 : uint32_t(kept.ch);
                c.width = kept.wide ? 2 : 1;
                // Kept cells hold resolved colours only, so they go back as RGB and not as palette
                // numbers.
                vterm_color_rgb(&c.fg, qRed(kept.fg), qGreen(kept.fg), qBlue(kept.fg));
                vterm_color_rgb(&c.bg, qRed(kept.bg), qGreen(kept.bg), qBlue(kept.bg));
                c.attrs.bold = kept.bold;
                c.attrs.underline = kept.underline;
                c.attrs.italic = kept.italic;
                c.attrs.reverse = kept.reverse;
            }
        }
        s->m_changed = true;
        return 1;
    }
    static void output(const char *bytes, size_t length, void *user)
    {
        if (self(user)->m_keySink)
            self(user)->m_keySink(QByteArray(bytes, int(length)));
    }
};

namespace {
// The order is that of libvterm's struct. The nulls are moverect, bell and resize; without
// moverect, moved areas are reported as damage.
const VTermScreenCallbacks screenCallbacks = {
    TerminalScreenCallbacks::damage,    nullptr, TerminalScreenCallbacks::moveCursor, TerminalScreenCallbacks::setProperty,
    nullptr,                            nullptr, TerminalScreenCallbacks::pushLine,   TerminalScreenCallbacks::popLine,
};
} // namespace

TerminalScreen::TerminalScreen(int rows, int columns) : m_rows(std::max(rows, 1)), m_columns(std::max(columns, 1))
{
    m_vt = vterm_new(m_rows, m_columns);
    vterm_set_utf8(m_vt, 1);
    vterm_output_set_callback(m_vt, TerminalScreenCallbacks::output, this);
    m_screen = vterm_obtain_screen(m_vt);
    // Set before the reset below, so that the callbacks also hear the state it establishes.
    vterm_screen_set_callbacks(m_screen, &screenCallbacks, this);
    vterm_screen_set_damage_merge(m_screen, VTERM_DAMAGE_SCROLL);
    // A full-screen program's second screen leaves the scrollback alone.
    vterm_screen_enable_altscreen(m_screen, 1);
    vterm_screen_reset(m_screen, 1);
}

TerminalScreen::~TerminalScreen()
{
    // This frees m_screen too, which belongs to the terminal.
    vterm_free(m_vt);
}

void TerminalScreen::feed(const QByteArray &bytes)
{
    // libvterm 0.1 drops a UTF-8 sequence cut at the end of a write that
    // also holds other text: the cut part waits for the rest here.
    QByteArray whole = m_partial + bytes;
    m_partial.clear();
    // A cut sequence has at most 3 of its 4 bytes, so looking back 3 is enough. With é (C3 A9) cut
    // after C3, the lead is 1 back but needs 2, so it is held; once A9 has come, the lead is 2
    // back and nothing is held.
    for (qsizetype back = 1; back <= 3 && back <= whole.size(); ++back) {
        const uchar c = uchar(whole.at(whole.size() - back));
        if ((c & 0xc0) == 0x80)
            continue; // a continuation byte: look further back for the lead
        const qsizetype length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
        if (length > back) {
            m_partial = whole.right(back);
            whole.chop(back);
        }
        break;
    }
    vterm_input_write(m_vt, whole.constData(), size_t(whole.size()));
    // Merged damage is held back until flushed; without this m_changed could miss it.
    vterm_screen_flush_damage(m_screen);
}

void TerminalScreen::resize(int rows, int columns)
{
    rows = std::max(rows, 1);
    columns = std::max(columns, 1);
    if (rows == m_rows && columns == m_columns)
        return;
    m_rows = rows;
    m_columns = columns;
    // This can call pushLine() or popLine(), so the scrollback may change during a resize.
    vterm_set_size(m_vt, rows, columns);
    vterm_screen_flush_damage(m_screen);
    m_changed = true;
}

void TerminalScreen::setScrollbackLimit(int lines)
{
    m_limit = std::max(lines, 0);
    while (int(m_scrollback.size()) > m_limit)
        m_scrollback.pop_front();
}

void TerminalScreen::clear()
{
    // Otherwise half a character from before the clear would join the next output.
    m_partial.clear();
    m_scrollback.clear();
    vterm_screen_reset(m_screen, 1);
    m_changed = true;
}

TerminalScreen::Cell TerminalScreen::cell(int line, int column) const
{
    Cell blank;
    blank.fg = defaultForeground();
    blank.bg = defaultBackground();
    if (line < 0 || column < 0 || line >= lineCount())
        return blank;
    if (line < scrollbackLines()) {
        const std::vector<Cell> &kept = m_scrollback[size_t(line)];
        return size_t(column) < kept.size() ? kept[size_t(column)] : blank;
    }
    if (column >= m_columns)
        return blank;
    VTermScreenCell c;
    VTermPos pos {line - scrollbackLines(), column};
    if (!vterm_screen_get_cell(m_screen, pos, &c))
        return blank;
    Cell result = TerminalScreenCallbacks::convert(this, c);
    // The right half of a wide character is known only by its left neighbour's width; kept lines
    // had this stored by pushLine().
    if (column > 0) {
        VTermScreenCell before;
        VTermPos left {pos.row, column - 1};
        result.continuation = vterm_screen_get_cell(m_screen, left, &before) && before.width > 1;
    }
    return result;
}

QString TerminalScreen::lineText(int line) const
{
    const int width = line < scrollbackLines() && line >= 0 ? int(m_scrollback[size_t(line)].size()) : m_columns;
    QString text = this->text(QPoint(0, line), QPoint(width - 1, line));
    // An empty kept line has width 0, so the end column is -1; text() swaps the ends and returns
    // one blank, which is removed here.
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

QString TerminalScreen::text(QPoint from, QPoint to) const
{
    if (to.y() < from.y() || (to.y() == from.y() && to.x() < from.x()))
        std::swap(from, to);
    QString out;
    for (int line = std::max(from.y(), 0); line <= to.y() && line < lineCount(); ++line) {
        const int width = line < scrollbackLines() ? int(m_scrollback[size_t(line)].size()) : m_columns;
        const int first = line == from.y() ? from.x() : 0;
        const int last = line == to.y() ? std::min(to.x(), width - 1) : width - 1;
        QString part;
        for (int column = first; column <= last; ++column) {
            const Cell c = cell(line, column);
            // The right half of a wide character adds nothing, so the character is copied once.
            if (!c.continuation)
                part += characterText(c.ch);
        }
        // The last line keeps its trailing spaces, as the selection ends exactly there.
        if (line != to.y()) {
            while (part.endsWith(QLatin1Char(' ')))
                part.chop(1);
            part += QLatin1Char('\n');
        }
        out += part;
    }
    return out;
}

QRgb TerminalScreen::consoleColour(int number)
{
    // The mask keeps the index within the 16 entries, and the palette has no alpha: 12 gives
    // 0xffff0000, opaque.
    return palette[number & 15] | 0xff000000u;
}

bool TerminalScreen::takeChanged()
{
    // Reading clears the flag, so a change is reported to one caller only.
    const bool changed = m_changed;
    m_changed = false;
    return changed;
}

QString TerminalScreen::characterText(char32_t c)
{
    // Code points above U+FFFF need two QChars: U+1F600 becomes D83D DE00.
    if (QChar::requiresSurrogates(uint(c)))
    {
        const QChar pair[2] = {QChar(QChar::highSurrogate(uint(c))), QChar(QChar::lowSurrogate(uint(c)))};
        return QString(pair, 2);
    }
    return QString(QChar(uint(c)));
}
