/*
 * A plain-text editor with a margin for line numbers and breakpoints, coloured marks, bracket
 * matching, automatic indentation and a completion popup. The margin is a child widget that hands
 * painting and clicks back to the editor, which walks the visible blocks for both. The cursor
 * line, the execution line, the bracket pair and the diagnostics share one list of extra
 * selections, so a change to one of them ends in applyMarks(), which builds the whole list again.
 * Keys go first to the open popup's rules, then to indentKey(), then to the base class, and
 * completion is asked for only once the text has changed.
 */
#include "codeeditor.h"

#include "vocabularytext.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFontDatabase>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QToolTip>
#include <QWheelEvent>

namespace {

const QString indentUnit = QStringLiteral("    ");

// The keyword that opens the program's frame, found by what it does.
const QString &frameKeyword()
{
    // Worked out on the first call and kept. The result is empty when no rule has the frame
    // opening as its replacement, so callers test for that.
    static const QString keyword = [] {
        for (const quendorak::Rule &rule : quendorak::rules)
            if (rule.replacement == quendorak::frameOpening)
                return quendorak::vocabulary::pattern(rule);
        return QString();
    }();
    return keyword;
}

constexpr qsizetype bracketReach = 200000; // characters searched for a match

// Gives the bracket's pair number, 0 to 2, or -1 for other characters; both halves of a pair share
// it. For example `}` gives 1 with `*opening` false, and `{` gives 1 with it true.
int bracketKind(QChar c, bool *opening)
{
    static const QString opens = QStringLiteral("({["), closes = QStringLiteral(")}]");
    const int open = int(opens.indexOf(c)), close = int(closes.indexOf(c));
    *opening = open >= 0;
    return open >= 0 ? open : close;
}

class LineNumberArea : public QWidget
{
public:
    explicit LineNumberArea(CodeEditor *editor) : QWidget(editor), m_editor(editor) {}
    QSize sizeHint() const override { return {m_editor->lineNumberAreaWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent *event) override { m_editor->paintLineNumbers(event); }
    void mousePressEvent(QMouseEvent *event) override { m_editor->toggleBreakpointAt(event->pos().y()); }

private:
    CodeEditor *m_editor;
};

} // namespace

CodeEditor::CodeEditor(QWidget *parent) : QPlainTextEdit(parent), m_lineNumbers(new LineNumberArea(this))
{
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabStopDistance(4 * fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    connect(this, &QPlainTextEdit::blockCountChanged, this, &CodeEditor::updateLineNumberAreaWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &CodeEditor::updateLineNumberArea);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &CodeEditor::applyMarks);
    updateLineNumberAreaWidth();
}

// The tab stops and the margin's width are measured in the font, so both are worked out again
// after it changes. The null event makes resizeEvent() place the margin without a resize of the
// editor itself.
void CodeEditor::setPointSize(qreal points)
{
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
    setTabStopDistance(4 * fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    updateLineNumberAreaWidth();
    resizeEvent(nullptr);
}

int CodeEditor::lineNumberAreaWidth() const
{
    int digits = 1;
    // One digit more for each division by ten: 1000 lines go 1000, 100, 10, 1 and give 4 digits.
    // Room for three is the least, so the text does not shift sideways while a file grows from 1
    // to 999 lines.
    for (int max = qMax(1, blockCount()); max >= 10; max /= 10)
        ++digits;
    return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * qMax(3, digits);
}

void CodeEditor::updateLineNumberAreaWidth()
{
    setViewportMargins(lineNumberAreaWidth(), 0, 0, 0);
}

void CodeEditor::updateLineNumberArea(const QRect &rect, int dy)
{
    // A scroll of the text moves the margin's pixels by the same amount; otherwise only the strip
    // beside the repainted text is drawn again.
    if (dy)
        m_lineNumbers->scroll(0, dy);
    else
        m_lineNumbers->update(0, rect.y(), m_lineNumbers->width(), rect.height());
    if (rect.contains(viewport()->rect()))
        updateLineNumberAreaWidth();
}

void CodeEditor::resizeEvent(QResizeEvent *event)
{
    if (event)
        QPlainTextEdit::resizeEvent(event);
    const QRect r = contentsRect();
    m_lineNumbers->setGeometry(QRect(r.left(), r.top(), lineNumberAreaWidth(), r.height()));
}

void CodeEditor::paintLineNumbers(QPaintEvent *event)
{
    QPainter painter(m_lineNumbers);
    painter.fillRect(event->rect(), palette().color(QPalette::AlternateBase));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    QTextBlock block = firstVisibleBlock();
    // contentOffset() turns document coordinates into viewport ones; from here `top` is carried
    // from block to block by adding heights, and the walk stops below the area to repaint.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        if (block.isVisible() && top + height >= event->rect().top()) {
            const int line = block.blockNumber() + 1;
            if (m_breakpoints.contains(line)) {
                // A red dot on the left of the number.
                const int size = qMin(height, fontMetrics().height()) - 4;
                // The dot needs no pen and its own brush; restoring brings back the pen the number
                // is drawn with.
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor(0xd0, 0x30, 0x30));
                painter.drawEllipse(2, top + 2, size, size);
                painter.restore();
            }
            painter.drawText(0, top, m_lineNumbers->width() - 4, fontMetrics().height(), Qt::AlignRight, QString::number(line));
        }
        block = block.next();
        top += height;
    }
}

