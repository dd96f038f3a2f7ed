// The studio's Flowchart and Check panes, offscreen: the chart follows the
// text and the cursor, a click on a box moves the cursor to its line; Check
// runs the saved program on the cases beside it and shows both outputs of a
// failing case.
#include "checkpanel.h"
#include "flowchartview.h"
#include "studiofixture.h"

#include <QDir>
#include <QDockWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextBlock>

// Runs the window offscreen with its Flowchart and Check panes. The chart and the verdicts come
// some time after the change that asks for them, so the tests wait on the pane's state before
// reading it. The programs for Check are real files in the fixture's folder, with their cases in a
// folder of the same name. The fixture's messages show when the studio refused to start.
class TestStudioPanels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { f.useTemporarySettings(); }
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    void flowchartFollowsTheText();
    void clickOnABoxGoesToItsLine();
    void checkShowsTheVerdicts();
    void checkNeedsCases();
    void picture();

private:
    StudioFixture f;
};

void TestStudioPanels::flowchartFollowsTheText()
{
    DocumentWidget *d = f.window->newDocument(QStringLiteral("GDebut\n    GEntier a = 1;\nGFin\n"));
    // The dock is shown before the wait, so the chart is asked of a pane that is on view.
    f.window->flowchartDock()->show();
    FlowchartCanvas *canvas = f.window->flowchart()->canvas();
    // One chart must exist before first() may be called on the list below.
    QTRY_COMPARE_WITH_TIMEOUT(canvas->charts().size(), 1, 10000);
    QCOMPARE(canvas->charts().first().nodes.size(), 3); // start, the box, end
    // Typed: a decision appears.
    d->editor()->moveCursor(QTextCursor::End);
    d->setText(QStringLiteral("GDebut\n    GEntier a = 1;\n    [si] (a > 0)\n        a = 2;\nGFin\n"));
    // There is a chart already, so the wait is on its boxes: start, the first statement, the
    // decision, a = 2 and the end make 5.
    QTRY_VERIFY_WITH_TIMEOUT(canvas->charts().first().nodes.size() == 5, 10000);
    bool decision = false;
    // The decision's text is the condition without its parentheses.
    for (const auto &n : canvas->charts().first().nodes)
        decision = decision || (n.kind == quendorak::flowchart::Kind::Decision && n.text == QLatin1String("a > 0"));
    QVERIFY(decision);
}

void TestStudioPanels::clickOnABoxGoesToItsLine()
{
    DocumentWidget *d = f.window->newDocument(QStringLiteral("GDebut\n    GEntier a = 1;\n\n    GAffiche(\"[%entier]\", a);\nGFin\n"));
    f.window->flowchartDock()->show();
    FlowchartCanvas *canvas = f.window->flowchart()->canvas();
    QTRY_COMPARE_WITH_TIMEOUT(canvas->charts().size(), 1, 10000);
    // Points into the chart's own list of nodes, so it is used before the text changes and the
    // chart is made anew.
    const quendorak::flowchart::Node *io = nullptr;
    for (const auto &n : canvas->charts().first().nodes)
        if (n.kind == quendorak::flowchart::Kind::InputOutput)
            io = &n;
    QVERIFY(io);
    // The box is in the chart's coordinates; times the zoom it becomes a place on the canvas,
    // where the mouse event is sent.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, (io->box.center() * canvas->zoom()).toPoint());
    // Block numbers count from 0, line numbers from 1.
    QCOMPARE(d->editor()->textCursor().blockNumber() + 1, 4);
}

