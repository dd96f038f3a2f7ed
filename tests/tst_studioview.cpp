// The studio's window and editor driven offscreen: the View menu and the
// layout kept over a restart, the toolbar, find and replace, go to line,
// zoom, indentation and brackets, the C pane following the editor, PDF, the
// no-compiler message, the dark theme, and Qt's own texts in French.
#include "findbar.h"
#include "require.h"
#include "studiofixture.h"
#include "translator.h"

#include <quendorak/quendorak.h>

#include <QCheckBox>
#include <QDockWidget>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>

namespace {

// Finds a menu's action by the text the user reads, with the & of its shortcut letter taken out.
// text() returns a copy, so the action itself keeps its &. Gives null when nothing matches.
QAction *entry(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions())
        if (action->text().remove(QLatin1Char('&')) == text)
            return action;
    return nullptr;
}

} // namespace

// Works the window as a user does, through menu actions, key clicks and dialogs, and reads the
// result from the widgets. What should outlast a session is tested by f.stop() and f.start(),
// which replace the window, so window, document and action pointers taken before are fetched
// again. Settings stay from one test to the next, so tests that change them put them back. Modal
// dialogs are answered from a timer, since the key click that opens one does not return until it
// closes.
class TestStudioView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { f.useTemporarySettings(); }
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    void testConsoleHiddenAndRestored();
    void testToolbarRunsAndStops();
    void testFindAndReplace();
    void testGoToLine();
    void testZoomKept();
    void testIndentAndBrackets();
    void testCFollowsTheEditor();
    void testExamplesAndPdf();
    void testNoCompilerNamesTheSetting();
    void testDarkTheme();
    void testFrenchQtTexts(); // last: it leaves the translations installed

private:
    StudioFixture f;
};

void TestStudioView::testConsoleHiddenAndRestored()
{
    QAction *console = entry(f.window->viewMenu(), QStringLiteral("Console"));
    QVERIFY(console && console->isChecked());
    console->trigger();
    // isHidden() asks whether the widget itself was hidden, so it does not depend on its parents
    // being on screen.
    QVERIFY(f.window->consoleDock()->isHidden());
    entry(f.window->viewMenu(), QStringLiteral("Diagnostics"))->trigger();
    // The list is hidden before this document exists, so the choice must hold for documents made
    // later too.
    DocumentWidget *d = f.window->newDocument();
    QVERIFY(d->diagnosticsList()->isHidden());

    // After a restart the layout is as it was left, and the menu brings it back.
    f.stop();
    f.start();
    QVERIFY(f.window->consoleDock()->isHidden());
    // The old action went with the old window, so the menu is searched again.
    console = entry(f.window->viewMenu(), QStringLiteral("Console"));
    QVERIFY(!console->isChecked());
    d = f.window->newDocument();
    QVERIFY(d->diagnosticsList()->isHidden());
    console->trigger();
    QVERIFY(f.window->consoleDock()->isVisible());

    entry(f.window->viewMenu(), QStringLiteral("Toolbar"))->trigger();
    QVERIFY(f.window->toolBar()->isHidden());
    // Three things are brought back by one action: the toolbar just hidden, the console, and the
    // diagnostics hidden since before the restart, in a document already open.
    entry(f.window->viewMenu(), QStringLiteral("Reset Layout"))->trigger();
    QVERIFY(f.window->toolBar()->isVisible());
    QVERIFY(f.window->consoleDock()->isVisible());
    QVERIFY(d->diagnosticsList()->isVisible());
}