QList<int> CodeEditor::breakpoints() const
{
    return m_breakpoints;
}

void CodeEditor::toggleBreakpoint(int line)
{
    if (line < 1 || line > blockCount())
        return;
    // removeOne() reports whether the line was there, so a line is either taken out or added once,
    // and the list holds no duplicates. Lines count from 1.
    if (!m_breakpoints.removeOne(line))
        m_breakpoints.append(line);
    std::sort(m_breakpoints.begin(), m_breakpoints.end());
    m_lineNumbers->update();
    Q_EMIT breakpointsChanged();
}

void CodeEditor::toggleBreakpointAt(int y)
{
    // The same walk as in paintLineNumbers(), so a click finds the line whose number is drawn
    // there. A click below the last line changes nothing.
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid()) {
        const int height = qRound(blockBoundingRect(block).height());
        if (y >= top && y < top + height) {
            toggleBreakpoint(block.blockNumber() + 1);
            return;
        }
        top += height;
        block = block.next();
    }
}

// Lines count from 1; applyMarks() highlights nothing for 0, a negative number or a line past the
// end.
void CodeEditor::setExecutionLine(int line)
{
    m_executionLine = line;
    applyMarks();
}

void CodeEditor::setMarks(const QList<Mark> &marks)
{
    m_marks = marks;
    applyMarks();
}

