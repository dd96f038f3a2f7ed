// The studio's window: documents in tabs, the console dock below them, a
// toolbar and a status bar, and the menus (File, Edit, View, Run, Settings,
// Help). Its actions are split by feature: fileactions.cpp (open, save,
// recent files, files changed on disk), editactions.cpp (find, replace, go
// to line, print), viewactions.cpp (panes, toolbar, status bar, zoom, theme,
// layout) and settingsactions.cpp.
#pragma once

#include "console.h"
#include "debugsession.h"
#include "document.h"
#include "runner.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QTabWidget>

#include <functional>

class CheckPanel;
class DebugPanel;
class FindBar;
class FlowchartView;
class QAction;
class QDockWidget;
class QFileSystemWatcher;
class QLabel;
class QMenu;
class QPrinter;
class QToolBar;
class QToolButton;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

    DocumentWidget *currentDocument() const;
    QTabWidget *tabs() const { return m_tabs; }
    Console *console() const { return m_console; }
    QDockWidget *consoleDock() const { return m_consoleDock; }
    QToolBar *toolBar() const { return m_toolBar; }
    FindBar *findBar() const { return m_findBar; }
    QMenu *viewMenu() const { return m_viewMenu; }
    QMenu *recentMenu() const { return m_recentMenu; }
    QMenu *examplesMenu() const { return m_examplesMenu; }
    Runner *runner() { return &m_runner; }
    FlowchartView *flowchart() const { return m_flowchart; }
    QDockWidget *flowchartDock() const { return m_flowchartDock; }
    CheckPanel *checkPanel() const { return m_check; }
    DebugSession *debugSession() { return &m_debugSession; }
    DebugPanel *debugPanel() const { return m_debugPanel; }

    // Opens a file in a new tab (or shows it if already open); false, after
    // telling the user why, when it cannot be read. With no encoding, the
    // bytes' own (a byte-order mark, valid UTF-8) or the settings' one.
    bool openFile(const QString &path, const QString &encoding = QString());
    DocumentWidget *newDocument(const QString &text = QString(), const QString &title = QString());
    bool save(DocumentWidget *document);
    bool saveAs(DocumentWidget *document, const QString &path);
    bool exportC(DocumentWidget *document, const QString &path);
    bool exportPdf(DocumentWidget *document, const QString &path);
    // The name Save As proposes: the file's own, else the tab's with .qdk.
    QString proposedName(DocumentWidget *document) const;
    void goToLine(int line);
    void run();
    void stop();
    // Runs the open program on the cases beside its file (Ctrl+T).
    void check();
    // Starts debugging the open program (F9), or continues it.
    void debug();
    void setFontSize(qreal points);
    qreal fontSize() const { return m_fontSize; }
    void resetLayout();
    // "system", "light" or "dark".
    void setTheme(const QString &theme);

    // Where messages for the user go: a message box unless replaced (tests).
    void setMessageSink(std::function<void(const QString &)> sink) { m_tell = std::move(sink); }
    // Where questions go: a message box with these buttons unless replaced.
    using Asker = std::function<QMessageBox::StandardButton(const QString &, QMessageBox::StandardButtons)>;
    void setAsker(Asker asker) { m_ask = std::move(asker); }
    QStringList recentFiles() const;
    QLabel *positionLabel() const { return m_position; }
    QToolButton *encodingButton() const { return m_encodingButton; }
    QLabel *lineBreaksLabel() const { return m_lineBreaks; }

protected:
    void closeEvent(QCloseEvent *event) override;
    // The system's palette changed (a dark theme turned on): colours again.
    void changeEvent(QEvent *event) override;

private:
    void createMenus();
    void createFileMenu();
    void createEditMenu();
    void createViewMenu();
    void createSettingsMenu();
    void createStatusBar();
    void createExamplesMenu(QMenu *menu);
    void createPanels(QMenu *runMenu);
    void createDebugMenu();
    QDockWidget *addPane(QWidget *widget, const QString &title, const QString &entry, const QString &name,
                         Qt::DockWidgetArea area, int place);
    void updateFlowchart();
    void createEncodingMenu(QMenu *menu);
    void addDocumentTab(DocumentWidget *document, const QString &title);
    void updateTitle();
    void updateStatus();
    void updateRecentMenu();
    void updateEncodingMenu();
    void remember(const QString &path, const QString &encoding);
    bool maySave(DocumentWidget *document);
    bool closeTab(int index);
    void tell(const QString &message) { m_tell(message); }
    void openWithDialog(const QString &encoding);
    bool saveAsWithDialog(DocumentWidget *document);
    void watch(DocumentWidget *document);
    void fileChangedOnDisk(const QString &path);
    void applyPanes();
    void printDocument(DocumentWidget *document, QPrinter *printer);
    QString fallbackEncoding() const;

    QTabWidget *m_tabs;
    Console *m_console;
    QDockWidget *m_consoleDock = nullptr;
    QToolBar *m_toolBar = nullptr;
    FindBar *m_findBar = nullptr;
    Runner m_runner;
    DocumentWidget *m_running = nullptr;
    QMenu *m_recentMenu = nullptr, *m_viewMenu = nullptr, *m_examplesMenu = nullptr, *m_encodingMenu = nullptr;
    QAction *m_runAction = nullptr, *m_stopAction = nullptr, *m_busyAction = nullptr;
    QAction *m_cAction = nullptr, *m_diagnosticsAction = nullptr, *m_statusAction = nullptr;
    QLabel *m_busy = nullptr, *m_position = nullptr, *m_lineBreaks = nullptr;
    QToolButton *m_encodingButton = nullptr;
    QFileSystemWatcher *m_watcher = nullptr;
    FlowchartView *m_flowchart = nullptr;
    QDockWidget *m_flowchartDock = nullptr, *m_checkDock = nullptr;
    CheckPanel *m_check = nullptr;
    DebugSession m_debugSession;
    DebugPanel *m_debugPanel = nullptr;
    QDockWidget *m_debugDock = nullptr;
    DocumentWidget *m_debugged = nullptr;
    QByteArray m_defaultState;
    qreal m_fontSize = 0;
    bool m_asking = false;
    std::function<void(const QString &)> m_tell;
    Asker m_ask;
};
