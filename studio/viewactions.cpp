// MainWindow's View menu and status bar: the console dock, the C pane, the
// diagnostics, the toolbar and the status bar shown or hidden (and kept in
// the settings), zoom, the colour theme and the layout put back as it was.
#include "mainwindow.h"

#include "menuentry.h"

#include <QActionGroup>
#include <QApplication>
#include <QDockWidget>
#include <QFontDatabase>
#include <QLabel>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QToolBar>
#include <QToolButton>

namespace {

// The box starts from the stored setting and is ticked when the key is absent. The handler is
// connected after setChecked, so restoring a state does not run `apply`. That matters because
// applyPanes reads three toggle actions, and the later ones are not assigned yet while the menu is
// being built.
QAction *addToggle(QMenu *menu, const QString &text, const QString &key, MainWindow *window, void (MainWindow::*apply)())
{
    QAction *action = menu->addAction(text);
    action->setCheckable(true);
    action->setChecked(QSettings().value(key, true).toBool());
    // toggled fires for clicks and for setChecked alike, so a change made by code, as in
    // resetLayout, is stored and applied too. `window` is the context object, so the connection
    // ends with it.
    QObject::connect(action, &QAction::toggled, window, [window, key, apply](bool on) {
        QSettings().setValue(key, on);
        (window->*apply)();
    });
    return action;
}

QPalette darkPalette()
{
    QPalette p;
    const QColor window(0x2b, 0x2b, 0x2e), base(0x1e, 0x1e, 0x20), text(0xe6, 0xe6, 0xe6), dim(0x80, 0x80, 0x84);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(0x3d, 0x7e, 0xd6));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x6f, 0xb0, 0xff));
    p.setColor(QPalette::PlaceholderText, dim);
    // setColor without a group writes the colour for all groups, so these three have to come after
    // the general ones. Set earlier, they would be overwritten and disabled text would look like
    // enabled text.
    p.setColor(QPalette::Disabled, QPalette::Text, dim);
    p.setColor(QPalette::Disabled, QPalette::WindowText, dim);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, dim);
    return p;
}

} // namespace

// The console dock, the toolbar and the tab widget must exist by now: the first two supply their
// own actions, and a stored theme makes setTheme walk the tabs.
void MainWindow::createViewMenu()
{
    m_viewMenu = menuBar()->addMenu(tr("&View"));
    // The dock's own action follows its visibility, also when the user closes the dock by its
    // button, so no settings key goes with it here. The toolbar's action below works the same way.
    QAction *consoleAction = m_consoleDock->toggleViewAction();
    consoleAction->setText(tr("&Console"));
    m_viewMenu->addAction(consoleAction);
    m_cAction = addToggle(m_viewMenu, tr("&C"), QStringLiteral("view/c"), this, &MainWindow::applyPanes);
    m_diagnosticsAction = addToggle(m_viewMenu, tr("&Diagnostics"), QStringLiteral("view/diagnostics"), this, &MainWindow::applyPanes);
    QAction *toolbarAction = m_toolBar->toggleViewAction();
    toolbarAction->setText(tr("&Toolbar"));
    m_viewMenu->addAction(toolbarAction);
    m_statusAction = addToggle(m_viewMenu, tr("&Status Bar"), QStringLiteral("view/statusBar"), this, &MainWindow::applyPanes);
    m_viewMenu->addSeparator();
    QAction *zoomIn = addEntry(m_viewMenu, tr("Zoom &In"), QKeySequence::ZoomIn, this, [this] { setFontSize(m_fontSize + 1); });
    // setShortcuts replaces the whole list, so the standard key is named again. Ctrl+= is added
    // for keyboards where plus is the shifted equals key.
    zoomIn->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    addEntry(m_viewMenu, tr("Zoom &Out"), QKeySequence::ZoomOut, this, [this] { setFontSize(m_fontSize - 1); });
    addEntry(m_viewMenu, tr("&Normal Size"), QKeySequence(Qt::CTRL | Qt::Key_0), this,
             [this] { setFontSize(QFontDatabase::systemFont(QFontDatabase::FixedFont).pointSizeF()); });
    m_viewMenu->addSeparator();
    QMenu *theme = m_viewMenu->addMenu(tr("T&heme"));
    // An action group is exclusive by default, so choosing one theme unticks the others.
    auto *themes = new QActionGroup(this);
    const QString chosen = QSettings().value(QStringLiteral("view/theme"), QStringLiteral("system")).toString();
    const std::pair<QString, QString> choices[] = {
        {QStringLiteral("system"), tr("&System")}, {QStringLiteral("light"), tr("&Light")}, {QStringLiteral("dark"), tr("&Dark")}};
    for (const auto &choice : choices) {
        QAction *action = theme->addAction(choice.second);
        action->setCheckable(true);
        action->setChecked(choice.first == chosen);
        themes->addAction(action);
        const QString name = choice.first;
        // triggered fires on the user's choice, not on setChecked, so ticking the stored theme
        // above does not apply it. The lambda holds its own copy of the name, since `choices` is
        // gone once this method returns.
        connect(action, &QAction::triggered, this, [this, name] { setTheme(name); });
    }
    // The system theme needs no call at start, because the application still has the palette it
    // began with.
    if (chosen != QLatin1String("system"))
        setTheme(chosen);
    m_viewMenu->addSeparator();
    addEntry(m_viewMenu, tr("&Reset Layout"), this, &MainWindow::resetLayout);
}

