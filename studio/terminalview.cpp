/*
 * Shows a program's output as a terminal and turns keys, composed text and pastes into bytes for
 * it. Output enters through feed(), which updates m_screen and calls refresh() to adjust the
 * scroll bar and ask for a repaint; paintEvent() then reads the cells back. Input leaves by the
 * typed signal and is not drawn here: it shows once it is fed back. The scroll bar's value is the
 * number of the top line shown, so painting, mouse positions and the cursor all count from
 * topLine(), and m_following decides whether refresh() moves it to the bottom.
 */
#include "terminalview.h"

#include <vterm.h>

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

namespace {

// Shift, Alt and Ctrl are passed on; other Qt modifiers, such as the keypad's, are dropped.
VTermModifier modifiers(Qt::KeyboardModifiers m)
{
    int out = VTERM_MOD_NONE;
    if (m & Qt::ShiftModifier)
        out |= VTERM_MOD_SHIFT;
    if (m & Qt::AltModifier)
        out |= VTERM_MOD_ALT;
    if (m & Qt::ControlModifier)
        out |= VTERM_MOD_CTRL;
    return VTermModifier(out);
}

// The keys libvterm encodes itself (it knows the cursor-key mode).
VTermKey specialKey(int key)
{
    switch (key) {
    case Qt::Key_Return: case Qt::Key_Enter: return VTERM_KEY_ENTER;
    case Qt::Key_Tab: return VTERM_KEY_TAB;
    case Qt::Key_Backspace: return VTERM_KEY_BACKSPACE;
    case Qt::Key_Escape: return VTERM_KEY_ESCAPE;
    case Qt::Key_Up: return VTERM_KEY_UP;
    case Qt::Key_Down: return VTERM_KEY_DOWN;
    case Qt::Key_Left: return VTERM_KEY_LEFT;
    case Qt::Key_Right: return VTERM_KEY_RIGHT;
    case Qt::Key_Insert: return VTERM_KEY_INS;
    case Qt::Key_Delete: return VTERM_KEY_DEL;
    case Qt::Key_Home: return VTERM_KEY_HOME;
    case Qt::Key_End: return VTERM_KEY_END;
    case Qt::Key_PageUp: return VTERM_KEY_PAGEUP;
    case Qt::Key_PageDown: return VTERM_KEY_PAGEDOWN;
    default:
        // The macro counts from 1: Key_F5 - Key_F1 + 1 gives 5.
        if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
            return VTermKey(VTERM_KEY_FUNCTION(key - Qt::Key_F1 + 1));
        return VTERM_KEY_NONE;
    }
}

// The modifiers must match exactly, since Ctrl+C without Shift has to stay the interrupt character
// while input is enabled.
bool isCopy(const QKeyEvent *e)
{
    return e->key() == Qt::Key_C && e->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
}

bool isPaste(const QKeyEvent *e)
{
    return e->key() == Qt::Key_V && e->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
}

} // namespace

TerminalView::TerminalView(QWidget *parent) : QAbstractScrollArea(parent), m_screen(24, 80)
{
    setObjectName(QStringLiteral("consoleTerminal"));
    setFocusPolicy(Qt::StrongFocus);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::IBeamCursor);
    setAttribute(Qt::WA_InputMethodEnabled); // dead keys and compose: ê, ï on a French keyboard
    // paintEvent() fills the whole viewport itself.
    viewport()->setAutoFillBackground(false);
    // Bytes libvterm encodes for special keys leave by the same signal as typed text.
    m_screen.setKeySink([this](const QByteArray &bytes) { Q_EMIT typed(bytes); });
    fitScreen();
    refresh();
}

void TerminalView::feed(const QByteArray &bytes)
{
    m_screen.feed(bytes);
    refresh();
}

