/*
 * Builds the main window and connects the document tabs to the find bar, flowchart, console and
 * runner. The current tab decides what the shared parts show: a tab change points the find bar at
 * the new editor and refreshes title, status and flowchart, while cursor and text signals from
 * background tabs are ignored. run() looks for a compiler, remembers the document in m_running and
 * hands its text to the runner, whose output goes to the console. Window layout is restored in the
 * constructor and saved in closeEvent once the tabs are closed.
 */
#include "mainwindow.h"

#include "compiler.h"
#include "findbar.h"
#include "flowchartview.h"
#include "menuentry.h"
#include "vocabularydialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// What each bundled example shows, for the Examples menu.
QString exampleDescription(const QString &name)
{
    if (name == QLatin1String("bonjour.txt"))
        return MainWindow::tr("Hello world in the program's frame");
    if (name == QLatin1String("entrees.txt"))
        return MainWindow::tr("Input and output with every format marker");
    if (name == QLatin1String("boucles.txt"))
        return MainWindow::tr("Loops, conditions, logical markers and functions");
    if (name == QLatin1String("fichiers.txt"))
        return MainWindow::tr("Writing, reading and removing a file");
    if (name == QLatin1String("console.txt"))
        return MainWindow::tr("Colours, cursor, clear screen, waiting and pause");
    // A file without a description yields an empty string, and createExamplesMenu then shows its
    // bare name.
    return QString();
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), m_tabs(new QTabWidget), m_console(new Console)
{
    setObjectName(QStringLiteral("studio"));
    // Both boxes are modal, so a call comes back once the user has answered; m_ask returns the
    // button chosen.
    m_tell = [this](const QString &message) { QMessageBox::warning(this, tr("Quendorak Studio"), message); };
    m_ask = [this](const QString &question, QMessageBox::StandardButtons buttons) {
        return QMessageBox::question(this, tr("Quendorak Studio"), question, buttons);
    };
    m_tabs->setTabsClosable(true);
    m_tabs->setMovable(true);
    m_tabs->setDocumentMode(true);
    m_findBar = new FindBar;
    m_findBar->hide();
    auto *centre = new QWidget;
    auto *layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_findBar);
    setCentralWidget(centre);

    m_consoleDock = new QDockWidget(tr("Console"), this);
    // saveState and restoreState recognise docks and toolbars by object name. Changing it would
    // lose the user's saved placement.
    m_consoleDock->setObjectName(QStringLiteral("consoleDock"));
    m_consoleDock->setWidget(m_console);
    addDockWidget(Qt::BottomDockWidgetArea, m_consoleDock);

    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        updateTitle();
        updateStatus();
        // With no tab left the find bar gets null, and its actions then do nothing.
        m_findBar->setEditor(currentDocument() ? currentDocument()->editor() : nullptr);
        updateFlowchart();
    });
    connect(m_tabs, &QTabWidget::tabCloseRequested, this, &MainWindow::closeTab);
    connect(m_console, &Console::typed, &m_runner, &Runner::write);
    connect(&m_runner, &Runner::output, m_console, &Console::append);
    connect(&m_runner, &Runner::finished, m_console, &Console::appendNote);
    connect(&m_runner, &Runner::compilerMessages, this, [this](const QList<quendorak::run::CompilerMessage> &messages) {
        // The tab may have been closed since the run began, so the messages are shown only if the
        // document is still among the tabs.
        if (m_running && m_tabs->indexOf(m_running) >= 0)
            m_running->showCompilerMessages(messages);
    });
    // Keeps Run, Stop and the indicator in step with the runner. The run actions are made in
    // createMenus, so this signal must not arrive before that. Focus moves to the console's input,
    // whose typed text goes to Runner::write.
    connect(&m_runner, &Runner::busyChanged, this, [this](bool busy) {
        m_runAction->setEnabled(!busy);
        m_stopAction->setEnabled(busy);
        m_busyAction->setVisible(busy);
        if (busy) {
            m_consoleDock->show();
            m_console->input()->setFocus();
        }
    });

    // Has to come before restoreState, which can place just the toolbars and docks that already
    // exist.
    createMenus();
    createStatusBar();
    QSettings settings;
    m_fontSize = settings.value(QStringLiteral("view/fontSize"), QFontDatabase::systemFont(QFontDatabase::FixedFont).pointSizeF()).toReal();
    setFontSize(m_fontSize);
    // Taken before the user's layout is restored, so that it holds the built-in arrangement.
    m_defaultState = saveState();
    restoreGeometry(settings.value(QStringLiteral("window/geometry")).toByteArray());
    restoreState(settings.value(QStringLiteral("window/state")).toByteArray());
    // Qt's saved window state covers toolbars and docks but not the status bar, so its visibility
    // is taken from the menu entry.
    statusBar()->setVisible(m_statusAction->isChecked());
    // Without saved geometry, as on a first start, restoreGeometry changes nothing and this size
    // applies.
    if (!settings.contains(QStringLiteral("window/geometry")))
        resize(1200, 800);
}