void MainWindow::createStatusBar()
{
    m_position = new QLabel;
    m_position->setObjectName(QStringLiteral("cursorPosition"));
    m_encodingButton = new QToolButton;
    m_encodingButton->setObjectName(QStringLiteral("encodingButton"));
    m_encodingButton->setAutoRaise(true);
    m_encodingButton->setPopupMode(QToolButton::InstantPopup);
    m_encodingButton->setToolTip(tr("The file's encoding: read it again in another one, or convert it on the next save"));
    m_encodingMenu = new QMenu(m_encodingButton);
    m_encodingButton->setMenu(m_encodingMenu);
    // The menu is brought up to date each time it is about to open, so it need not follow every
    // change of tab or encoding.
    connect(m_encodingMenu, &QMenu::aboutToShow, this, &MainWindow::updateEncodingMenu);
    m_lineBreaks = new QLabel;
    m_lineBreaks->setObjectName(QStringLiteral("lineBreaks"));
    m_lineBreaks->setToolTip(tr("The file's line breaks, kept line by line when it is saved"));
    // The widgets were made without a parent; the status bar takes ownership of them here.
    statusBar()->addPermanentWidget(m_position);
    statusBar()->addPermanentWidget(m_encodingButton);
    statusBar()->addPermanentWidget(m_lineBreaks);
}

// Without a current document the three fields are hidden and the method returns before `d` is
// used.
void MainWindow::updateStatus()
{
    DocumentWidget *d = currentDocument();
    m_position->setVisible(d);
    m_encodingButton->setVisible(d);
    m_lineBreaks->setVisible(d);
    if (!d)
        return;
    const QTextCursor cursor = d->editor()->textCursor();
    m_position->setText(tr("Line %1, Column %2").arg(cursor.blockNumber() + 1).arg(cursor.positionInBlock() + 1));
    m_encodingButton->setText(d->encoding());
    m_lineBreaks->setText(d->lineBreaks());
}

// All three toggles share this method, so a change to one applies the state of all again. Each tab
// page must be a DocumentWidget, since the result of the cast is used without a test.
void MainWindow::applyPanes()
{
    for (int i = 0; i < m_tabs->count(); ++i)
        qobject_cast<DocumentWidget *>(m_tabs->widget(i))->setPanes(m_cAction->isChecked(), m_diagnosticsAction->isChecked());
    statusBar()->setVisible(m_statusAction->isChecked());
}

// The size is held between 6 and 48 points before it is stored: zooming in at 48 asks for 49 and
// stays at 48. The tabs and the console then get the bounded value, not the requested one.
void MainWindow::setFontSize(qreal points)
{
    m_fontSize = qBound<qreal>(6, points, 48);
    QSettings().setValue(QStringLiteral("view/fontSize"), m_fontSize);
    for (int i = 0; i < m_tabs->count(); ++i)
        qobject_cast<DocumentWidget *>(m_tabs->widget(i))->setFontSize(m_fontSize);
    QFont consoleFont = m_console->view()->font();
    consoleFont.setPointSizeF(m_fontSize);
    m_console->view()->setFont(consoleFont);
}

// The toggles are reset through setChecked, which emits toggled just for those that were off;
// their handlers store the setting and call applyPanes. The theme is left alone.
void MainWindow::resetLayout()
{
    restoreState(m_defaultState);
    // restoreState also sets visibility, so the dock and the toolbar are shown after it; the other
    // way round, the saved state could hide them again.
    m_consoleDock->show();
    m_toolBar->show();
    for (QAction *action : {m_cAction, m_diagnosticsAction, m_statusAction})
        action->setChecked(true);
    setFontSize(QFontDatabase::systemFont(QFontDatabase::FixedFont).pointSizeF());
}

void MainWindow::setTheme(const QString &theme)
{
    // Initialised on the first call, before this method has set a palette, and kept from then on.
    // Read any later, it could hold the dark palette and the way back to the system colours would
    // be lost.
    static const QPalette system = QApplication::palette();
    QSettings().setValue(QStringLiteral("view/theme"), theme);
    if (theme == QLatin1String("dark")) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(darkPalette());
    } else if (theme == QLatin1String("light")) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        // The palette is asked of the style just installed, so setStyle has to come first.
        QApplication::setPalette(QApplication::style()->standardPalette());
    } else {
        QApplication::setPalette(system);
    }
    for (int i = 0; i < m_tabs->count(); ++i)
        qobject_cast<DocumentWidget *>(m_tabs->widget(i))->recolour();
}

// Catches palette changes that do not start in setTheme, such as a change of the desktop's colours
// while the program runs.
void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        for (int i = 0; i < m_tabs->count(); ++i)
            qobject_cast<DocumentWidget *>(m_tabs->widget(i))->recolour();
}