void TerminalView::appendNote(const QString &text)
{
    // A note starts in column 0: a line the program left unfinished is ended first.
    QByteArray bytes = m_screen.cursor().x() > 0 ? QByteArray("\r\n") : QByteArray();
    // Italic is set on freshly reset attributes and reset again, so that later output does not
    // inherit it. A bare LF would move down without returning to column 0, hence CR LF.
    bytes += "\x1b[0;3m" + text.toUtf8().replace('\n', "\r\n") + "\x1b[0m\r\n";
    feed(bytes);
}

void TerminalView::clear()
{
    m_screen.clear();
    // The old selection names lines that are gone; a line of -1 means no selection.
    m_anchor = m_end = QPoint(-1, -1);
    m_following = true;
    refresh();
}

QString TerminalView::plainText() const
{
    QStringList lines;
    for (int line = 0; line < m_screen.lineCount(); ++line)
        lines << m_screen.lineText(line);
    // Blank rows at the end, such as those below the last output, are left out; blank lines in
    // between stay.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

void TerminalView::setScrollbackLimit(int lines)
{
    m_screen.setScrollbackLimit(lines);
    refresh();
}

QString TerminalView::selectedText() const
{
    // Anchor and end are equal after a click without a drag, which selects nothing.
    if (m_anchor.y() < 0 || m_anchor == m_end)
        return QString();
    return m_screen.text(m_anchor, m_end);
}

void TerminalView::copy()
{
    const QString text = selectedText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

QSize TerminalView::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(80 * metrics.horizontalAdvance(QLatin1Char('M')) + verticalScrollBar()->sizeHint().width(), 20 * metrics.height())
           + QSize(2 * frameWidth(), 2 * frameWidth());
}

int TerminalView::topLine() const
{
    return verticalScrollBar()->value();
}

// Call after anything that changes the screen or its size. With 300 scrollback lines the range is
// 0 to 300, and at 300 the top line is the first screen row.
void TerminalView::refresh()
{
    QScrollBar *bar = verticalScrollBar();
    const int maximum = m_screen.scrollbackLines();
    // A shrinking range can move the value by itself. With signals blocked, neither that nor
    // setValue() reaches scrollContentsBy(), which would decide m_following anew.
    bar->blockSignals(true);
    bar->setRange(0, maximum);
    bar->setPageStep(m_screen.rows());
    if (m_following)
        bar->setValue(maximum);
    bar->blockSignals(false);
    // Only resets the flag: the whole viewport is repainted whatever the answer.
    m_screen.takeChanged();
    viewport()->update();
}

// Scrolling away from the bottom stops the view from following new output; scrolling back down to
// it resumes. The viewport is repainted whole, so the distances are not needed.
void TerminalView::scrollContentsBy(int, int)
{
    m_following = verticalScrollBar()->value() == verticalScrollBar()->maximum();
    viewport()->update();
}

void TerminalView::fitScreen()
{
    const QFontMetrics metrics(font());
    // At least 1 each way, because sizes and mouse positions are divided by it.
    m_cell = QSize(std::max(1, metrics.horizontalAdvance(QLatin1Char('M'))), std::max(1, metrics.height()));
    // Whole cells only, with a floor of 2 rows and 10 columns: a viewport of 805 x 390 with cells
    // of 8 x 16 gives 100 columns and 24 rows.
    const int rows = std::max(2, viewport()->height() / m_cell.height());
    const int columns = std::max(10, viewport()->width() / m_cell.width());
    // Most small resizes leave the grid as it was; listeners hear only of real changes.
    if (rows != m_screen.rows() || columns != m_screen.columns()) {
        m_screen.resize(rows, columns);
        Q_EMIT sizeChanged(rows, columns);
    }
}

void TerminalView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    fitScreen();
    refresh();
}

void TerminalView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        fitScreen();
        refresh();
    }
}

