// Quendorak Studio driven offscreen as a pupil uses it: typing, the C pane
// and the diagnostics, a click on one, a fix, files kept byte for byte, an
// invalid file refused, Run with typed input, Stop, and the screenshot that
// the README shows.
#include "language.h"
#include "mainwindow.h"
#include "require.h"
#include "vocabularydialog.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

namespace {

// A file that cannot be opened reads as an empty array, so comparing it with non-empty expected
// bytes still fails the test.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed QVERIFY returns from this helper only: the failure is recorded, but the calling test
// goes on. The file is flushed and closed when f goes out of scope, so callers may open it at
// once.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The first row whose text contains the given one, or -1; testClickAndFix() hands this index on to
// applyFix().
int rowWith(QListWidget *list, const QString &text)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().contains(text))
            return i;
    return -1;
}

} // namespace

// Each test gets a new window from init() and loses it in cleanup(), while the directory, and so
// the settings and files in it, lasts for the whole run. Tests that write files therefore use
// names of their own.
class TestStudio : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Both calls come before the first window: the tests compare English texts, and setPath() has
    // no effect on QSettings objects that already exist. The settings go to the temporary
    // directory, away from those of the user running the tests.
    void initTestCase()
    {
        useEnglish();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("settings")));
    }
    void init()
    {
        m_window = std::make_unique<MainWindow>();
        // Messages land in m_messages, where testRefusals() reads them.
        m_window->setMessageSink([this](const QString &m) { m_messages << m; });
        m_window->resize(1200, 800);
        m_window->show();
        // The tests send keys and check the focus, which needs an active window.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // Cleared last, so that a test counts only the messages it causes itself.
        m_messages.clear();
    }
    void cleanup()
    {
        // Closing a modified document asks a modal question, as testAskBeforeClosing() shows; with
        // the flags cleared there is nothing left to ask about. The cast is not checked: every tab
        // has to hold a DocumentWidget.
        for (int i = 0; i < m_window->tabs()->count(); ++i)
            qobject_cast<DocumentWidget *>(m_window->tabs()->widget(i))->editor()->document()->setModified(false);
        m_window.reset();
    }

    void testTypingUpdatesCAndDiagnostics();
    void testClickAndFix();
    void testSaveThenOpenKeepsBytes_data();
    void testSaveThenOpenKeepsBytes();
    void testRefusals();
    void testAskBeforeClosing();
    void testRunWithInput();
    void testStop();
    void testVocabularyAndExamples();
    void testScreenshot();

private:
    // Types the text key by key into a new document, with Return between lines, so the editor's
    // own indentation takes part: spaces at the start of a line come on top of it. The pointer is
    // good only until cleanup() destroys the window.
    DocumentWidget *typed(const QString &text)
    {
        DocumentWidget *d = m_window->newDocument();
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(d->editor(), Qt::Key_Return);
            QTest::keyClicks(d->editor(), lines.at(i));
        }
        return d;
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_window;
    QStringList m_messages;
};

void TestStudio::testTypingUpdatesCAndDiagnostics()
{
    DocumentWidget *d = m_window->newDocument();
    QTest::keyClicks(d->editor(), QStringLiteral("GDebut"));
    QTest::keyClick(d->editor(), Qt::Key_Return);
    QTest::keyClicks(d->editor(), QStringLiteral("GAfficher(\"x\");"));
    QTest::keyClick(d->editor(), Qt::Key_Return);
    QTest::keyClicks(d->editor(), QStringLiteral("GFin"));
    // The analysis follows the typing with a delay; the C pane and the diagnostics are read only
    // once it has caught up.
    QTRY_VERIFY(d->analysisCurrent());
    // GAffiche is replaced even inside the longer GAfficher, and the r left over gives printfr.
    QVERIFY2(d->cPane()->toPlainText().contains(QLatin1String("printfr(\"x\");")), qPrintable(d->cPane()->toPlainText()));
    QVERIFY(d->cPane()->toPlainText().startsWith(QLatin1String("#include <stdio.h>")));
    QCOMPARE(d->diagnostics().size(), 1);
    QVERIFY(d->diagnosticsList()->item(0)->text().startsWith(QLatin1String("2:5: "))); // indented after GDebut
    QCOMPARE(d->editor()->marks().size(), 1);
    // Block 1 is the second line. Offset 7, after four spaces of indentation, falls on the second
    // f of GAfficher, inside the marked word.
    QVERIFY(d->editor()->messageAt(d->editor()->document()->findBlockByNumber(1).position() + 7).contains(QLatin1String("GAffiche")));
    QVERIFY(m_window->windowTitle().contains(QLatin1String("Untitled")));
    QVERIFY(m_window->isWindowModified());
}

