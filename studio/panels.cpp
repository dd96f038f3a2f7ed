// The Flowchart and Check panes of the window, and their actions.
#include "mainwindow.h"

#include "checkpanel.h"
#include "flowchartview.h"
#include "menuentry.h"

#include <QDockWidget>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QToolBar>

// A pane hidden at first, with its entry in the View menu at `place`.
QDockWidget *MainWindow::addPane(QWidget *widget, const QString &title, const QString &entry, const QString &name,
                                 Qt::DockWidgetArea area, int place)
{
    auto *dock = new QDockWidget(title, this);
    // QMainWindow's saveState() and restoreState() know a dock by its object name, so each name
    // must be unique and stay the same.
    dock->setObjectName(name);
    dock->setWidget(widget);
    addDockWidget(area, dock);
    dock->hide();
    QAction *toggle = dock->toggleViewAction();
    toggle->setText(entry);
    // The toggle goes before the entry now at `place`; past the end, value() gives null and it is
    // appended. createPanels() passes 3 and then 4, so Check Results lands just below Flowchart.
    m_viewMenu->insertAction(m_viewMenu->actions().value(place), toggle);
    return dock;
}

void MainWindow::createPanels(QMenu *runMenu)
{
    m_flowchart = new FlowchartView;
    m_flowchartDock = addPane(m_flowchart, tr("Flowchart"), tr("&Flowchart"), QStringLiteral("flowchartDock"), Qt::RightDockWidgetArea, 3);
    connect(m_flowchart, &FlowchartView::lineClicked, this, &MainWindow::goToLine);
    // updateFlowchart() does nothing while the dock is hidden, so showing the dock has to bring
    // the chart up to date.
    connect(m_flowchartDock, &QDockWidget::visibilityChanged, this, [this](bool shown) {
        if (shown)
            updateFlowchart();
    });

    m_check = new CheckPanel;
    m_checkDock = addPane(m_check, tr("Check"), tr("C&heck Results"), QStringLiteral("checkDock"), Qt::BottomDockWidgetArea, 4);
    QAction *check = addEntry(runMenu, tr("&Check with the Cases"), QKeySequence(Qt::CTRL | Qt::Key_T), this, &MainWindow::check);
    m_toolBar->addAction(check);
}

void MainWindow::updateFlowchart()
{
    DocumentWidget *d = currentDocument();
    if (!d || !m_flowchartDock->isVisible())
        return;
    m_flowchart->setText(d->text(), d->displayName());
    // Blocks count from 0 and the chart's lines from 1: a cursor in the first block gives 1.
    m_flowchart->setLine(d->editor()->textCursor().blockNumber() + 1);
}

void MainWindow::check()
{
    DocumentWidget *d = currentDocument();
    if (!d)
        return;
    // The cases run the file as saved.
    if (d->isModified() && !save(d))
        return;
    QString error;
    // The setting is read anew each time, so a compiler just set in the Settings menu counts.
    if (!m_check->check(d->path(), QSettings().value(QStringLiteral("run/compiler")).toString(), &error)) {
        tell(error);
        return;
    }
    // A dock tabbed with others can be shown and still lie behind them; raise() brings it to the
    // front.
    m_checkDock->show();
    m_checkDock->raise();
}