bool TerminalView::event(QEvent *event)
{
    // While the program runs, its keys are its own: the window's shortcuts
    // (Ctrl+C, Ctrl+D, ...) give way, except the function keys (F5, Shift+F5).
    if (event->type() == QEvent::ShortcutOverride && m_inputEnabled) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!(key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35)) {
            // Once the override is accepted, Qt delivers the key as an ordinary key press, which
            // reaches keyPressEvent().
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

// Qt asks this before handing Tab to keyPressEvent(); false lets the key through.
bool TerminalView::focusNextPrevChild(bool next)
{
    return m_inputEnabled ? false : QAbstractScrollArea::focusNextPrevChild(next); // Tab goes to the program
}

void TerminalView::keyPressEvent(QKeyEvent *event)
{
    // Tested before the control characters below, where Ctrl+Shift+C would also match and send 3.
    if (isCopy(event) || (!m_inputEnabled && event->matches(QKeySequence::Copy))) {
        copy();
        return;
    }
    if (!m_inputEnabled) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (isPaste(event)) {
        Q_EMIT typed(QApplication::clipboard()->text().toUtf8());
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // Typing brings the view back to the bottom, at the refresh() below.
    m_following = true;
    // Special keys go first, since Enter, Tab, Backspace and Escape carry text too and would be
    // sent raw. What libvterm makes of them returns through the key sink. Next, Ctrl with a key
    // from @ to _ keeps the low five bits: Key_C is 0x43, giving 3.
    if (const VTermKey key = specialKey(event->key()); key != VTERM_KEY_NONE) {
        vterm_keyboard_key(m_screen.vterm(), key, modifiers(mods));
    } else if ((mods & Qt::ControlModifier) && event->key() >= Qt::Key_At && event->key() <= Qt::Key_Underscore) {
        // Ctrl+C is the interrupt character (3), Ctrl+D the end of input (4).
        Q_EMIT typed(QByteArray(1, char(event->key() & 0x1f)));
    } else if (!event->text().isEmpty()) {
        // Alt is sent as an ESC before the text: Alt+x becomes 1B 78.
        QByteArray bytes = event->text().toUtf8();
        if (mods & Qt::AltModifier)
            bytes.prepend('\x1b');
        Q_EMIT typed(bytes);
    } else {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    refresh();
}

// Only committed text is sent; a composition still in progress is ignored.
void TerminalView::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_inputEnabled && !event->commitString().isEmpty())
        Q_EMIT typed(event->commitString().toUtf8());
    event->accept();
}

QVariant TerminalView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImCursorRectangle) {
        const QPoint cursor = m_screen.cursor();
        // The cursor counts from the first screen row, so it becomes a line number first, then a
        // row of the view.
        const int line = m_screen.scrollbackLines() + cursor.y() - topLine();
        return QRect(cursor.x() * m_cell.width(), line * m_cell.height(), m_cell.width(), m_cell.height());
    }
    return QAbstractScrollArea::inputMethodQuery(query);
}

QPoint TerminalView::cellAt(const QPoint &position) const
{
    const int column = std::clamp(position.x() / m_cell.width(), 0, m_screen.columns() - 1);
    const int line = std::clamp(topLine() + position.y() / m_cell.height(), 0, m_screen.lineCount() - 1);
    return QPoint(column, line);
}

bool TerminalView::selected(int line, int column) const
{
    if (m_anchor.y() < 0 || m_anchor == m_end)
        return false;
    QPoint from = m_anchor, to = m_end;
    // A drag may run backwards, so the ends are put in reading order.
    if (to.y() < from.y() || (to.y() == from.y() && to.x() < from.x()))
        std::swap(from, to);
    if (line < from.y() || line > to.y())
        return false;
    return (line > from.y() || column >= from.x()) && (line < to.y() || column <= to.x());
}

void TerminalView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    // Other buttons leave the selection alone, so the context menu can still copy it.
    if (event->button() != Qt::LeftButton)
        return;
    m_anchor = m_end = cellAt(event->pos());
    m_selecting = true;
    viewport()->update();
}