void TestStudioView::testToolbarRunsAndStops()
{
    const QList<QAction *> actions = f.window->toolBar()->actions();
    // Filled in the order of the actions, so an index found in the texts serves for the list of
    // actions below.
    QStringList texts;
    for (QAction *a : actions)
        texts << a->text().remove(QLatin1Char('&'));
    QVERIFY2(texts.contains(QStringLiteral("Run")) && texts.contains(QStringLiteral("Stop")), qPrintable(texts.join(QLatin1Char(','))));
    auto *indicator = f.window->toolBar()->findChild<QLabel *>(QStringLiteral("runningIndicator"));
    QVERIFY(indicator && !indicator->isVisible());
    // What follows compiles and runs a program, so it needs cc on the path.
    QUENDORAK_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("cc")).isEmpty(), "no C compiler (cc)");
    // The loop never ends by itself, so the run can end only through Stop.
    f.window->newDocument(QStringLiteral("GDebut GTantQue (1) {} GFin"));
    QAction *run = actions.at(int(texts.indexOf(QStringLiteral("Run"))));
    QAction *stop = actions.at(int(texts.indexOf(QStringLiteral("Stop"))));
    run->trigger();
    QTRY_VERIFY(indicator->isVisible());
    QVERIFY(!run->isEnabled() && stop->isEnabled());
    // The indicator shows before the program itself is known to run. Waiting for the program makes
    // sure that Stop meets the loop and not the compiling before it; that may take long on a busy
    // machine.
    QTRY_VERIFY_WITH_TIMEOUT(f.window->runner()->programRunning(), 60000);
    stop->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!indicator->isVisible(), 10000);
    // Run was disabled for the time of the run and must come back with its end.
    QVERIFY(run->isEnabled());
}

void TestStudioView::testFindAndReplace()
{
    // The second line differs from the others only in its case, which tells the two searches below
    // apart.
    DocumentWidget *d = f.window->newDocument(QStringLiteral("GEntier a;\ngentier b;\nGEntier c;\n"));
    QTest::keyClick(d->editor(), Qt::Key_F, Qt::ControlModifier);
    FindBar *bar = f.window->findBar();
    QVERIFY(bar->isVisible());
    // Ctrl+F and Ctrl+H open the same bar; only the second shows the field to replace with.
    QVERIFY(!bar->replaceField()->isVisible());
    QTest::keyClicks(bar->findField(), QStringLiteral("GEntier"));
    bar->caseBox()->setChecked(true);
    QTest::keyClick(bar->findField(), Qt::Key_Return);
    QCOMPARE(d->editor()->textCursor().blockNumber(), 0);
    QTest::keyClick(bar->findField(), Qt::Key_Return);
    QCOMPARE(d->editor()->textCursor().blockNumber(), 2); // "gentier" is not it
    QTest::keyClick(bar->findField(), Qt::Key_Return);
    QCOMPARE(d->editor()->textCursor().blockNumber(), 0); // wrapped around

    QTest::keyClick(d->editor(), Qt::Key_H, Qt::ControlModifier);
    QVERIFY(bar->replaceField()->isVisible());
    QTest::keyClicks(bar->replaceField(), QStringLiteral("GDouble"));
    // Without case, "gentier" matches too, so three are replaced where the search before met two.
    // The text to find is still the one typed above.
    bar->caseBox()->setChecked(false);
    QCOMPARE(bar->replaceAll(), 3);
    QCOMPARE(d->text(), QStringLiteral("GDouble a;\nGDouble b;\nGDouble c;\n"));
    d->editor()->undo(); // one step
    QCOMPARE(d->text(), QStringLiteral("GEntier a;\ngentier b;\nGEntier c;\n"));
    QTest::keyClick(bar->findField(), Qt::Key_Escape);
    QVERIFY(!bar->isVisible());
}

void TestStudioView::testGoToLine()
{
    DocumentWidget *d = f.window->newDocument(QStringLiteral("a\nb\nc\nd\n"));
    QTimer answer;
    // Ctrl+G opens a modal dialog and the key click waits for it. Until it is up,
    // activeModalWidget() gives no QInputDialog and a tick does nothing.
    connect(&answer, &QTimer::timeout, this, [&] {
        if (auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
            dialog->setIntValue(3);
            dialog->accept();
        }
    });
    answer.start(20);
    QTest::keyClick(d->editor(), Qt::Key_G, Qt::ControlModifier);
    answer.stop();
    QCOMPARE(d->editor()->textCursor().blockNumber(), 2);
    QCOMPARE(f.window->positionLabel()->text(), QStringLiteral("Line 3, Column 1"));
}

