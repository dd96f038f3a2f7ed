/*
 * Displays whatever stop the session hands over, live or recorded, and passes typed input back to
 * it. Each `showing` signal rebuilds the variable tree, the output and the trace table, while text
 * arriving between stops is appended as it comes. The top-level values last displayed stay in
 * m_shown, and the next stop is compared with them to highlight changes. clear() has to come
 * before a new session's first stop, or its values would be compared with those of the previous
 * program.
 */
#include "debugpanel.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace run = quendorak::run;

namespace {

// Adds one row and, by recursion, a child row for each element. Elements are passed as unchanged
// because m_shown holds top-level values only; a changed array is marked on its own row.
void addVariable(QTreeWidgetItem *parent, QTreeWidget *tree, const run::Variable &v, const QString &key, bool changed)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, v.name);
    item->setText(1, v.type);
    item->setText(2, v.value);
    item->setData(0, Qt::UserRole, key);
    if (changed) {
        QFont bold = item->font(2);
        bold.setBold(true);
        item->setFont(2, bold);
        item->setBackground(2, QColor(0xff, 0xe0, 0x82, 120));
    }
    for (const run::Variable &e : v.elements)
        addVariable(item, tree, e, key + e.name, false);
}

} // namespace

DebugPanel::DebugPanel(DebugSession *session, QWidget *parent)
    : QWidget(parent), m_session(session), m_where(new QLabel), m_variables(new QTreeWidget), m_trace(new QTableWidget),
      m_output(new QPlainTextEdit), m_input(new QLineEdit)
{
    setObjectName(QStringLiteral("debug"));
    m_variables->setHeaderLabels({tr("Name"), tr("Type"), tr("Value")});
    m_variables->setObjectName(QStringLiteral("variables"));
    m_trace->setObjectName(QStringLiteral("traceTable"));
    m_trace->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_trace->verticalHeader()->hide();
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_output->setReadOnly(true);
    m_output->setFont(fixed);
    m_output->setMaximumBlockCount(10000);
    m_input->setPlaceholderText(tr("Type the program's input here, then Enter"));
    auto *exportButton = new QPushButton(tr("Export the Trace Table..."));
    auto *traceBox = new QWidget;
    auto *traceLayout = new QVBoxLayout(traceBox);
    traceLayout->setContentsMargins(0, 0, 0, 0);
    traceLayout->addWidget(m_trace);
    traceLayout->addWidget(exportButton, 0, Qt::AlignRight);
    auto *tabs = new QTabWidget;
    tabs->addTab(m_variables, tr("Variables"));
    tabs->addTab(traceBox, tr("Trace Table"));
    auto *terminal = new QWidget;
    auto *terminalLayout = new QVBoxLayout(terminal);
    terminalLayout->setContentsMargins(0, 0, 0, 0);
    terminalLayout->addWidget(m_output);
    terminalLayout->addWidget(m_input);
    auto *split = new QSplitter(Qt::Horizontal);
    split->addWidget(tabs);
    split->addWidget(terminal);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_where);
    layout->addWidget(split);

    connect(session, &DebugSession::showing, this, &DebugPanel::show);
    connect(session, &DebugSession::output, this, [this](const QString &text) {
        // insertPlainText() writes at the view's cursor, which a click may have moved.
        m_output->moveCursor(QTextCursor::End);
        m_output->insertPlainText(text);
    });
    // When the program exits, its last step enters the trace but no `showing` follows, so the
    // table is refreshed here.
    connect(session, &DebugSession::ended, this, [this](const QString &message) {
        m_where->setText(message);
        refreshTrace();
    });
    connect(m_input, &QLineEdit::returnPressed, this, [this] {
        m_session->write(m_input->text() + QLatin1Char('\n'));
        m_input->clear();
    });
    connect(exportButton, &QPushButton::clicked, this, &DebugPanel::exportWithDialog);
}

void DebugPanel::clear()
{
    m_variables->clear();
    m_trace->clear();
    // QTableWidget::clear() drops items and headers but keeps the table's size, so rows and
    // columns are removed separately.
    m_trace->setRowCount(0);
    m_trace->setColumnCount(0);
    m_output->clear();
    m_shown.clear();
    m_where->clear();
}

