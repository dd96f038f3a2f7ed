// Debugging in the studio, offscreen: a breakpoint set by a click in the
// line numbers, the stop at its line, the Variables pane, Next, going back
// over the steps made and forward again, the trace table, and a breakpoint
// on a blank line.
#include "debugpanel.h"
#include "studiofixture.h"

#include <QDockWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextBlock>
#include <QTreeWidget>

namespace {

// The value shown for `name` in the Variables pane, or a null string.
QString shown(QTreeWidget *tree, const QString &name)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *frame = tree->topLevelItem(i);
        for (int j = 0; j < frame->childCount(); ++j)
            if (frame->child(j)->text(0) == name)
                return frame->child(j)->text(2);
    }
    return QString();
}

} // namespace

class TestStudioDebug : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { f.useTemporarySettings(); }
    void init() { f.start(); }
    void cleanup()
    {
        f.window->debugSession()->stop();
        f.stop();
    }

    void gutterClickTogglesABreakpoint();
    void stepsAndGoesBack();

private:
    StudioFixture f;
};

void TestStudioDebug::gutterClickTogglesABreakpoint()
{
    DocumentWidget *d = f.window->newDocument(QStringLiteral("GDebut\n    GEntier a = 1;\n    a = a + 1;\nGFin\n"));
    CodeEditor *editor = d->editor();
    const QTextBlock third = editor->document()->findBlockByNumber(2);
    const int y = editor->cursorRect(QTextCursor(third)).center().y();
    editor->toggleBreakpointAt(y);
    QCOMPARE(editor->breakpoints(), QList<int>{3});
    editor->toggleBreakpointAt(y);
    QVERIFY(editor->breakpoints().isEmpty());
}

void TestStudioDebug::stepsAndGoesBack()
{
    DocumentWidget *d = f.window->newDocument(QStringLiteral(
        "GDebut\n    GEntier i = 0;\n    GDouble x = 1.5;\n\n    i = i + 1;\n    i = i + 1;\n    x = x * 2;\nGFin\n"));
    // On the blank line 4: it lands on line 5, the next with code.
    d->editor()->toggleBreakpoint(4);
    DebugSession *session = f.window->debugSession();
    DebugPanel *panel = f.window->debugPanel();
    f.window->debug();
    QTRY_VERIFY_WITH_TIMEOUT(session->history().size() == 1, 30000);
    QCOMPARE(session->history().first().stop.line, 5);
    QCOMPARE(d->editor()->executionLine(), 5);
    QCOMPARE(shown(panel->variables(), QStringLiteral("i")), QStringLiteral("0"));
    QCOMPARE(shown(panel->variables(), QStringLiteral("x")), QStringLiteral("1.5"));

    session->move(DebugSession::Next);
    QTRY_VERIFY_WITH_TIMEOUT(session->history().size() == 2, 10000);
    QCOMPARE(d->editor()->executionLine(), 6);
    QCOMPARE(shown(panel->variables(), QStringLiteral("i")), QStringLiteral("1"));
    session->move(DebugSession::Next);
    QTRY_VERIFY_WITH_TIMEOUT(session->history().size() == 3, 10000);
    QCOMPARE(shown(panel->variables(), QStringLiteral("i")), QStringLiteral("2"));
    QCOMPARE(panel->traceTable()->rowCount(), 2);

    // Back: the editor and the variables as they were, nothing run again.
    QVERIFY(session->back());
    QCOMPARE(d->editor()->executionLine(), 6);
    QCOMPARE(shown(panel->variables(), QStringLiteral("i")), QStringLiteral("1"));
    QVERIFY(session->back());
    QCOMPARE(shown(panel->variables(), QStringLiteral("i")), QStringLiteral("0"));
    QVERIFY(!session->back());
    // Forward over the recorded steps, then live again.
    session->move(DebugSession::Next);
    QCOMPARE(shown(panel->variables(), QStringLiteral("i")), QStringLiteral("1"));
    session->move(DebugSession::Next);
    session->move(DebugSession::Next);
    QTRY_VERIFY_WITH_TIMEOUT(session->history().size() == 4, 10000);
    QCOMPARE(shown(panel->variables(), QStringLiteral("x")), QStringLiteral("3"));

    session->move(DebugSession::Continue);
    QTRY_VERIFY_WITH_TIMEOUT(!session->active(), 10000);
    QCOMPARE(d->editor()->executionLine(), 0);
    QTemporaryDir dir;
    QCOMPARE(panel->exportTrace(dir.filePath(QStringLiteral("suivi.csv"))), QString());
    QVERIFY(readBytes(dir.filePath(QStringLiteral("suivi.csv"))).contains("i = i + 1;"));
}

QTEST_MAIN(TestStudioDebug)
#include "tst_studiodebug.moc"
