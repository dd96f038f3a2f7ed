#include "document.h"

#include "codec.h"
#include "highlighters.h"
#include "linebreaks.h"

#include <quendorak/quendorak.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

enum Role { LineRole = Qt::UserRole, ColumnRole, FixRole };

} // namespace

DocumentWidget::DocumentWidget(QWidget *parent)
    : QWidget(parent), m_editor(new CodeEditor), m_c(new QPlainTextEdit), m_list(new QListWidget), m_splitter(new QSplitter(Qt::Vertical))
{
    m_editor->setObjectName(QStringLiteral("pseudoEditor"));
    m_c->setObjectName(QStringLiteral("cPane"));
    m_list->setObjectName(QStringLiteral("diagnostics"));
    m_c->setReadOnly(true);
    m_c->setFont(m_editor->font());
    m_c->setLineWrapMode(QPlainTextEdit::NoWrap);
    new PseudoHighlighter(m_editor->document());
    new CHighlighter(m_c->document());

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

    m_timer.setSingleShot(true);
    m_timer.setInterval(150);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_analysis.request(m_editor->toPlainText()); });
    connect(m_editor, &QPlainTextEdit::textChanged, this, &DocumentWidget::textChanged);
    connect(&m_analysis, &Analysis::ready, this, &DocumentWidget::showResult);
    connect(m_editor->document(), &QTextDocument::modificationChanged, this, &DocumentWidget::modificationChanged);
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        m_editor->goTo(item->data(LineRole).toLongLong(), item->data(ColumnRole).toLongLong());
    });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        m_editor->goTo(item->data(LineRole).toLongLong(), item->data(ColumnRole).toLongLong());
    });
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

void DocumentWidget::textChanged()
{
    // Compiler messages belong to the text that was built.
    m_compilerMessages.clear();
    m_timer.start();
}

void DocumentWidget::showResult(const Analysis::Result &result)
{
    if (result.generation != m_analysis.latest())
        return; // a newer text is on its way
    m_shown = result.generation;
    m_diagnostics = result.diagnostics;
    const int scroll = m_c->verticalScrollBar()->value();
    m_c->setPlainText(result.c);
    m_c->verticalScrollBar()->setValue(scroll);
    rebuildList();
    Q_EMIT analysed();
}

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
        item->setForeground(m.severity == QLatin1String("error") ? QColor(0xda, 0x44, 0x53) : palette().color(QPalette::Text));
        if (m.severity != QLatin1String("note"))
            marks.append({positionOf(m.line, qMax<qsizetype>(m.column, 1)), 1, quendorak::run::describe(m), m.severity == QLatin1String("error")});
    }
    for (int i = 0; i < m_diagnostics.size(); ++i) {
        const quendorak::Diagnostic &d = m_diagnostics.at(i);
        auto *item = new QListWidgetItem(tr("%1:%2: %3 [%4]").arg(d.line).arg(d.column).arg(d.message, d.code), m_list);
        item->setData(LineRole, d.line);
        item->setData(ColumnRole, d.column);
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

void DocumentWidget::setText(const QString &text)
{
    m_editor->setPlainText(text);
    m_editor->document()->setModified(false);
}

bool DocumentWidget::load(const QString &path, const QString &encoding, QString *error)
{
    const QString name = QFileInfo(path).fileName();
    const std::unique_ptr<Codec> codec = Codec::forName(encoding);
    if (!codec) {
        *error = tr("unknown encoding '%1'").arg(encoding);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = tr("%1: %2").arg(name, file.errorString());
        return false;
    }
    Codec::Decoded decoded = codec->decode(file.readAll());
    if (!decoded.error.isEmpty()) {
        *error = tr("%1: %2").arg(name, decoded.error);
        return false;
    }
    m_crlf = allLineBreaksCrlf(decoded.text);
    QString text = std::move(decoded.text);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_bom = decoded.bom;
    m_encoding = encoding;
    m_path = path;
    setText(text);
    return true;
}

QByteArray DocumentWidget::bytesOf(const QString &text, QString *error) const
{
    const std::unique_ptr<Codec> codec = Codec::forName(m_encoding);
    const QString written = m_crlf ? withCrlf(text) : text;
    QByteArray bytes = codec->encode(written, m_bom);
    // An encoding that cannot hold every character would lose some: refuse.
    const Codec::Decoded back = codec->decode(bytes);
    if (!back.error.isEmpty() || back.text != written) {
        *error = tr("the text holds characters that %1 cannot hold; save it as UTF-8 (File > Save with Encoding > utf-8)")
                     .arg(codec->displayName());
        return QByteArray();
    }
    return bytes;
}

bool DocumentWidget::save(const QString &path, QString *error)
{
    const QByteArray bytes = bytesOf(m_editor->toPlainText(), error);
    if (bytes.isNull())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = tr("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    m_path = path;
    m_editor->document()->setModified(false);
    return true;
}

bool DocumentWidget::exportC(const QString &path, QString *error)
{
    QString c = m_editor->toPlainText();
    myQuendorakClass::conversion(c);
    const QByteArray bytes = bytesOf(c, error);
    if (bytes.isNull())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = tr("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