void CodeEditor::applyMarks()
{
    QList<QTextEdit::ExtraSelection> selections;
    QColor line = palette().color(QPalette::Highlight);
    line.setAlpha(40);
    QTextEdit::ExtraSelection current;
    current.format.setBackground(line);
    current.format.setProperty(QTextFormat::FullWidthSelection, true);
    current.cursor = textCursor();
    // Without a selection, the full-width property colours just the cursor's line, even while the
    // user has several lines selected.
    current.cursor.clearSelection();
    selections.append(current);
    if (m_executionLine > 0 && m_executionLine <= blockCount()) {
        QTextEdit::ExtraSelection stopped;
        stopped.format.setBackground(QColor(0xff, 0xd5, 0x4f, 150));
        stopped.format.setProperty(QTextFormat::FullWidthSelection, true);
        stopped.cursor = QTextCursor(document()->findBlockByNumber(m_executionLine - 1));
        selections.append(stopped);
    }
    const qsizetype at = textCursor().position();
    const qsizetype match = matchingBracket(at);
    if (match >= 0) {
        bool opening = false;
        // matchingBracket() returns only the partner, so the near bracket is found again here with
        // the same preference: the character after the cursor, then the one before it. In `(a)`
        // with the cursor at 3, the near one is 2 and the partner 0.
        const qsizetype here = bracketKind(document()->characterAt(int(at)), &opening) >= 0 ? at : at - 1;
        QColor pair = palette().color(QPalette::Highlight);
        pair.setAlpha(110);
        for (const qsizetype p : {here, match}) {
            QTextEdit::ExtraSelection s;
            s.format.setBackground(pair);
            s.cursor = QTextCursor(document());
            s.cursor.setPosition(int(p));
            s.cursor.setPosition(int(p + 1), QTextCursor::KeepAnchor);
            selections.append(s);
        }
    }
    for (const Mark &mark : m_marks) {
        QTextEdit::ExtraSelection s;
        s.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        s.format.setUnderlineColor(mark.error ? QColor(0xda, 0x44, 0x53) : QColor(0xf6, 0x74, 0x00));
        s.cursor = QTextCursor(document());
        s.cursor.setPosition(int(mark.start));
        // An empty mark is widened to one character so that its underline can be seen; messageAt()
        // widens it the same way, so the tooltip covers what is underlined.
        s.cursor.setPosition(int(mark.start + qMax<qsizetype>(mark.length, 1)), QTextCursor::KeepAnchor);
        selections.append(s);
    }
    setExtraSelections(selections);
}

QString CodeEditor::messageAt(qsizetype position) const
{
    QStringList messages;
    for (const Mark &mark : m_marks)
        if (position >= mark.start && position < mark.start + qMax<qsizetype>(mark.length, 1))
            messages << mark.message;
    return messages.join(QLatin1Char('\n'));
}

void CodeEditor::goTo(qsizetype line, qsizetype column)
{
    const QTextBlock block = document()->findBlockByNumber(int(line - 1));
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    // block.length() counts the line's end too, so the largest offset is the end of the text: on a
    // line of 5 characters, column 99 becomes offset 5, and column 0 becomes offset 0.
    cursor.setPosition(block.position() + int(qBound<qsizetype>(0, column - 1, qsizetype(block.length()) - 1)));
    setTextCursor(cursor);
    centerCursor();
    setFocus();
}

bool CodeEditor::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        // The event may be relative to the editor with its margin, while cursorForPosition()
        // expects viewport coordinates, so the point is taken from the global position.
        const QPoint inViewport = viewport()->mapFromGlobal(help->globalPos());
        const qsizetype position = cursorForPosition(inViewport).position();
        QString message = messageAt(position);
        if (message.isEmpty())
            message = helpAt(position);
        if (message.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), message, this);
        return true;
    }
    return QPlainTextEdit::event(event);
}

qsizetype CodeEditor::matchingBracket(qsizetype position) const
{
    bool opening = false;
    qsizetype at = position;
    int kind = bracketKind(document()->characterAt(int(at)), &opening);
    if (kind < 0) {
        at = position - 1;
        kind = at >= 0 ? bracketKind(document()->characterAt(int(at)), &opening) : -1;
    }
    if (kind < 0)
        return -1;
    // Walks block by block away from the bracket, counting brackets of its kind.
    QTextBlock block = document()->findBlock(int(at));
    // The starting bracket is counted first and makes the depth 1; the match is where it returns
    // to 0. In `(a(b)c)` from 0 the depth goes 1, 2, 1, 0 and the result is 6. Other kinds of
    // bracket are passed over.
    int depth = 0;
    qsizetype seen = 0;
    qsizetype i = at - block.position();
    // The limit is tested between blocks, so a line once begun is searched to its end.
    while (block.isValid() && seen < bracketReach) {
        const QString text = block.text();
        for (; i >= 0 && i < text.size(); i += opening ? 1 : -1, ++seen) {
            bool open = false;
            if (bracketKind(text.at(i), &open) != kind)
                continue;
            depth += open == opening ? 1 : -1;
            if (depth == 0)
                return block.position() + i;
        }
        block = opening ? block.next() : block.previous();
        // Going back, the last character is at length() - 2, since the length includes the line's
        // end. An empty line gives -1, which the inner loop skips.
        i = opening ? 0 : block.length() - 2;
    }
    return -1;
}

