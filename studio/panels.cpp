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

void MainWindow::createPanels(QMenu *runMenu)
{
    m_flowchart = new FlowchartView;
    m_flowchartDock = new QDockWidget(tr("Flowchart"), this);
    m_flowchartDock->setObjectName(QStringLiteral("flowchartDock"));
    m_flowchartDock->setWidget(m_flowchart);
    addDockWidget(Qt::RightDockWidgetArea, m_flowchartDock);
    m_flowchartDock->hide();
    QAction *flowchartAction = m_flowchartDock->toggleViewAction();
    flowchartAction->setText(tr("&Flowchart"));
    m_viewMenu->insertAction(m_viewMenu->actions().value(3), flowchartAction);
    connect(m_flowchart, &FlowchartView::lineClicked, this, &MainWindow::goToLine);
    connect(m_flowchartDock, &QDockWidget::visibilityChanged, this, [this](bool shown) {
        if (shown)
            updateFlowchart();
    });

    m_check = new CheckPanel;
    m_checkDock = new QDockWidget(tr("Check"), this);
    m_checkDock->setObjectName(QStringLiteral("checkDock"));
    m_checkDock->setWidget(m_check);
    addDockWidget(Qt::BottomDockWidgetArea, m_checkDock);
    m_checkDock->hide();
    QAction *checkPane = m_checkDock->toggleViewAction();
    checkPane->setText(tr("C&heck Results"));
    m_viewMenu->insertAction(m_viewMenu->actions().value(4), checkPane);
    QAction *check = addEntry(runMenu, tr("&Check with the Cases"), QKeySequence(Qt::CTRL | Qt::Key_T), this, &MainWindow::check);
    m_toolBar->addAction(check);
}

void MainWindow::updateFlowchart()
{
    DocumentWidget *d = currentDocument();
    if (!d || !m_flowchartDock->isVisible())
        return;
    m_flowchart->setText(d->text(), d->displayName());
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
    if (!m_check->check(d->path(), QSettings().value(QStringLiteral("run/compiler")).toString(), &error)) {
        tell(error);
        return;
    }
    m_checkDock->show();
    m_checkDock->raise();
}
