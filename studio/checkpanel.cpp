/*
 * Runs the grader on a worker thread and shows its verdicts in a table. check() either refuses
 * with an error text or starts a run; the watcher's finished signal brings the result back to the
 * panel's own thread, where show() stores it and fills the rows. Choosing a row, by hand or from
 * show(), goes through the table's currentCellChanged to showCase(), which takes both outputs from
 * the stored m_result.
 */
#include "checkpanel.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace ck = quendorak::checker;

CheckPanel::CheckPanel(QWidget *parent)
    : QWidget(parent), m_summary(new QLabel), m_table(new QTableWidget(0, 3)), m_expected(new QPlainTextEdit),
      m_output(new QPlainTextEdit)
{
    setObjectName(QStringLiteral("check"));
    m_table->setHorizontalHeaderLabels({tr("Case"), tr("Verdict"), tr("What differs")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (QPlainTextEdit *pane : {m_expected, m_output}) {
        pane->setReadOnly(true);
        pane->setFont(fixed);
        pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    m_expected->setObjectName(QStringLiteral("expected"));
    m_output->setObjectName(QStringLiteral("output"));
    m_expected->setPlaceholderText(tr("Expected output"));
    m_output->setPlaceholderText(tr("The program's output"));
    auto *sides = new QSplitter(Qt::Horizontal);
    sides->addWidget(m_expected);
    sides->addWidget(m_output);
    auto *split = new QSplitter(Qt::Vertical);
    split->addWidget(m_table);
    split->addWidget(sides);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_summary);
    layout->addWidget(split);
    connect(m_table, &QTableWidget::currentCellChanged, this, [this](int row) { showCase(row); });
    // The rows and m_result are filled in before finished() goes out, so a slot connected to it
    // can already read result() and table() for this run.
    connect(&m_watcher, &QFutureWatcher<ck::PupilResult>::finished, this, [this] {
        show(m_watcher.result());
        Q_EMIT finished();
    });
}

bool CheckPanel::check(const QString &path, const QString &compiler, QString *error)
{
    // The watcher follows one future: giving it a second would drop the first, whose result would
    // then not be shown.
    if (m_watcher.isRunning()) {
        *error = tr("The cases are still running.");
        return false;
    }
    if (path.isEmpty()) {
        *error = tr("Save the program first: its cases are found beside its file.");
        return false;
    }
    const ck::CaseList list = ck::casesBeside(path);
    if (!list.error.isEmpty()) {
        *error = tr("No cases for this program: put NAME.input and NAME.expected in a folder named after it, "
                    "or beside it (%1).").arg(list.error);
        return false;
    }
    ck::GradeOptions options;
    options.compiler = compiler;
    options.bubblewrap = quendorak::run::findBubblewrap();
    m_summary->setText(tr("Running %n case(s)...", nullptr, int(list.cases.size())));
    // Removing the rows also drops the current cell, so when show() chooses row 0 again it counts
    // as a change and fills the panes.
    m_table->setRowCount(0);
    m_expected->clear();
    m_output->clear();
    const QVector<ck::Case> cases = list.cases;
    // The lambda holds its own copies of the path, cases and options, so the worker uses neither
    // the panel nor locals that end when check() returns.
    m_watcher.setFuture(QtConcurrent::run([path, cases, options] { return ck::gradePupil(path, cases, options); }));
    return true;
}

void CheckPanel::show(const ck::PupilResult &result)
{
    // Stored before the table is touched: setCurrentCell below calls showCase() at once, and that
    // reads m_result.
    m_result = result;
    m_table->setRowCount(int(result.results.size()));
    for (int row = 0; row < result.results.size(); ++row) {
        const ck::CaseResult &r = result.results.at(row);
        auto *verdict = new QTableWidgetItem(ck::verdictText(r.verdict));
        verdict->setForeground(r.verdict == ck::Verdict::Pass ? QColor(0x1b, 0x7f, 0x2a) : QColor(0xb0, 0x20, 0x20));
        m_table->setItem(row, 0, new QTableWidgetItem(r.name));
        m_table->setItem(row, 1, verdict);
        m_table->setItem(row, 2, new QTableWidgetItem(r.detail));
    }
    m_summary->setText(result.compileError.isEmpty()
                           ? ck::passedText(result.passed(), result.results.size())
                           : tr("Does not compile: %1").arg(result.compileError));
    // The first case that failed is shown at once.
    for (int row = 0; row < result.results.size(); ++row) {
        if (result.results.at(row).verdict != ck::Verdict::Pass) {
            m_table->setCurrentCell(row, 0);
            return;
        }
    }
    if (!result.results.isEmpty())
        m_table->setCurrentCell(0, 0);
}

void CheckPanel::showCase(int row)
{
    // The row is -1 when the table has no current cell, as after check() has emptied it.
    if (row < 0 || row >= m_result.results.size())
        return;
    m_expected->setPlainText(m_result.results.at(row).expected);
    m_output->setPlainText(m_result.results.at(row).output);
}