void TestStudio::testClickAndFix()
{
    DocumentWidget *d = typed(QStringLiteral("GDebut GEntier x; x = 1; GAfiche(\"[%entier]\", x); GFin"));
    QTRY_VERIFY(d->analysisCurrent());
    const int row = rowWith(d->diagnosticsList(), QStringLiteral("[unknown-keyword]"));
    QVERIFY(row >= 0);
    QListWidget *list = d->diagnosticsList();
    // An item view takes its mouse events on the viewport, and visualItemRect() is in the
    // viewport's coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    QCOMPARE(d->editor()->textCursor().blockNumber(), 0);
    // "GDebut " is 7 characters, "GEntier x; " 11 and "x = 1; " 7, so GAfiche starts at offset 25.
    QCOMPARE(d->editor()->textCursor().positionInBlock(), 25); // column 26

    QVERIFY(d->applyFix(row));
    // The fix changed the text, so the list has to be brought up to date before it is searched
    // again.
    QTRY_VERIFY(d->analysisCurrent());
    QCOMPARE(rowWith(d->diagnosticsList(), QStringLiteral("[unknown-keyword]")), -1);
    QVERIFY(d->editor()->toPlainText().contains(QLatin1String("GAffiche(\"[%entier]\", x)")));
    QVERIFY(d->cPane()->toPlainText().contains(QLatin1String("printf(\"%d\", x)")));
    d->editor()->undo(); // a fix is one edit
    QVERIFY(d->editor()->toPlainText().contains(QLatin1String("GAfiche(")));
}

void TestStudio::testSaveThenOpenKeepsBytes_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("utf8-bom-crlf") << QStringLiteral("utf-8") << QByteArray("\xEF\xBB\xBFGDebut\r\n    GAffiche(\"\xC3\xA9t\xC3\xA9\");\r\nGFin\r\n");
    QTest::newRow("utf8-lf") << QStringLiteral("utf-8") << QByteArray("GDebut\n    GAffiche(\"ok\");\nGFin");
    QTest::newRow("windows-1252-crlf") << QStringLiteral("windows-1252") << QByteArray("GDebut\r\n    GAffiche(\"\xE9t\xE9 \x80\");\r\nGFin\r\n");
    // The length is given because the text contains NULs, at the first of which a plain C string
    // would end: 2 bytes of mark and 12 characters of 2 bytes make 26.
    QTest::newRow("utf16le-bom") << QStringLiteral("utf-16")
                                 << QByteArray("\xFF\xFEG\0E\0n\0t\0i\0e\0r\0 \0x\0;\0\r\0\n\0", 26);
}

void TestStudio::testSaveThenOpenKeepsBytes()
{
    QFETCH(QString, encoding);
    QFETCH(QByteArray, bytes);
    writeFile(path(QStringLiteral("in.qdk")), bytes);
    QVERIFY(m_window->openFile(path(QStringLiteral("in.qdk")), encoding));
    DocumentWidget *d = m_window->currentDocument();
    QVERIFY(m_window->saveAs(d, path(QStringLiteral("out.qdk"))));
    // The document has to remember its encoding, mark and line endings from the opening, since
    // saveAs() is told none of them.
    QCOMPARE(readAll(path(QStringLiteral("out.qdk"))), bytes);
    QVERIFY(!d->isModified());
    QVERIFY(m_window->windowTitle().startsWith(QLatin1String("out.qdk")));
    QVERIFY(m_window->recentFiles().contains(path(QStringLiteral("out.qdk"))));

    // Opened again, it reads the same; the export has its encoding too.
    cleanup();
    // The second window knows the file only from the disk. From here on d points into the
    // destroyed window and must not be used; the framework's own cleanup() ends this second
    // window.
    init();
    QVERIFY(m_window->openFile(path(QStringLiteral("out.qdk")), encoding));
    QVERIFY(m_window->exportC(m_window->currentDocument(), path(QStringLiteral("out.c"))));
    // UTF-16 output must start with the mark and then "int", from GEntier, in two-byte units: 8
    // bytes. UTF-8 with a mark must start with that mark. The other rows expect no particular
    // start, as an empty prefix matches any content.
    QVERIFY(readAll(path(QStringLiteral("out.c"))).startsWith(bytes.left(2) == "\xFF\xFE" ? QByteArray("\xFF\xFEi\0n\0t\0", 8) : bytes.left(3) == "\xEF\xBB\xBF" ? QByteArray("\xEF\xBB\xBF") : QByteArray()));
}