void TestStudioPanels::checkShowsTheVerdicts()
{
    // The cases of somme.qdk lie in the folder somme beside it, as pairs of .input and .expected
    // with the same name.
    QDir(f.dir.path()).mkdir(QStringLiteral("somme"));
    // For 2 3 the program below gives 2 * 3 + 0 = 6, not 5, and fails; for 1 1 it gives 1 * 1 + 1
    // = 2 and passes.
    QVERIFY(writeBytes(f.path(QStringLiteral("somme/un.input")), "2 3\n"));
    QVERIFY(writeBytes(f.path(QStringLiteral("somme/un.expected")), "5\n"));
    QVERIFY(writeBytes(f.path(QStringLiteral("somme/deux.input")), "1 1\n"));
    QVERIFY(writeBytes(f.path(QStringLiteral("somme/deux.expected")), "2\n"));
    // Right for one case only: it multiplies.
    QVERIFY(writeBytes(f.path(QStringLiteral("somme.qdk")),
                       "GDebut\n    GEntier a, b;\n    GPrend(\"[%entier] [%entier]\", &a, &b);\n"
                       "    GAffiche(\"[%entier]\", a * b + (a == 1));\n    GRevenirLigne\nGFin\n"));
    QVERIFY(f.window->openFile(f.path(QStringLiteral("somme.qdk"))));
    f.window->check();
    CheckPanel *panel = f.window->checkPanel();
    // Not running is also true before a run has begun, so the two rows are awaited too. The time
    // allows for compiling the program.
    QTRY_VERIFY_WITH_TIMEOUT(!panel->isRunning() && panel->table()->rowCount() == 2, 30000);
    QCOMPARE(panel->result().passed(), 1);
    // The rows are in the order of the names, not in the order the files were written.
    QCOMPARE(panel->table()->item(0, 0)->text(), QStringLiteral("deux"));
    QCOMPARE(panel->table()->item(1, 0)->text(), QStringLiteral("un"));
    // The failing case is shown, both outputs side by side.
    QCOMPARE(panel->table()->currentRow(), 1);
    QCOMPARE(panel->findChild<QPlainTextEdit *>(QStringLiteral("expected"))->toPlainText(), QStringLiteral("5\n"));
    // The line break after 6 comes from GRevenirLigne.
    QCOMPARE(panel->findChild<QPlainTextEdit *>(QStringLiteral("output"))->toPlainText(), QStringLiteral("6\n"));
    QVERIFY(f.messages.isEmpty());
}

void TestStudioPanels::checkNeedsCases()
{
    // A new document has no file to find cases beside.
    f.window->newDocument(QStringLiteral("GDebut\nGFin\n"));
    f.window->check();
    QCOMPARE(f.messages.size(), 1);
    QVERIFY(f.messages.first().contains(QLatin1String("Save the program first")));
    // The refusal comes before anything is started.
    QVERIFY(!f.window->checkPanel()->isRunning());
    // Now the program has a file but no folder seul beside it, which is another refusal with its
    // own message.
    QVERIFY(writeBytes(f.path(QStringLiteral("seul.qdk")), "GDebut\nGFin\n"));
    QVERIFY(f.window->openFile(f.path(QStringLiteral("seul.qdk"))));
    // Cleared so that the count below is for the second check alone.
    f.messages.clear();
    f.window->check();
    QCOMPARE(f.messages.size(), 1);
    QVERIFY(f.messages.first().contains(QLatin1String("No cases")));
}

// The window with an example's flowchart, as the README shows it; the
// picture goes where QUENDORAK_SCREENSHOT says, else into the test's folder.
void TestStudioPanels::picture()
{
    // The folder's macro is a string literal set by the build, joined to the name by the compiler.
    QFile example(QStringLiteral(QUENDORAK_EXAMPLES_DIR "/boucles.txt"));
    QVERIFY(example.open(QIODevice::ReadOnly));
    DocumentWidget *d = f.window->newDocument(QString::fromUtf8(example.readAll()), QStringLiteral("boucles.txt"));
    f.window->resize(1400, 900);
    f.window->flowchartDock()->show();
    // The Check dock is found by its object name, which does not change with the language as a
    // title may.
    for (QDockWidget *dock : f.window->findChildren<QDockWidget *>())
        if (dock->objectName() == QLatin1String("checkDock"))
            dock->hide();
    // The cursor is placed before the wait, so that the picture is taken with the chart caught up
    // with it.
    f.window->goToLine(34);
    // An up-to-date pane may still have no chart, hence both conditions.
    QTRY_VERIFY_WITH_TIMEOUT(f.window->flowchart()->isUpToDate() && !f.window->flowchart()->canvas()->charts().isEmpty(), 10000);
    d->editor()->setFocus();
    const QImage image = f.window->grab().toImage();
    QVERIFY(!image.isNull());
    const QString where = QString::fromLocal8Bit(qgetenv("QUENDORAK_SCREENSHOT"));
    // QImage takes the format from the file name's ending, so a path in the variable needs one it
    // knows, such as .png.
    QVERIFY(image.save(where.isEmpty() ? f.path(QStringLiteral("flowchart.png")) : where));
}

QTEST_MAIN(TestStudioPanels)
#include "tst_studiopanels.moc"