// Enter keeps the line's indentation, one level deeper after `{` or the
// frame-opening keyword; `}` typed on an empty indented line goes one level
// back. Shift+Enter starts a new line too, not a line separator (U+2028)
// inside the line.
bool CodeEditor::indentKey(QKeyEvent *event)
{
    if (isReadOnly() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    QTextCursor cursor = textCursor();
    const QString before = cursor.block().text().left(cursor.positionInBlock());
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        qsizetype leading = 0;
        while (leading < before.size() && (before.at(leading) == QLatin1Char(' ') || before.at(leading) == QLatin1Char('\t')))
            ++leading;
        QString indent = before.left(leading);
        const QString trimmed = before.trimmed();
        // The test for an empty keyword matters: contains() is true for an empty string, and every
        // new line would be indented further.
        if (trimmed.endsWith(QLatin1Char('{')) || (!frameKeyword().isEmpty() && trimmed.contains(frameKeyword())))
            indent += indentUnit;
        cursor.insertText(QLatin1Char('\n') + indent);
        setTextCursor(cursor);
        ensureCursorVisible();
        return true;
    }
    if (event->text() == QLatin1String("}") && !before.isEmpty() && before.trimmed().isEmpty() && !cursor.hasSelection()) {
        // Removing the indentation and typing the brace form one undo step. Eight spaces become
        // four and the brace; two spaces are removed entirely; after a tab, just that tab goes.
        cursor.beginEditBlock();
        const int remove = before.endsWith(QLatin1Char('\t')) ? 1 : int(qMin<qsizetype>(indentUnit.size(), before.size()));
        cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, remove);
        cursor.insertText(QStringLiteral("}"));
        cursor.endEditBlock();
        setTextCursor(cursor);
        return true;
    }
    return false;
}

void CodeEditor::keyPressEvent(QKeyEvent *event)
{
    if (m_completer && m_completer->popup()->isVisible()) {
        // The popup's own keys; Enter after a word typed whole is a new line.
        const bool whole = m_completer->completionPrefix() == m_completer->currentCompletion();
        switch (event->key()) {
        case Qt::Key_Enter: case Qt::Key_Return:
            if (!whole) {
                // An ignored key goes back to the completer, which then acts on it for its popup,
                // so the editor must not insert anything for it.
                event->ignore();
                return;
            }
            // The popup is closed first, and the key then goes on to indentKey() as an ordinary
            // Enter.
            m_completer->popup()->hide();
            break;
        case Qt::Key_Escape: case Qt::Key_Tab: case Qt::Key_Backtab:
            event->ignore();
            return;
        default:
            break;
        }
    }
    if (m_help && event->key() == Qt::Key_Space && (event->modifiers() & Qt::ControlModifier)) {
        complete(false);
        return;
    }
    if (!indentKey(event))
        QPlainTextEdit::keyPressEvent(event);
    if (!m_help)
        return;
    // Looked at after the key has been handled, so that complete() finds the typed character
    // already in the text.
    const QString typed = event->text();
    if (typed == QString(QLatin1Char(quendorak::keywordMarker)) || typed == QLatin1String("["))
        complete(true);
    else if (m_completer && m_completer->popup()->isVisible())
        complete(false);
}

void CodeEditor::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        const int delta = event->angleDelta().y();
        // Only the direction is sent, one step per event; the font is not changed here. A purely
        // horizontal turn has a delta of 0 and asks for nothing, but is still accepted, so nothing
        // scrolls while Ctrl is held.
        if (delta != 0)
            Q_EMIT zoomRequested(delta > 0 ? 1 : -1);
        event->accept();
        return;
    }
    QPlainTextEdit::wheelEvent(event);
}
