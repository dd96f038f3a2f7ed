// The Debug menu and pane: step by step through the open program.
#include "mainwindow.h"

#include "debugpanel.h"
#include "menuentry.h"

#include <QDockWidget>
#include <QLineEdit>
#include <QMenuBar>
#include <QSettings>
#include <QToolBar>

// The actions only ask m_debugSession to move. The editor changes when the session answers with
// `showing`, at once for a recorded stop, later for a live one.
void MainWindow::createDebugMenu()
{
    m_debugPanel = new DebugPanel(&m_debugSession);
    m_debugDock = addPane(m_debugPanel, tr("Debug"), tr("De&bug"), QStringLiteral("debugDock"), Qt::BottomDockWidgetArea, 5);

    QMenu *menu = menuBar()->addMenu(tr("&Debug"));
    QAction *debug = addEntry(menu, tr("&Debug / Continue"), QKeySequence(Qt::Key_F9), this, &MainWindow::debug);
    QAction *next = addEntry(menu, tr("&Next Line"), QKeySequence(Qt::Key_F10), this,
                             [this] { m_debugSession.move(DebugSession::Next); });
    QAction *step = addEntry(menu, tr("&Step Into"), QKeySequence(Qt::Key_F11), this,
                             [this] { m_debugSession.move(DebugSession::StepIn); });
    QAction *finish = addEntry(menu, tr("&Finish the Function"), QKeySequence(Qt::SHIFT | Qt::Key_F11), this,
                               [this] { m_debugSession.move(DebugSession::StepOut); });
    QAction *back = addEntry(menu, tr("Step &Back"), QKeySequence(Qt::ALT | Qt::Key_F10), this, [this] { m_debugSession.back(); });
    QAction *stop = addEntry(menu, tr("S&top Debugging"), QKeySequence(Qt::SHIFT | Qt::Key_F9), this, [this] { m_debugSession.stop(); });
    // These need a running session, so they start disabled and follow activeChanged. `debug` is
    // left out because it is also what starts a session.
    const QList<QAction *> stepping{next, step, finish, back, stop};
    for (QAction *a : stepping)
        a->setEnabled(false);
    m_toolBar->addSeparator();
    for (QAction *a : {debug, next, step, finish, back, stop})
        m_toolBar->addAction(a);

    connect(&m_debugSession, &DebugSession::activeChanged, this, [this, stepping](bool active) {
        for (QAction *a : stepping)
            a->setEnabled(active);
        // activeChanged(true) comes from inside start(), before the build is done, so the pane is
        // emptied before the new program prints. The end of a session leaves it filled, and the
        // last values and the trace stay readable.
        if (active) {
            m_debugPanel->clear();
            m_debugDock->show();
            m_debugDock->raise();
        } else if (m_debugged && m_tabs->indexOf(m_debugged) >= 0) {
            m_debugged->editor()->setExecutionLine(0);
        }
    });
    connect(&m_debugSession, &DebugSession::showing, this, [this](const DebugSession::Snapshot &snapshot) {
        // The document may have been closed since the session began; the stop then appears in the
        // Debug pane only.
        if (!m_debugged || m_tabs->indexOf(m_debugged) < 0)
            return;
        m_tabs->setCurrentWidget(m_debugged);
        m_debugged->editor()->setExecutionLine(snapshot.stop.line);
        // The cursor goes there too, so that the C pane follows.
        m_debugged->editor()->goTo(snapshot.stop.line, 1);
    });
    // The session sends these before it looks at whether the build succeeded, so the messages of a
    // successful build are shown too.
    connect(&m_debugSession, &DebugSession::compilerMessages, this, [this](const QList<quendorak::run::CompilerMessage> &messages) {
        if (m_debugged && m_tabs->indexOf(m_debugged) >= 0)
            m_debugged->showCompilerMessages(messages);
    });
}

// One key both starts and continues. During the build the session is already active but has no
// debugger, so move() returns without effect and a second press starts no second build.
void MainWindow::debug()
{
    if (m_debugSession.active()) {
        m_debugSession.move(DebugSession::Continue);
        return;
    }
    DocumentWidget *d = currentDocument();
    if (!d)
        return;
    // Set before start(), as the handlers of the session's signals find the editor to mark through
    // it.
    m_debugged = d;
    CodeEditor *editor = d->editor();
    connect(editor, &CodeEditor::breakpointsChanged, this, [this, editor] {
        if (m_debugged && m_debugged->editor() == editor)
            m_debugSession.setBreakpoints(editor->breakpoints());
    }, Qt::UniqueConnection);
    // With breakpoints the program runs to the first; without, it stops on its first line.
    m_debugSession.start(d->text(), d->displayName(), QSettings().value(QStringLiteral("run/compiler")).toString(),
                         editor->breakpoints(), editor->breakpoints().isEmpty());
}