void DebugPanel::show(const DebugSession::Snapshot &snapshot, bool live)
{
    const run::Stop &stop = snapshot.stop;
    // position() counts from 0: at position 2 of 5 recorded stops, going back reads "Step 3 of 5".
    m_where->setText(live ? tr("Stopped at line %1 (step %2)").arg(stop.line).arg(m_session->position() + 1)
                          : tr("Step %1 of %2, line %3: going back over the steps made")
                                .arg(m_session->position() + 1).arg(m_session->history().size()).arg(stop.line));
    m_variables->clear();
    // Filled apart from m_shown, which must keep the previous values until all variables have been
    // compared.
    QMap<QString, QString> values;
    for (const run::Frame &f : stop.frames) {
        auto *frame = new QTreeWidgetItem(m_variables);
        frame->setText(0, f.function == QLatin1String("main") ? tr("main program") : f.function);
        frame->setFirstColumnSpanned(true);
        for (const run::Variable &v : f.variables) {
            const QString key = f.function + QLatin1Char('.') + v.name;
            values.insert(key, v.value);
            // A variable absent from the stop shown before is not marked. The comparison is with
            // the stop last displayed, not last executed: going back from x = 3 to x = 2 marks x
            // too.
            addVariable(frame, m_variables, v, key, m_shown.contains(key) && m_shown.value(key) != v.value);
        }
        frame->setExpanded(true);
    }
    m_shown = values;
    m_variables->resizeColumnToContents(0);
    m_variables->resizeColumnToContents(1);
    // The output as it was at that stop.
    m_output->setPlainText(snapshot.output);
    m_output->moveCursor(QTextCursor::End);
    refreshTrace();
    // The session adds to the trace from its second stop on, so stops 0 and 1 give row 0, and
    // position 3 selects row 2, the step that led there. This comes after refreshTrace(), which
    // scrolls to the bottom.
    if (!live)
        m_trace->selectRow(std::max(0, m_session->position() - 1));
}

// Refills the whole table instead of appending a row, so that its columns follow the trace as
// well. Before the first session there is no trace and the table is left alone.
void DebugPanel::refreshTrace()
{
    const run::TraceTable *trace = m_session->trace();
    if (!trace)
        return;
    const QStringList head = QStringList{tr("step"), tr("line"), tr("code")} + trace->columns() + QStringList{tr("output")};
    m_trace->setColumnCount(int(head.size()));
    m_trace->setHorizontalHeaderLabels(head);
    m_trace->setRowCount(int(trace->rows().size()));
    for (int r = 0; r < trace->rows().size(); ++r) {
        const run::TraceRow &row = trace->rows().at(r);
        QStringList cells{QString::number(row.step), QString::number(row.line), row.text};
        for (const QString &name : trace->columns())
            cells << row.values.value(name);
        cells << QString(row.output).replace(QLatin1Char('\n'), QLatin1String("\\n"));
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells.at(c));
            // With two variable columns the cells run from 0 to 5: 3 and 4 are the variables, and
            // 5, the output, gives c - 3 = 2, which the size check keeps out.
            if (c >= 3 && c - 3 < trace->columns().size() && row.changed.contains(trace->columns().at(c - 3)))
                item->setBackground(QColor(0xff, 0xe0, 0x82, 120));
            m_trace->setItem(r, c, item);
        }
    }
    m_trace->scrollToBottom();
}

QString DebugPanel::exportTrace(const QString &path) const
{
    const run::TraceTable *trace = m_session->trace();
    if (!trace)
        return tr("there is no trace table yet");
    // Only a name ending in .html, in upper or lower case, gives a web page; other names give CSV.
    const QByteArray bytes = path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) ? trace->html(tr("Trace table")) : trace->csv();
    // QSaveFile replaces the target only on commit(), so a failed export leaves an existing file
    // as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return QString();
}

void DebugPanel::exportWithDialog()
{
    const QString path = QFileDialog::getSaveFileName(this, tr("Export the Trace Table"), QStringLiteral("suivi.html"),
                                                      tr("Web page (*.html);;Spreadsheet (*.csv)"));
    if (path.isEmpty())
        return;
    const QString error = exportTrace(path);
    if (!error.isEmpty())
        QMessageBox::warning(this, tr("Quendorak Studio"), tr("Cannot write %1: %2").arg(path, error));
}
