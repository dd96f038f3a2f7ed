/*
 * Keeps three views in step: the pseudo-code being edited, its C translation and a list of
 * messages about it. Each edit patches a raw-text mirror and restarts a short timer; when that
 * runs out, the mirror's text goes to the analysis, and showResult() brings the outcome into the C
 * pane, the list and the editor's marks. Results carry a generation number, so one overtaken by a
 * newer request is dropped. Compiler messages arrive by a separate call, share the list and are
 * forgotten on the next edit. Message lines and columns count from 1, text blocks and the C line
 * map from 0.
 */
#include "document.h"

#include "highlighters.h"

#include <QFileInfo>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

// FixRole holds an index into m_diagnostics, or -1 for a diagnostic without a fix. Rows of
// compiler messages leave it unset, which toInt() alone would read as index 0.
enum Role { LineRole = Qt::UserRole, ColumnRole, FixRole };

} // namespace

DocumentWidget::DocumentWidget(QWidget *parent)
    : QWidget(parent), m_editor(new CodeEditor), m_c(new CodeEditor), m_list(new QListWidget), m_splitter(new QSplitter(Qt::Vertical))
{
    m_editor->setObjectName(QStringLiteral("pseudoEditor"));
    m_c->setObjectName(QStringLiteral("cPane"));
    m_list->setObjectName(QStringLiteral("diagnostics"));
    m_c->setReadOnly(true);
    // showResult() rewrites parts of this pane through a cursor; with undo on, every translation
    // would be kept as an undo step.
    m_c->setUndoRedoEnabled(false);
    // Has to follow setReadOnly(), which sets these flags itself.
    m_c->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_highlighters << new PseudoHighlighter(m_editor->document()) << new CHighlighter(m_c->document());

    auto *panes = new QSplitter(Qt::Horizontal);
    panes->addWidget(m_editor);
    panes->addWidget(m_c);
    m_splitter->addWidget(panes);
    m_splitter->addWidget(m_list);
    m_splitter->setStretchFactor(0, 4);
    m_splitter->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);

    // Single shot, and restarted by each change: the analysis runs 150 ms after the last edit, not
    // once for each key.
    m_timer.setSingleShot(true);
    m_timer.setInterval(150);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_analysis.request(m_raw.pieces()); });
    // contentsChange tells which span was edited, which textChanged does not, so the mirror can be
    // patched instead of copied.
    connect(m_editor->document(), &QTextDocument::contentsChange, this, &DocumentWidget::mirror);
    m_editor->setLanguageHelp(true);
    connect(m_editor, &QPlainTextEdit::cursorPositionChanged, this, &DocumentWidget::followInC);
    connect(m_editor, &QPlainTextEdit::textChanged, this, &DocumentWidget::textChanged);
    connect(&m_analysis, &Analysis::ready, this, &DocumentWidget::showResult);
    connect(m_editor->document(), &QTextDocument::modificationChanged, this, &DocumentWidget::modificationChanged);
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        m_editor->goTo(item->data(LineRole).toLongLong(), item->data(ColumnRole).toLongLong());
    });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        m_editor->goTo(item->data(LineRole).toLongLong(), item->data(ColumnRole).toLongLong());
    });
    // Starts the timer once by hand, so that a document nobody has typed in gets its first
    // analysis too.
    textChanged();
}

QString DocumentWidget::displayName() const
{
    return m_path.isEmpty() ? tr("Untitled") : QFileInfo(m_path).fileName();
}

bool DocumentWidget::isModified() const
{
    return m_editor->document()->isModified();
}

QString DocumentWidget::text() const
{
    // From the document itself, not the mirror: what is saved or run is
    // exactly what the editor holds.
    QString raw = m_editor->document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return raw;
}