void TestStudioView::testZoomKept()
{
    DocumentWidget *d = f.window->newDocument();
    // The size is read rather than written as a number, because the default font depends on the
    // machine.
    const qreal before = d->editor()->font().pointSizeF();
    QTest::keyClick(d->editor(), Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(d->editor(), Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(d->editor()->font().pointSizeF(), before + 2);
    // The C pane follows the editor's zoom, so both texts stay the same size.
    QCOMPARE(d->cPane()->font().pointSizeF(), before + 2);
    f.stop();
    f.start();
    d = f.window->newDocument();
    QCOMPARE(d->editor()->font().pointSizeF(), before + 2);
    // Back to the first size, which also leaves no zoom in the settings for the tests after this
    // one.
    QTest::keyClick(d->editor(), Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(d->editor()->font().pointSizeF(), before);
}

void TestStudioView::testIndentAndBrackets()
{
    DocumentWidget *d = f.window->newDocument();
    QTest::keyClicks(d->editor(), QStringLiteral("GDebut"));
    // Return after GDebut indents by 4, and after the opening brace by 4 more; the typed text
    // itself holds no leading spaces.
    QTest::keyClick(d->editor(), Qt::Key_Return);
    QTest::keyClicks(d->editor(), QStringLiteral("[si] (x) {"));
    QTest::keyClick(d->editor(), Qt::Key_Return);
    QTest::keyClicks(d->editor(), QStringLiteral("x = (1 + 2);"));
    // QPlainTextEdit puts a U+2028 inside the line for Shift+Return. Here it must be a real line
    // break, or the text would not compare equal and the brace would not be on a line of its own.
    QTest::keyClick(d->editor(), Qt::Key_Return, Qt::ShiftModifier);
    // Typed at 8 spaces, the closing brace moves back to 4, level with the line that opened it.
    QTest::keyClicks(d->editor(), QStringLiteral("}"));
    QCOMPARE(d->text(), QStringLiteral("GDebut\n    [si] (x) {\n        x = (1 + 2);\n    }"));
    // The bracket at the cursor and its match.
    const QTextBlock third = d->editor()->document()->findBlockByNumber(2);
    // A block's position plus the index within its line gives the position in the document, which
    // is what matchingBracket() takes and returns.
    const qsizetype open = third.position() + third.text().indexOf(QLatin1Char('('));
    QCOMPARE(d->editor()->matchingBracket(open), third.position() + third.text().indexOf(QLatin1Char(')')));
    // The end of the text is just after the closing brace, so the bracket before the cursor is
    // matched as well.
    QCOMPARE(d->editor()->matchingBracket(d->text().size()), d->text().indexOf(QLatin1Char('{')));
}

void TestStudioView::testCFollowsTheEditor()
{
    QVERIFY(f.window->openFile(QStringLiteral(QUENDORAK_EXAMPLES_DIR "/bonjour.txt")));
    DocumentWidget *d = f.window->currentDocument();
    // The C pane lags behind the editor, so the lines are compared only once it belongs to this
    // text.
    QTRY_VERIFY(d->analysisCurrent());
    const int last = d->editor()->blockCount() - 1;
    for (int line = 0; line <= last; ++line) {
        d->editor()->goTo(line + 1, 1);
        QString pseudo = d->editor()->document()->findBlockByNumber(line).text();
        // Converts the line in place, alone, to have something to compare with the line the C pane
        // has moved to.
        myQuendorakClass::conversion(pseudo);
        const QString shown = d->cPane()->textCursor().block().text();
        // One line may become several in C, so the two need not be equal: the line shown may be a
        // part of the conversion, or may hold its first line with more around it.
        QVERIFY2(pseudo.contains(shown) || shown.contains(pseudo.section(QLatin1Char('\n'), 0, 0)),
                 qPrintable(QStringLiteral("%1: %2 / %3").arg(line + 1).arg(pseudo, shown)));
    }
    QVERIFY(d->cPane()->lineNumberAreaWidth() > 0);
}

void TestStudioView::testExamplesAndPdf()
{
    const QList<QAction *> examples = f.window->examplesMenu()->actions();
    // An example added or removed changes this number.
    QCOMPARE(examples.size(), 5);
    for (QAction *example : examples)
        QVERIFY2(example->text().contains(QLatin1String(" - ")), qPrintable(example->text()));
    examples.first()->trigger();
    DocumentWidget *d = f.window->currentDocument();
    // The example is a .txt file, but the name proposed for saving has the studio's own ending.
    QVERIFY(f.window->proposedName(d).endsWith(QLatin1String("bonjour.qdk")));
    const QString pdf = f.path(QStringLiteral("bonjour.pdf"));
    QVERIFY(f.window->exportPdf(d, pdf));
    // A PDF file starts with these four characters, so this tells it from an empty or failed
    // export.
    QVERIFY(readBytes(pdf).startsWith("%PDF"));
}

void TestStudioView::testNoCompilerNamesTheSetting()
{
    // A path in the fixture's folder where nothing was put, so the compiler cannot be found even
    // on a machine that has one.
    QSettings().setValue(QStringLiteral("run/compiler"), f.path(QStringLiteral("no-such-cc")));
    f.window->newDocument(QStringLiteral("GDebut GFin"));
    f.window->run();
    // run() has returned by now, and the key must not stay for the tests that compile.
    QSettings().remove(QStringLiteral("run/compiler"));
    // The console's rows wrap a long message wherever its width falls: compared without the spaces.
    const QString shown = f.window->console()->plainText().remove(QRegularExpression(QStringLiteral("\\s")));
    QVERIFY2(shown.contains(QLatin1String("Settings>Compiler")) && shown.contains(QLatin1String("apt-getinstallgcc")), qPrintable(shown));
    // The window's user has a setting to change, not a command-line option.
    QVERIFY(!shown.contains(QLatin1String("--cc")));
    // A run that could not start must not leave the runner busy, or the next one would be blocked.
    QVERIFY(!f.window->runner()->busy());
}

void TestStudioView::testDarkTheme()
{
    DocumentWidget *d = f.window->newDocument(QStringLiteral("GAffiche(\"x\");"));
    f.window->setTheme(QStringLiteral("dark"));
    // Lightness goes from 0 to 255. The wait allows for a palette that reaches the editor through
    // the event loop.
    QTRY_VERIFY(d->editor()->palette().color(QPalette::Base).lightness() < 80);
    const QTextBlock block = d->editor()->document()->firstBlock();
    // The syntax colours are in the block's layout, not in the document's own character formats.
    const auto formats = block.layout()->formats();
    // With no formats the loop below would check nothing and pass.
    QVERIFY(!formats.isEmpty());
    for (const QTextLayout::FormatRange &range : formats)
        QVERIFY(range.format.foreground().color().lightness() > 120); // readable on the dark base
    // Back to the system's theme, whose base is light offscreen; the test after this one starts
    // from there.
    f.window->setTheme(QStringLiteral("system"));
    QTRY_VERIFY(d->editor()->palette().color(QPalette::Base).lightness() > 128);
}

void TestStudioView::testFrenchQtTexts()
{
    // The language is set and the translations installed before the window is made again, because
    // the menus get their texts when it is built.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    installTranslations(*qApp);
    f.stop();
    f.start();
    // Never shown: the buttons have their texts as soon as the box is made, and these come from
    // Qt's translations, not the studio's.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Quendorak Studio"), QStringLiteral("?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Save)->text().remove(QLatin1Char('&')), QStringLiteral("Enregistrer"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Annuler"));
    // The studio's own menus, and the editor's context menu from Qt.
    QVERIFY(entry(f.window->viewMenu(), QStringLiteral("Console")));
    DocumentWidget *d = f.window->newDocument(QStringLiteral("x"));
    // The caller owns the menu that Qt makes here, so the unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(d->editor()->createStandardContextMenu());
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << action->text().remove(QLatin1Char('&'));
    QVERIFY2(texts.join(QLatin1Char(',')).contains(QLatin1String("Copier")), qPrintable(texts.join(QLatin1Char(','))));
    QVERIFY(f.window->menuBar()->actions().first()->text().contains(QLatin1String("Fichier")));
}

QTEST_MAIN(TestStudioView)
#include "tst_studioview.moc"
