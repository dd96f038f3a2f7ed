#include "mainwindow.h"

#include "vocabularydialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>

namespace {

// A menu entry with its shortcut, the same with Qt 5 and Qt 6.
template<typename Context, typename Slot>
QAction *addEntry(QMenu *menu, const QString &text, const QKeySequence &shortcut, Context *context, Slot slot)
{
    QAction *action = menu->addAction(text);
    action->setShortcut(shortcut);
    QObject::connect(action, &QAction::triggered, context, slot);
    return action;
}

template<typename Context, typename Slot>
QAction *addEntry(QMenu *menu, const QString &text, Context *context, Slot slot)
{
    return addEntry(menu, text, QKeySequence(), context, slot);
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), m_tabs(new QTabWidget), m_console(new Console)
{
    setObjectName(QStringLiteral("studio"));
    m_tell = [this](const QString &message) { QMessageBox::warning(this, tr("Quendorak Studio"), message); };
    m_tabs->setTabsClosable(true);
    m_tabs->setMovable(true);
    m_tabs->setDocumentMode(true);
    setCentralWidget(m_tabs);

    auto *dock = new QDockWidget(tr("Console"), this);
    dock->setObjectName(QStringLiteral("consoleDock"));
    dock->setWidget(m_console);
    addDockWidget(Qt::BottomDockWidgetArea, dock);

    connect(m_tabs, &QTabWidget::currentChanged, this, &MainWindow::updateTitle);
    connect(m_tabs, &QTabWidget::tabCloseRequested, this, &MainWindow::closeTab);
    connect(m_console, &Console::typed, &m_runner, &Runner::write);
    connect(&m_runner, &Runner::output, m_console, &Console::append);
    connect(&m_runner, &Runner::finished, m_console, &Console::appendNote);
    connect(&m_runner, &Runner::compilerMessages, this, [this](const QList<quendorak::run::CompilerMessage> &messages) {
        if (m_running && m_tabs->indexOf(m_running) >= 0)
            m_running->showCompilerMessages(messages);
    });
    connect(&m_runner, &Runner::busyChanged, this, [this](bool busy) {
        m_runAction->setEnabled(!busy);
        m_stopAction->setEnabled(busy);
        if (busy)
            m_console->input()->setFocus();
    });

    createMenus();
    QSettings settings;
    restoreGeometry(settings.value(QStringLiteral("window/geometry")).toByteArray());
    restoreState(settings.value(QStringLiteral("window/state")).toByteArray());
    if (!settings.contains(QStringLiteral("window/geometry")))
        resize(1200, 800);
}

DocumentWidget *MainWindow::currentDocument() const
{
    return qobject_cast<DocumentWidget *>(m_tabs->currentWidget());
}

void MainWindow::createMenus()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    addEntry(file, tr("&New"), QKeySequence::New, this, [this] { newDocument(); });
    addEntry(file, tr("&Open..."), QKeySequence::Open, this, [this] { openWithDialog(QStringLiteral("utf-8")); });
    createEncodingMenu(file->addMenu(tr("Open with &Encoding")));
    m_recentMenu = file->addMenu(tr("Open &Recent"));
    updateRecentMenu();
    file->addSeparator();
    addEntry(file, tr("&Save"), QKeySequence::Save, this, [this] {
        if (currentDocument())
            save(currentDocument());
    });
    addEntry(file, tr("Save &As..."), QKeySequence::SaveAs, this, [this] {
        if (currentDocument())
            saveAsWithDialog(currentDocument());
    });
    QMenu *saveEncoding = file->addMenu(tr("Save with En&coding"));
    for (const char *name : {"utf-8", "windows-1252", "iso-8859-15", "cp850", "utf-16"}) {
        const QString encoding = QString::fromLatin1(name);
        addEntry(saveEncoding, encoding, this, [this, encoding] {
            if (DocumentWidget *d = currentDocument()) {
                const QString previous = d->encoding();
                d->setEncoding(encoding);
                if (!saveAsWithDialog(d))
                    d->setEncoding(previous);
            }
        });
    }
    addEntry(file, tr("E&xport C..."), this, [this] {
        DocumentWidget *d = currentDocument();
        if (!d)
            return;
        const QString suggested = d->path().isEmpty() ? QStringLiteral("programme.c")
                                                      : QFileInfo(d->path()).path() + QLatin1Char('/') + QFileInfo(d->path()).completeBaseName() + QStringLiteral(".c");
        const QString path = QFileDialog::getSaveFileName(this, tr("Export C"), suggested, tr("C files (*.c)"));
        if (!path.isEmpty())
            exportC(d, path);
    });
    file->addSeparator();
    addEntry(file, tr("&Close"), QKeySequence::Close, this, [this] { closeTab(m_tabs->currentIndex()); });
    addEntry(file, tr("&Quit"), QKeySequence::Quit, this, &QWidget::close);