// toPlainText() would turn no-break spaces into spaces and U+2028 into line
// feeds; the raw text keeps them, with U+2029 between the blocks. It is kept
// here edit by edit, so that asking for it costs nothing on a large text.
void DocumentWidget::mirror(int position, int removed, int added)
{
    QTextDocument *document = m_editor->document();
    const qsizetype length = document->characterCount() - 1; // not the last block's end
    // A position outside either text means that the mirror and the document have parted, so there
    // is nothing sound to patch and the whole text is copied.
    if (position < 0 || position > m_raw.size() || position > length) {
        m_raw.reset(document->toRawText());
        return;
    }
    // The reported count can include the last block's end, where no cursor can go. With "ab" put
    // into an empty document, length is 2 and a count of 3 is cut to 2.
    added = int(qMin<qsizetype>(added, length - position));
    QTextCursor inserted(document);
    inserted.setPosition(position);
    inserted.setPosition(position + added, QTextCursor::KeepAnchor);
    // selectedText() has U+2029 between blocks, just as toRawText() does, so the piece fits the
    // mirror as it is.
    m_raw.replace(position, removed, inserted.selectedText());
    if (m_raw.size() != length)
        m_raw.reset(document->toRawText());
}

void DocumentWidget::followInC()
{
    if (m_cLines.isEmpty())
        return;
    const int line = m_editor->textCursor().blockNumber();
    const QTextBlock block = m_c->document()->findBlockByNumber(m_cLines.value(line, m_cLines.last()));
    if (!block.isValid())
        return;
    m_c->setTextCursor(QTextCursor(block));
    m_c->ensureCursorVisible();
}

void DocumentWidget::setFontSize(qreal points)
{
    m_editor->setPointSize(points);
    m_c->setPointSize(points);
}

void DocumentWidget::setPanes(bool c, bool diagnostics)
{
    m_c->setVisible(c);
    m_list->setVisible(diagnostics);
}

void DocumentWidget::recolour()
{
    for (CHighlighter *h : m_highlighters)
        h->recolour();
    rebuildList();
}

void DocumentWidget::textChanged()
{
    // Compiler messages belong to the text that was built.
    m_compilerMessages.clear();
    // Rows already in the list stay until the next rebuildList(); only the stored messages are
    // gone at this point.
    m_timer.start();
}

void DocumentWidget::showResult(const Analysis::Result &result)
{
    if (result.generation != m_analysis.latest())
        return; // a newer text is on its way
    m_shown = result.generation;
    m_diagnostics = result.diagnostics;
    m_cLines = result.cLines;
    // Only the part that changed is replaced: the rest of the C pane keeps
    // its layout and colours, so a small edit costs little in a large text.
    const QString &old = m_cText, &now = result.c;
    // Finds the common start and end of both texts. From "a = 1;" to "a = 12;" the prefix is 5 and
    // the suffix 1, so only "2" is inserted at position 5.
    const qsizetype shorter = qMin(old.size(), now.size());
    qsizetype prefix = 0;
    while (prefix < shorter && old.at(prefix) == now.at(prefix))
        ++prefix;
    // Two characters outside the BMP can share their high surrogate; stepping back one keeps the
    // pair whole in the replaced span.
    if (prefix > 0 && prefix < shorter && old.at(prefix - 1).isHighSurrogate())
        --prefix;
    qsizetype suffix = 0;
    // Bounded by what the prefix left over, so the two never overlap: from "aa" to "aaa" the
    // prefix takes 2, the suffix stays 0 and one "a" is added.
    while (suffix < shorter - prefix && old.at(old.size() - 1 - suffix) == now.at(now.size() - 1 - suffix))
        ++suffix;
    if (suffix > 0 && suffix < shorter - prefix && old.at(old.size() - suffix).isLowSurrogate())
        --suffix;
    if (prefix < old.size() || prefix < now.size()) {
        QTextCursor cursor(m_c->document());
        // Indexes into m_cText serve as positions in the pane, which holds only if nothing but
        // this method changes the pane's text.
        cursor.setPosition(int(prefix));
        cursor.setPosition(int(old.size() - suffix), QTextCursor::KeepAnchor);
        cursor.insertText(now.mid(prefix, now.size() - prefix - suffix));
    }
    // old is a reference to m_cText, so this assignment must come after its last use.
    m_cText = now;
    followInC();
    rebuildList();
    Q_EMIT analysed();
}