void TestStudio::testRefusals()
{
    DocumentWidget *d = typed(QStringLiteral("GEntier x;"));
    writeFile(path(QStringLiteral("bad.qdk")), "GDebut\n    GAffiche(\"\xFF\");\nGFin\n");
    QVERIFY(!m_window->openFile(path(QStringLiteral("bad.qdk")), QStringLiteral("utf-8")));
    QCOMPARE(m_messages.size(), 1);
    // Lines and columns count from 1: four spaces, GAffiche, the parenthesis and the quote fill 14
    // columns, so the bad byte is in column 15.
    QVERIFY2(m_messages.at(0).contains(QLatin1String("bad.qdk: not valid UTF-8 at line 2, column 15")), qPrintable(m_messages.at(0)));
    // The refused file leaves no empty tab behind, and the typed document stays current.
    QCOMPARE(m_window->tabs()->count(), 1);
    QCOMPARE(m_window->currentDocument(), d);
    QCOMPARE(d->editor()->toPlainText(), QStringLiteral("GEntier x;"));

    // A character that windows-1252 cannot hold is not silently lost.
    writeFile(path(QStringLiteral("latin.qdk")), "GEntier x;\n");
    QVERIFY(m_window->openFile(path(QStringLiteral("latin.qdk")), QStringLiteral("windows-1252")));
    m_window->currentDocument()->editor()->insertPlainText(QStringLiteral("// \u2713"));
    QVERIFY(!m_window->save(m_window->currentDocument()));
    QVERIFY(m_messages.last().contains(QLatin1String("windows-1252 cannot hold")));
    // The refused save must leave the file on disk as it was, neither emptied nor half written.
    QCOMPARE(readAll(path(QStringLiteral("latin.qdk"))), QByteArray("GEntier x;\n"));
}

void TestStudio::testAskBeforeClosing()
{
    typed(QStringLiteral("GEntier x;"));
    // The question is modal: answer it from the event loop it runs.
    bool asked = false;
    // The timer has to run before the close is requested, because that call returns only once the
    // question is answered. It ticks every 20 ms and does nothing until the box is up.
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            asked = box->text().contains(QLatin1String("not saved"));
            box->button(QMessageBox::Cancel)->click();
        }
    });
    answer.start(20);
    Q_EMIT m_window->tabs()->tabCloseRequested(0);
    answer.stop();
    QVERIFY(asked);
    QCOMPARE(m_window->tabs()->count(), 1); // still there: closing was cancelled
}