void TerminalView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_selecting)
        return;
    m_end = cellAt(event->pos());
    viewport()->update();
}

void TerminalView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_selecting || event->button() != Qt::LeftButton)
        return;
    m_selecting = false;
    m_end = cellAt(event->pos());
    const QString text = selectedText();
    // As in a terminal: what is selected is ready to paste with the middle button.
    if (!text.isEmpty() && QApplication::clipboard()->supportsSelection())
        QApplication::clipboard()->setText(text, QClipboard::Selection);
    viewport()->update();
}

void TerminalView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    QAction *copyAction = menu.addAction(tr("&Copy"), this, &TerminalView::copy);
    // Shown beside the item; in the view, keyPressEvent() handles these keys.
    copyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    copyAction->setEnabled(!selectedText().isEmpty());
    QAction *paste = menu.addAction(tr("&Paste"), this, [this] { Q_EMIT typed(QApplication::clipboard()->text().toUtf8()); });
    paste->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    paste->setEnabled(m_inputEnabled && !QApplication::clipboard()->text().isEmpty());
    menu.exec(event->globalPos());
}

void TerminalView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), QColor::fromRgb(TerminalScreen::defaultBackground()));
    painter.setFont(font());
    // One more than fits whole, for the row cut off at the bottom edge.
    const int visible = viewport()->height() / m_cell.height() + 1;
    for (int i = 0; i < visible && topLine() + i < m_screen.lineCount(); ++i)
        paintLine(painter, topLine() + i, i * m_cell.height());

    const QPoint cursor = m_screen.cursor();
    const int cursorLine = m_screen.scrollbackLines() + cursor.y();
    if (m_screen.cursorVisible() && cursorLine >= topLine() && cursorLine < topLine() + visible) {
        const QRect box(cursor.x() * m_cell.width(), (cursorLine - topLine()) * m_cell.height(), m_cell.width(), m_cell.height());
        const QColor colour = QColor::fromRgb(TerminalScreen::defaultForeground());
        if (hasFocus()) {
            // XOR with white inverts the pixels already painted, so the character under the cursor
            // stays readable; the lines must therefore be drawn first.
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            painter.fillRect(box, QColor(Qt::white));
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        } else {
            painter.setPen(colour);
            // An outline drawn with a pen reaches one pixel past its rectangle, hence the -1.
            painter.drawRect(box.adjusted(0, 0, -1, -1));
        }
    }
}

void TerminalView::paintLine(QPainter &painter, int line, int y)
{
    const QFontMetrics metrics(font());
    for (int column = 0; column < m_screen.columns(); ++column) {
        const TerminalScreen::Cell cell = m_screen.cell(line, column);
        // Already covered by the double-width box of the cell before it.
        if (cell.continuation)
            continue;
        QColor fg = QColor::fromRgb(cell.fg), bg = QColor::fromRgb(cell.bg);
        // A cell that is both reversed and selected swaps twice, that is not at all, so it still
        // stands out from its selected neighbours.
        if (cell.reverse != selected(line, column))
            std::swap(fg, bg);
        const QRect box(column * m_cell.width(), y, m_cell.width() * (cell.wide ? 2 : 1), m_cell.height());
        if (bg.rgb() != TerminalScreen::defaultBackground())
            painter.fillRect(box, bg);
        if (cell.ch == U' ')
            continue;
        QFont f = font();
        if (cell.bold || cell.italic || cell.underline) {
            f.setBold(cell.bold);
            f.setItalic(cell.italic);
            f.setUnderline(cell.underline);
            painter.setFont(f);
        }
        painter.setPen(fg);
        // Each character is placed by its column, so glyph widths cannot shift the grid;
        // drawText() takes the baseline, hence the ascent.
        painter.drawText(box.x(), y + metrics.ascent(), TerminalScreen::characterText(cell.ch));
        if (cell.bold || cell.italic || cell.underline)
            painter.setFont(font());
    }
}