// Turns a line and column counted from 1 into a document position. The column is held within the
// line: for "abc" the block length is 4 with its end, so column 9 gives offset 3, just after the
// c. A line that does not exist gives 0.
qsizetype DocumentWidget::positionOf(qsizetype line, qsizetype column) const
{
    const QTextBlock block = m_editor->document()->findBlockByNumber(int(line - 1));
    return block.isValid() ? block.position() + qBound<qsizetype>(0, column - 1, qsizetype(block.length()) - 1) : 0;
}

void DocumentWidget::rebuildList()
{
    m_list->clear();
    QList<CodeEditor::Mark> marks;
    for (const quendorak::run::CompilerMessage &m : m_compilerMessages) {
        auto *item = new QListWidgetItem(tr("%1:%2: %3").arg(m.line).arg(m.column).arg(quendorak::run::describe(m)), m_list);
        item->setData(LineRole, m.line);
        item->setData(ColumnRole, qMax<qsizetype>(m.column, 1));
        if (m.severity == QLatin1String("error"))
            item->setForeground(QColor(0xda, 0x44, 0x53));
        // Notes are listed but not marked in the text. A compiler message has no length here, so
        // its mark covers one character.
        if (m.severity != QLatin1String("note"))
            marks.append({positionOf(m.line, qMax<qsizetype>(m.column, 1)), 1, quendorak::run::describe(m), m.severity == QLatin1String("error")});
    }
    for (int i = 0; i < m_diagnostics.size(); ++i) {
        const quendorak::Diagnostic &d = m_diagnostics.at(i);
        auto *item = new QListWidgetItem(tr("%1:%2: %3 [%4]").arg(d.line).arg(d.column).arg(d.message, d.code), m_list);
        item->setData(LineRole, d.line);
        item->setData(ColumnRole, d.column);
        // The index is not the row, because compiler messages come first: after two of them,
        // diagnostic 0 stands in row 2.
        item->setData(FixRole, d.fix ? i : -1);
        if (d.fix)
            item->setToolTip(tr("A fix is available: Edit > Apply Fix"));
        marks.append({positionOf(d.line, d.column), d.length, d.message, false});
    }
    m_editor->setMarks(marks);
}

bool DocumentWidget::applyFix(int row)
{
    const QListWidgetItem *item = m_list->item(row);
    const int index = item ? item->data(FixRole).toInt() : -1;
    if (!item || !item->data(FixRole).isValid() || index < 0 || index >= m_diagnostics.size() || !m_diagnostics.at(index).fix)
        return false;
    const quendorak::Fix fix = *m_diagnostics.at(index).fix;
    QTextCursor cursor(m_editor->document());
    const qsizetype from = positionOf(fix.line, fix.column);
    cursor.setPosition(int(from));
    // Inserting over a selection replaces it as one undo step, and the edit starts a new analysis
    // like any typing.
    cursor.setPosition(int(from + fix.length), QTextCursor::KeepAnchor);
    cursor.insertText(fix.replacement);
    return true;
}

int DocumentWidget::fixAtCursor() const
{
    const qsizetype position = m_editor->textCursor().position();
    for (int row = 0; row < m_list->count(); ++row) {
        const int index = m_list->item(row)->data(FixRole).isValid() ? m_list->item(row)->data(FixRole).toInt() : -1;
        if (index < 0)
            continue;
        const quendorak::Diagnostic &d = m_diagnostics.at(index);
        const qsizetype start = positionOf(d.line, d.column);
        // Both ends count, so a cursor just behind the marked text still finds the fix: a start of
        // 4 and a length of 3 match positions 4 to 7.
        if (position >= start && position <= start + d.length)
            return row;
    }
    return m_list->currentRow() >= 0 && m_list->currentItem()->data(FixRole).toInt() >= 0 ? m_list->currentRow() : -1;
}

void DocumentWidget::showCompilerMessages(const QList<quendorak::run::CompilerMessage> &messages)
{
    m_compilerMessages = messages;
    rebuildList();
}

