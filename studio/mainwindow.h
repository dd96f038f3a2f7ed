// The studio's window: documents in tabs, the console pane below them, and
// the menus (File, Edit, Run, Help). Its file actions are in fileactions.cpp.
#pragma once

#include "console.h"
#include "document.h"
#include "runner.h"

#include <QMainWindow>
#include <QTabWidget>

#include <functional>

class QAction;
class QMenu;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

    DocumentWidget *currentDocument() const;
    QTabWidget *tabs() const { return m_tabs; }
    Console *console() const { return m_console; }
    Runner *runner() { return &m_runner; }

    // Opens a file in a new tab (or shows it if already open); false, after
    // telling the user why, when it cannot be read.
    bool openFile(const QString &path, const QString &encoding = QStringLiteral("utf-8"));
    DocumentWidget *newDocument(const QString &text = QString(), const QString &title = QString());
    bool save(DocumentWidget *document);
    bool saveAs(DocumentWidget *document, const QString &path);
    bool exportC(DocumentWidget *document, const QString &path);
    void run();
    void stop();

    // Where messages for the user go: a message box unless replaced (tests).
    void setMessageSink(std::function<void(const QString &)> sink) { m_tell = std::move(sink); }
    QStringList recentFiles() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createMenus();
    void createExamplesMenu(QMenu *menu);
    void createEncodingMenu(QMenu *menu);
    void updateTitle();
    void updateRecentMenu();
    void remember(const QString &path);
    bool maySave(DocumentWidget *document);
    bool closeTab(int index);
    void tell(const QString &message) { m_tell(message); }
    void openWithDialog(const QString &encoding);
    bool saveAsWithDialog(DocumentWidget *document);

    QTabWidget *m_tabs;
    Console *m_console;
    Runner m_runner;
    DocumentWidget *m_running = nullptr;
    QMenu *m_recentMenu = nullptr;
    QAction *m_runAction = nullptr, *m_stopAction = nullptr;
    std::function<void(const QString &)> m_tell;
};