void TestStudio::testRunWithInput()
{
    QUENDORAK_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("cc")).isEmpty(), "no C compiler (cc)");
    QVERIFY(m_window->openFile(QStringLiteral(QUENDORAK_EXAMPLES_DIR "/entrees.txt")));
    // Made before F5, since a spy counts only the signals sent after its creation.
    QSignalSpy finished(m_window->runner(), &Runner::finished);
    QTest::keyClick(m_window.get(), Qt::Key_F5);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->runner()->programRunning(), 60000);
    TerminalView *console = m_window->console();
    QTRY_VERIFY(console->hasFocus());
    // Dropping empty parts removes the one after the last newline, which would otherwise wait for
    // one more question.
    const QStringList lines = QString::fromUtf8(readAll(QStringLiteral(QUENDORAK_EXAMPLES_DIR "/entrees.input"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Each answer once its question is shown, as a pupil types it (the
    // terminal echoes what is typed where the cursor is).
    for (int i = 0; i < lines.size(); ++i) {
        // Answer i waits for i + 1 question marks in the console: the first for one, the second
        // for two. An answer containing a question mark itself would upset this count, as it is
        // echoed.
        QTRY_VERIFY_WITH_TIMEOUT(console->plainText().count(QLatin1Char('?')) > i, 30000);
        QTest::keyClicks(console, lines.at(i));
        QTest::keyClick(console, Qt::Key_Return);
    }
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
    // What the program printed, with the input echoed by the terminal after each question.
    const QString shown = console->plainText();
    QVERIFY2(shown.contains(QLatin1String("Age ? -12")), qPrintable(shown));
    // The first two expected lines are skipped; each later one may appear anywhere in the console,
    // as the echoed answers come in between.
    for (const QString &line : QString::fromUtf8(readAll(QStringLiteral(QUENDORAK_EXAMPLES_DIR "/entrees.expected"))).split(QLatin1Char('\n')).mid(2))
        QVERIFY2(shown.contains(line), qPrintable(line + QStringLiteral(" / ") + shown));
    QVERIFY(shown.contains(QLatin1String("entrees.txt: the program ended with status 0")));
    QTRY_VERIFY(m_window->currentDocument()->editor()->hasFocus()); // the keyboard back to the editor
}

void TestStudio::testStop()
{
    QUENDORAK_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("cc")).isEmpty(), "no C compiler (cc)");
    // The loop never ends by itself, so only the stop can make the runner idle within the limit.
    typed(QStringLiteral("GDebut GTantQue (1) {} GFin"));
    m_window->run();
    QTRY_VERIFY_WITH_TIMEOUT(m_window->runner()->programRunning(), 60000);
    QTest::keyClick(m_window.get(), Qt::Key_F5, Qt::ShiftModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->runner()->busy(), 10000);
    QVERIFY(m_window->console()->plainText().contains(QLatin1String("Untitled: stopped")));

    // A build that fails shows the compiler's message at its pseudo-code line.
    DocumentWidget *d = typed(QStringLiteral("GDebut\n    y = 1;\nGFin"));
    // y is not declared, so the compiler refuses the program and it never runs: the wait is on
    // busy(), not on programRunning().
    m_window->run();
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->runner()->busy(), 60000);
    QVERIFY2(rowWith(d->diagnosticsList(), QStringLiteral("2:")) >= 0 && rowWith(d->diagnosticsList(), QStringLiteral("error")) >= 0,
             qPrintable(m_window->console()->plainText()));
}

void TestStudio::testVocabularyAndExamples()
{
    VocabularyDialog dialog;
    QCOMPARE(dialog.visibleRows(), 57);
    QTest::keyClicks(dialog.search(), QStringLiteral("fopen"));
    QCOMPARE(dialog.visibleRows(), 1);
    // The search hides rows and does not remove them: row 23 keeps its index in the full table
    // while only one row is visible.
    QCOMPARE(dialog.table()->item(23, 0)->text(), QStringLiteral("GOuvrirFichier"));
    QVERIFY(QFile::exists(QStringLiteral(":/examples/bonjour.txt")));
}

void TestStudio::testScreenshot()
{
    QVERIFY(m_window->openFile(QStringLiteral(QUENDORAK_EXAMPLES_DIR "/boucles.txt")));
    DocumentWidget *d = m_window->currentDocument();
    QTRY_VERIFY(d->analysisCurrent());
    // The letter typed here changes the document in memory only; cleanup() drops it and the
    // example file stays as it is.
    d->editor()->goTo(31, 9);
    QTest::keyClicks(d->editor(), QStringLiteral("r"));
    QTRY_VERIFY(d->analysisCurrent());
    const QImage image = m_window->grab().toImage();
    QVERIFY(!image.isNull() && image.width() >= 1000);
    // Without the variable the picture goes to the temporary directory and disappears with it. The
    // suffix of the path decides the image format.
    const QString where = QString::fromLocal8Bit(qgetenv("QUENDORAK_SCREENSHOT"));
    QVERIFY(image.save(where.isEmpty() ? path(QStringLiteral("studio.png")) : where));
}

QTEST_MAIN(TestStudio)
#include "tst_studio.moc"