// Null when there is no tab, so callers have to check.
DocumentWidget *MainWindow::currentDocument() const
{
    return qobject_cast<DocumentWidget *>(m_tabs->currentWidget());
}

void MainWindow::createMenus()
{
    // Made first because the Run and Stop actions and the indicator are added to it below. The
    // menus appear in the bar in the order in which they are created.
    m_toolBar = addToolBar(tr("Toolbar"));
    m_toolBar->setObjectName(QStringLiteral("mainToolbar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    createFileMenu();
    createEditMenu();
    createViewMenu();

    QMenu *runMenu = menuBar()->addMenu(tr("&Run"));
    m_runAction = addEntry(runMenu, tr("&Run"), QKeySequence(Qt::Key_F5), this, &MainWindow::run);
    m_stopAction = addEntry(runMenu, tr("&Stop"), QKeySequence(Qt::SHIFT | Qt::Key_F5), this, &MainWindow::stop);
    m_runAction->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    m_stopAction->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    // Matches an idle runner; busyChanged switches it from here on.
    m_stopAction->setEnabled(false);
    m_toolBar->addSeparator();
    m_toolBar->addAction(m_runAction);
    m_toolBar->addAction(m_stopAction);
    m_busy = new QLabel(tr("Running..."));
    m_busy->setObjectName(QStringLiteral("runningIndicator"));
    m_busy->setContentsMargins(8, 0, 8, 0);
    m_busy->setStyleSheet(QStringLiteral("font-weight: bold"));
    // A widget in a toolbar is shown and hidden through the action returned here, not through the
    // label itself.
    m_busyAction = m_toolBar->addWidget(m_busy);
    m_busyAction->setVisible(false);
    createPanels(runMenu);
    createDebugMenu();

    createSettingsMenu();

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    addEntry(help, tr("&Vocabulary"), QKeySequence::HelpContents, this, [this] {
        auto *dialog = new VocabularyDialog(this);
        // The dialog is not modal and belongs to the window. Without this flag, closed dialogs
        // would pile up until the window is destroyed.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    });
    m_examplesMenu = help->addMenu(tr("&Examples"));
    createExamplesMenu(m_examplesMenu);
    addEntry(help, tr("&About"), this, [this] {
        QMessageBox::about(this, tr("About Quendorak Studio"),
                           tr("Quendorak Studio %1\nWrite pseudo-code, see its C, run it.").arg(QApplication::applicationVersion()));
    });
}

void MainWindow::createExamplesMenu(QMenu *menu)
{
    const QDir examples(QStringLiteral(":/examples"));
    for (const QString &name : examples.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        const QString description = exampleDescription(name);
        // The name is captured by value because the action outlives the loop. The text opens as a
        // new document titled with the file's name, so editing it does not touch the bundled
        // example.
        QAction *action = addEntry(menu, description.isEmpty() ? name : tr("%1 - %2").arg(name, description), this, [this, name] {
            QFile file(QStringLiteral(":/examples/") + name);
            if (file.open(QIODevice::ReadOnly))
                newDocument(QString::fromUtf8(file.readAll()), name);
        });
        action->setToolTip(description);
    }
}

DocumentWidget *MainWindow::newDocument(const QString &text, const QString &title)
{
    auto *document = new DocumentWidget;
    document->setText(text);
    // Set before the tab is added, because addDocumentTab calls updateTitle, which reads this
    // property. The text is likewise set before textChanged is connected.
    document->setProperty("title", title);
    addDocumentTab(document, title.isEmpty() ? document->displayName() : title);
    document->editor()->setFocus();
    return document;
}

void MainWindow::addDocumentTab(DocumentWidget *document, const QString &title)
{
    document->setFontSize(m_fontSize);
    // The tab widget becomes the document's parent and so owns it.
    const int index = m_tabs->addTab(document, title);
    connect(document, &DocumentWidget::modificationChanged, this, &MainWindow::updateTitle);
    connect(document, &DocumentWidget::fileChanged, this, [this, document] {
        if (document == currentDocument())
            updateStatus();
    });
    connect(document->editor(), &QPlainTextEdit::cursorPositionChanged, this, [this, document] {
        if (document == currentDocument()) {
            updateStatus();
            // Block numbers start at 0 and chart lines at 1, so the first line is passed as 1.
            m_flowchart->setLine(document->editor()->textCursor().blockNumber() + 1);
        }
    });
    connect(document->editor(), &QPlainTextEdit::textChanged, this, [this, document] {
        if (document == currentDocument())
            updateFlowchart();
    });
    // Both panes work from the shared m_fontSize, so a zoom in either one changes the common size.
    for (CodeEditor *editor : {document->editor(), document->cPane()})
        connect(editor, &CodeEditor::zoomRequested, this, [this](int steps) { setFontSize(m_fontSize + steps); });
    // If the new tab is not already current, this fires currentChanged, which moves the find bar
    // and the flowchart over to it.
    m_tabs->setCurrentIndex(index);
    applyPanes();
    updateTitle();
    updateStatus();
}

void MainWindow::updateTitle()
{
    DocumentWidget *d = currentDocument();
    for (int i = 0; i < m_tabs->count(); ++i) {
        // The result is used unchecked, so the tabs must hold nothing but DocumentWidgets.
        auto *doc = qobject_cast<DocumentWidget *>(m_tabs->widget(i));
        // The given title counts while the document has no path; once it has one, displayName()
        // takes over.
        const QString title = doc->path().isEmpty() && !doc->property("title").toString().isEmpty() ? doc->property("title").toString()
                                                                                                     : doc->displayName();
        m_tabs->setTabText(i, title + (doc->isModified() ? QStringLiteral(" *") : QString()));
    }
    // Qt shows its own mark at [*] when the window is modified, so the tab's " *" is removed to
    // avoid two marks: "tri.txt *" becomes "tri.txt[*] - ...".
    setWindowTitle(d ? tr("%1[*] - Quendorak Studio").arg(m_tabs->tabText(m_tabs->currentIndex()).remove(QStringLiteral(" *")))
                     : tr("Quendorak Studio"));
    setWindowModified(d && d->isModified());
}

void MainWindow::run()
{
    DocumentWidget *d = currentDocument();
    // One run at a time: a second request while the runner is busy is dropped, and the console
    // keeps its output.
    if (!d || m_runner.busy())
        return;
    m_console->clear();
    m_consoleDock->show();
    // Checked here, so that the message names the studio's setting.
    const QString compiler = QSettings().value(QStringLiteral("run/compiler")).toString();
    const quendorak::run::CompilerChoice choice =
        quendorak::run::findCompiler(compiler.isEmpty() ? QString() : compiler, QProcessEnvironment::systemEnvironment());
    if (!choice.error.isEmpty()) {
#ifdef Q_OS_WIN
        const QString install = tr("install mingw-w64 (gcc) or Visual Studio's C tools (cl)");
#else
        const QString install = tr("install gcc (on Debian or Ubuntu: sudo apt-get install gcc)");
#endif
        QString message;
        // The first case that fits wins. A compiler chosen in Settings is named in the message
        // even if CC is set; with CC alone the finder's own error is quoted; with neither, the
        // advice is to install or choose one.
        if (!compiler.isEmpty())
            message = tr("The C compiler chosen in Settings > Compiler (%1) was not found or cannot run: choose another there, or %2.")
                          .arg(compiler, install);
        else if (!qEnvironmentVariableIsEmpty("CC"))
            message = tr("%1: choose a compiler in Settings > Compiler, or %2.").arg(choice.error, install);
        else
            message = tr("No C compiler found: %1, or choose one in Settings > Compiler.").arg(install);
        m_console->appendNote(message);
        return;
    }
    // Set before start, so that compiler messages find their document even if the user has
    // switched tabs by then.
    m_running = d;
    m_console->appendNote(tr("Building %1...").arg(d->displayName()));
    m_runner.setCompiler(compiler);
    // The document's current text is passed, not the file on disk, so unsaved changes are run too.
    // The name is the file name without its folder, or the display name when there is no path.
    m_runner.start(d->text(), d->path().isEmpty() ? d->displayName() : QFileInfo(d->path()).fileName());
}

void MainWindow::stop()
{
    m_runner.stop();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Works from the last tab back, and relies on closeTab removing the tab whenever it returns
    // true; otherwise the loop would not end. A refusal keeps the window open, but tabs closed
    // before it stay closed.
    while (m_tabs->count() > 0) {
        if (!closeTab(m_tabs->count() - 1)) {
            event->ignore();
            return;
        }
    }
    // Reached when the tabs are gone, so a refused close neither stops the program here nor saves
    // the layout.
    m_runner.stop();
    QSettings settings;
    // The constructor reads the same two keys, so they have to change together.
    settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
    settings.setValue(QStringLiteral("window/state"), saveState());
    event->accept();
}