    QMenu *edit = menuBar()->addMenu(tr("&Edit"));
    addEntry(edit, tr("&Undo"), QKeySequence::Undo, this, [this] { if (currentDocument()) currentDocument()->editor()->undo(); });
    addEntry(edit, tr("&Redo"), QKeySequence::Redo, this, [this] { if (currentDocument()) currentDocument()->editor()->redo(); });
    edit->addSeparator();
    addEntry(edit, tr("Apply &Fix"), QKeySequence(Qt::CTRL | Qt::Key_Period), this, [this] {
        DocumentWidget *d = currentDocument();
        const int row = d ? d->fixAtCursor() : -1;
        if (row < 0 || !d->applyFix(row))
            statusBar()->showMessage(tr("No fix here: choose a diagnostic that has one"), 4000);
    });

    QMenu *runMenu = menuBar()->addMenu(tr("&Run"));
    m_runAction = addEntry(runMenu, tr("&Run"), QKeySequence(Qt::Key_F5), this, &MainWindow::run);
    m_stopAction = addEntry(runMenu, tr("&Stop"), QKeySequence(Qt::SHIFT | Qt::Key_F5), this, &MainWindow::stop);
    m_stopAction->setEnabled(false);

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    addEntry(help, tr("&Vocabulary"), QKeySequence::HelpContents, this, [this] {
        auto *dialog = new VocabularyDialog(this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    });
    createExamplesMenu(help->addMenu(tr("&Examples")));
    addEntry(help, tr("&About"), this, [this] {
        QMessageBox::about(this, tr("About Quendorak Studio"),
                           tr("Quendorak Studio %1\nWrite pseudo-code, see its C, run it.").arg(QApplication::applicationVersion()));
    });
}

void MainWindow::createExamplesMenu(QMenu *menu)
{
    const QDir examples(QStringLiteral(":/examples"));
    for (const QString &name : examples.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        addEntry(menu, name, this, [this, name] {
            QFile file(QStringLiteral(":/examples/") + name);
            if (file.open(QIODevice::ReadOnly))
                newDocument(QString::fromUtf8(file.readAll()), name);
        });
    }
}

void MainWindow::createEncodingMenu(QMenu *menu)
{
    for (const char *name : {"utf-8", "windows-1252", "iso-8859-15", "cp850", "utf-16"}) {
        const QString encoding = QString::fromLatin1(name);
        addEntry(menu, encoding, this, [this, encoding] { openWithDialog(encoding); });
    }
}

DocumentWidget *MainWindow::newDocument(const QString &text, const QString &title)
{
    auto *document = new DocumentWidget;
    document->setText(text);
    document->setProperty("title", title);
    const int index = m_tabs->addTab(document, title.isEmpty() ? document->displayName() : title);
    connect(document, &DocumentWidget::modificationChanged, this, &MainWindow::updateTitle);
    m_tabs->setCurrentIndex(index);
    document->editor()->setFocus();
    updateTitle();
    return document;
}

void MainWindow::updateTitle()
{
    DocumentWidget *d = currentDocument();
    for (int i = 0; i < m_tabs->count(); ++i) {
        auto *doc = qobject_cast<DocumentWidget *>(m_tabs->widget(i));
        const QString title = doc->path().isEmpty() && !doc->property("title").toString().isEmpty() ? doc->property("title").toString()
                                                                                                     : doc->displayName();
        m_tabs->setTabText(i, title + (doc->isModified() ? QStringLiteral(" *") : QString()));
    }
    setWindowTitle(d ? tr("%1[*] - Quendorak Studio").arg(m_tabs->tabText(m_tabs->currentIndex()).remove(QStringLiteral(" *")))
                     : tr("Quendorak Studio"));
    setWindowModified(d && d->isModified());
}

void MainWindow::run()
{
    DocumentWidget *d = currentDocument();
    if (!d || m_runner.busy())
        return;
    m_running = d;
    m_console->clear();
    m_console->appendNote(tr("Building %1...").arg(d->displayName()));
    m_runner.start(d->editor()->toPlainText(), d->path().isEmpty() ? d->displayName() : QFileInfo(d->path()).fileName());
}

void MainWindow::stop()
{
    m_runner.stop();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    while (m_tabs->count() > 0) {
        if (!closeTab(m_tabs->count() - 1)) {
            event->ignore();
            return;
        }
    }
    m_runner.stop();
    QSettings settings;
    settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
    settings.setValue(QStringLiteral("window/state"), saveState());
    event->accept();
}
