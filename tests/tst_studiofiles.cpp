// The studio's files kept byte for byte: opened and saved without an edit,
// or with an edit on one line only (the other lines keep their breaks);
// encodings found from the bytes, also from Open Recent; empty documents;
// what is not a regular file refused; files changed by another program.
#include "studiofixture.h"
#include "textfile.h"
#include "textmirror.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// Drives a real studio window with files written as raw bytes, and judges it by the bytes found on
// disk afterwards. Most tests write a file into the fixture's folder, open it, edit or not, save,
// and read it back. The shared fixture f holds the window, the messages and questions the studio
// raised, and the answer it gets to a question. Those lists are state between steps, so a test
// clears them before it counts again. The last test first checks TextMirror alone against a plain
// string, then goes through the editor.
class TestStudioFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this once, before the first init(), so the settings are switched before a
    // window exists to read them.
    void initTestCase() { f.useTemporarySettings(); }
    // Runs before each test function and before each data row, so testRefused can count one
    // message and one tab for every row.
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    void testKeptByteForByte_data();
    void testKeptByteForByte();
    void testOpenDialogAndRecent_data();
    void testOpenDialogAndRecent();
    void testEncodingFromTheStatusBar();
    void testEmptyDocument();
    void testRefused_data();
    void testRefused();
    void testChangedOnDisk();
    void testTextMirror();

private:
    StudioFixture f;
};

void TestStudioFiles::testKeptByteForByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding"); // as opened; empty to let the studio find it
    QTest::addColumn<QString>("found");    // as the status bar shows it
    QTest::addColumn<QByteArray>("edited"); // after "X" typed at the start of line 2

    // C2 A0 is U+00A0 in UTF-8. Qt's toPlainText() turns that character into an ordinary space, so
    // a save built on it would write 20 here.
    QTest::newRow("no-break-space-utf8") << QByteArray("GDebut\nGAffiche(\"Bonjour\xC2\xA0!\");\nGFin\n") << QString()
                                         << QStringLiteral("utf-8") << QByteArray("GDebut\nXGAffiche(\"Bonjour\xC2\xA0!\");\nGFin\n");
    // A0 with no lead byte before it is not valid UTF-8, so the file is taken as windows-1252. X
    // must land after the whole CR LF pair, not between its two bytes.
    QTest::newRow("no-break-space-1252") << QByteArray("GDebut\r\nGAffiche(\"Oui\xA0?\");\r\nGFin\r\n") << QString()
                                         << QStringLiteral("windows-1252") << QByteArray("GDebut\r\nXGAffiche(\"Oui\xA0?\");\r\nGFin\r\n");
    QTest::newRow("u2028-u2029") << QByteArray("a\xE2\x80\xA8" "b\nc\xE2\x80\xA9" "d\n") << QString() << QStringLiteral("utf-8")
                                 << QByteArray("a\xE2\x80\xA8" "b\nXc\xE2\x80\xA9" "d\n");
    QTest::newRow("mixed-crlf-lf-cr") << QByteArray("a\r\nb\nc\rd\r\n\r\ne") << QString() << QStringLiteral("utf-8")
                                      << QByteArray("a\r\nXb\nc\rd\r\n\r\ne");
    QTest::newRow("lone-cr") << QByteArray("a\rb\rc\r") << QString() << QStringLiteral("utf-8") << QByteArray("a\rXb\rc\r");
    QByteArray binary;
    // Every byte value once. ISO 8859-1 gives each of them a character, so nothing may be lost on
    // the way in or out.
    for (int i = 0; i < 256; ++i)
        binary += char(i);
    // The length is given because the literal holds a zero byte, where a plain C string would end.
    binary += QByteArray("\r\n\n\r\r\xA0\x85\x00", 8);
    QByteArray binaryEdited = binary;
    binaryEdited.insert(binary.indexOf('\n') + 1, 'X');
    // The encoding is named here, so this row does not depend on what would be found from the
    // bytes.
    QTest::newRow("binary-latin1") << binary << QStringLiteral("iso-8859-1") << QStringLiteral("iso-8859-1") << binaryEdited;
    // Two bytes of mark and six characters of two bytes make 14; X adds one character, so 16. The
    // lengths are needed because of the zero bytes.
    QTest::newRow("utf16le-bom") << QByteArray("\xFF\xFE" "a\0\xA0\0\r\0\n\0b\0\n\0", 14) << QString() << QStringLiteral("utf-16")
                                 << QByteArray("\xFF\xFE" "a\0\xA0\0\r\0\n\0X\0b\0\n\0", 16);
    // The mark does not show in the encoding's name but must be written back. The last line has no
    // break and gets none.
    QTest::newRow("utf8-bom") << QByteArray("\xEF\xBB\xBF" "GDebut\r\nGFin") << QString() << QStringLiteral("utf-8")
                              << QByteArray("\xEF\xBB\xBF" "GDebut\r\nXGFin");
}

void TestStudioFiles::testKeptByteForByte()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QFETCH(QString, found);
    QFETCH(QByteArray, edited);
    const QString file = f.path(QStringLiteral("kept.qdk"));
    QVERIFY(writeBytes(file, bytes));
    QVERIFY2(f.window->openFile(file, encoding), qPrintable(f.messages.join(QLatin1Char('\n'))));
    DocumentWidget *d = f.window->currentDocument();
    QCOMPARE(f.window->encodingButton()->text(), found);

    // Saving straight after opening must give back what was read, even where the breaks are mixed.
    QVERIFY(f.window->save(d)); // no edit
    QCOMPARE(readBytes(file), bytes);

    // Lines and columns count from 1, so this is the start of the second line, where the rows'
    // edited bytes have their X.
    d->editor()->goTo(2, 1);
    QTest::keyClicks(d->editor(), QStringLiteral("X"));
    QVERIFY(d->isModified());
    QVERIFY(f.window->save(d));
    QCOMPARE(readBytes(file), edited);
    QVERIFY(!d->isModified());

    // The edit undone: back to the first bytes, line breaks and all.
    d->editor()->undo();
    QVERIFY(f.window->save(d));
    QCOMPARE(readBytes(file), bytes);
    // Three saves over the same path, and none may be taken for a change made by another program.
    QVERIFY(f.questions.isEmpty());
}

void TestStudioFiles::testOpenDialogAndRecent_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("found");
    // The mark and twelve characters of two bytes: 26 bytes.
    QTest::newRow("utf16le-bom") << QByteArray("\xFF\xFEG\0E\0n\0t\0i\0e\0r\0 \0\xE9\0;\0\r\0\n\0", 26) << QStringLiteral("utf-16");
    // Both byte orders show as utf-16, so the name alone cannot say which to write. The comparison
    // after the save fails if the order of the opened file is lost.
    QTest::newRow("utf16be-bom") << QByteArray("\xFE\xFF\0G\0E\0n\0t\0i\0e\0r\0 \0\xE9\0;\0\n", 24) << QStringLiteral("utf-16");
    // E9 is an e with an acute accent, and 80 is the euro sign in windows-1252 but a control
    // character in ISO 8859-1.
    QTest::newRow("windows-1252") << QByteArray("GAffiche(\"\xE9t\xE9 \x80\xA0!\");\r\n") << QStringLiteral("windows-1252");
}

// File > Open through its dialog (Ctrl+O), then again from Open Recent.
void TestStudioFiles::testOpenDialogAndRecent()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, found);
    const QString file = f.path(QStringLiteral("opened-%1.qdk").arg(QString::fromLatin1(QTest::currentDataTag())));
    QVERIFY(writeBytes(file, bytes));
    QTimer pick;
    // The key click below returns only once the dialog is closed, so the dialog has to be answered
    // from inside its own event loop. A repeating timer does that: ticks before the dialog is
    // visible find nothing and do nothing.
    connect(&pick, &QTimer::timeout, this, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(top);
            if (dialog && dialog->isVisible()) {
                // The name typed, as the pupil does (a file just made may
                // not be in the dialog's list yet).
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                QVERIFY(name);
                name->setText(file);
                // accept() is protected in QFileDialog but public in QDialog. The call through the
                // base is virtual and still runs the file dialog's own version.
                static_cast<QDialog *>(dialog)->accept();
            }
        }
    });
    pick.start(20);
    QTest::keyClick(f.window.get(), Qt::Key_O, Qt::ControlModifier);
    pick.stop();
    QCOMPARE(f.window->tabs()->count(), 1);
    DocumentWidget *d = f.window->currentDocument();
    QVERIFY(d);
    QCOMPARE(d->path(), file);
    QCOMPARE(f.window->encodingButton()->text(), found);
    // Equal bytes after a save would not prove the text was read rightly, since a wrong one-byte
    // encoding can also give its bytes back. The accented letter shows it was.
    QVERIFY(d->text().contains(QStringLiteral("\u00e9")));
    QVERIFY(f.window->save(d));
    QCOMPARE(readBytes(file), bytes);

    // Closed and opened again from the menu, in the encoding it had.
    f.window->tabs()->tabCloseRequested(0);
    QCOMPARE(f.window->tabs()->count(), 0);
    // Another fallback is set so that finding the encoding afresh would go wrong: in cp850 the
    // byte E9 is a capital U with an acute accent. The windows-1252 row passes only if the recent
    // entry carries its own encoding.
    QSettings().setValue(QStringLiteral("files/fallbackEncoding"), QStringLiteral("cp850"));
    const QList<QAction *> recent = f.window->recentMenu()->actions();
    QVERIFY(!recent.isEmpty());
    // The newest file comes first, and its entry shows the encoding as well as the name.
    QVERIFY(recent.first()->text().contains(found));
    recent.first()->trigger();
    // Settings outlast the window, so the key is taken out again before later rows and tests open
    // their files.
    QSettings().remove(QStringLiteral("files/fallbackEncoding"));
    d = f.window->currentDocument();
    QVERIFY(d);
    QCOMPARE(d->encoding(), found);
    QVERIFY(d->text().contains(QStringLiteral("\u00e9")));
    // Typing Z and erasing it leaves the same text after two edits. The save must still give the
    // first bytes, the byte-order mark and CR LF included.
    d->editor()->goTo(1, 1);
    QTest::keyClicks(d->editor(), QStringLiteral("Z"));
    QTest::keyClick(d->editor(), Qt::Key_Backspace);
    QVERIFY(f.window->save(d));
    QCOMPARE(readBytes(file), bytes);
}

// The status bar's encoding menu: the bytes read again in another encoding,
// then the text converted to UTF-8 on the next save.
void TestStudioFiles::testEncodingFromTheStatusBar()
{
    const QString file = f.path(QStringLiteral("latin9.qdk"));
    // A4 alone is not valid UTF-8, so the file opens with the fallback. The same byte means
    // another character in ISO 8859-15, which makes the second reading visible in the text.
    QVERIFY(writeBytes(file, "GAffiche(\"\xA4\");\r\n"));
    QVERIFY(f.window->openFile(file));
    DocumentWidget *d = f.window->currentDocument();
    // text() gives breaks as LF whatever the file has; the CR LF comes back in the saved bytes
    // below.
    QCOMPARE(d->text(), QStringLiteral("GAffiche(\"\u00a4\");\n")); // windows-1252: a currency sign
    QMenu *menu = f.window->encodingButton()->menu();
    // The menu is not popped up in the test, so the signal is sent by hand, before each choice, as
    // opening the menu would do.
    Q_EMIT menu->aboutToShow();
    // The first submenu reads the file's bytes again in another encoding; the second keeps the
    // text and changes what is written.
    const auto submenu = [&](int index) { return menu->actions().at(index)->menu(); };
    const auto pick = [](QMenu *m, const QString &name) {
        for (QAction *a : m->actions())
            if (a->text() == name)
                return a;
        // The lambda's return type is deduced, so both returns must have the type QAction *; a
        // bare nullptr would not match.
        return static_cast<QAction *>(nullptr);
    };
    pick(submenu(0), QStringLiteral("iso-8859-15"))->trigger();
    QCOMPARE(d->text(), QStringLiteral("GAffiche(\"\u20ac\");\n")); // ISO 8859-15: the euro sign
    QCOMPARE(f.window->encodingButton()->text(), QStringLiteral("iso-8859-15"));
    // The text changed but the file's bytes still stand for it, so there is nothing to save.
    QVERIFY(!d->isModified());
    Q_EMIT menu->aboutToShow();
    pick(submenu(1), QStringLiteral("utf-8"))->trigger();
    QVERIFY(d->isModified()); // a conversion is a change to save
    QVERIFY(f.window->save(d));
    QCOMPARE(readBytes(file), QByteArray("GAffiche(\"\xE2\x82\xAC\");\r\n"));
    // The save also updates the recent entry; with the old name there, the next opening would read
    // UTF-8 bytes as ISO 8859-15.
    QCOMPARE(f.window->recentMenu()->actions().first()->text(), QStringLiteral("latin9.qdk (utf-8)"));

    // To UTF-16 with a byte-order mark, so that it is found again.
    Q_EMIT menu->aboutToShow();
    pick(submenu(1), QStringLiteral("utf-16"))->trigger();
    QVERIFY(f.window->save(d));
    QVERIFY(readBytes(file).startsWith(QByteArray("\xFF\xFEG\0", 4)));
    // The fallback passed here differs from the expected answer, so utf-16 can only come from the
    // bytes.
    QCOMPARE(detectEncoding(readBytes(file), QStringLiteral("windows-1252")), QStringLiteral("utf-16"));
}

void TestStudioFiles::testEmptyDocument()
{
    const QString file = f.path(QStringLiteral("emptied.qdk"));
    QVERIFY(writeBytes(file, "GDebut\nGFin\n"));
    QVERIFY(f.window->openFile(file));
    DocumentWidget *d = f.window->currentDocument();
    d->editor()->selectAll();
    QTest::keyClick(d->editor(), Qt::Key_Delete);
    QTest::keyClick(f.window.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(QLatin1Char('\n'))));
    // A null QByteArray equals an empty one, so this asks for zero bytes; the next line asks that
    // the file itself is still there.
    QCOMPARE(readBytes(file), QByteArray());
    QVERIFY(QFile::exists(file));
    QVERIFY(!d->isModified());

    // A new empty document saved as a new file.
    DocumentWidget *fresh = f.window->newDocument();
    QVERIFY(f.window->proposedName(fresh).endsWith(QLatin1String(".qdk")));
    const QString other = f.path(QStringLiteral("new-empty.qdk"));
    // The new document was never edited, and saveAs() must still create its file.
    QVERIFY(f.window->saveAs(fresh, other));
    QVERIFY(QFile::exists(other));
    QCOMPARE(readBytes(other), QByteArray());
}

void TestStudioFiles::testRefused_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("message");
    QTest::newRow("folder") << QStringLiteral("folder") << QString() << QStringLiteral("folder is a folder");
    // The test does not create this one.
    QTest::newRow("missing") << QStringLiteral("missing.qdk") << QString() << QStringLiteral("missing.qdk: No such file");
    // Four spaces, the eight letters of GAffiche, the parenthesis and the quote fill columns 1 to
    // 14, so the byte FF is at column 15.
    QTest::newRow("invalid-utf8") << QStringLiteral("bad.qdk") << QStringLiteral("utf-8")
                                  << QStringLiteral("bad.qdk: not valid UTF-8 at line 2, column 15; open it with File > Open with Encoding");
    // The file exists, so the complaint must be about the encoding's name.
    QTest::newRow("unknown-encoding") << QStringLiteral("bad.qdk") << QStringLiteral("no-such") << QStringLiteral("unknown encoding 'no-such'");
#ifdef Q_OS_UNIX
    // Reading /dev/zero never comes to an end, and opening a FIFO to read waits for a writer. Both
    // must be refused by their kind, before any reading.
    QTest::newRow("dev-zero") << QStringLiteral("/dev/zero") << QString() << QStringLiteral("zero is not a regular file");
    QTest::newRow("fifo") << QStringLiteral("fifo") << QString() << QStringLiteral("fifo is not a regular file");
#endif
}

void TestStudioFiles::testRefused()
{
    QFETCH(QString, target);
    QFETCH(QString, encoding);
    QFETCH(QString, message);
    QDir(f.dir.path()).mkpath(QStringLiteral("folder"));
    QVERIFY(writeBytes(f.path(QStringLiteral("bad.qdk")), "GDebut\n    GAffiche(\"\xFF\");\nGFin\n"));
#ifdef Q_OS_UNIX
    ::mkfifo(QFile::encodeName(f.path(QStringLiteral("fifo"))).constData(), 0600);
#endif
    // A document is open beforehand, so that a refused file can be seen to leave the tab, its text
    // and the current document alone.
    DocumentWidget *d = f.window->newDocument(QStringLiteral("GEntier x;"));
    // A target starting with a slash is used as it stands; the others lie in the fixture's folder.
    QVERIFY(!f.window->openFile(target.startsWith(QLatin1Char('/')) ? target : f.path(target), encoding));
    QCOMPARE(f.messages.size(), 1);
    QVERIFY2(f.messages.at(0).contains(message), qPrintable(f.messages.at(0)));
    // What the window shows must not name a command-line option.
    QVERIFY(!f.messages.at(0).contains(QLatin1String("--")));
    QCOMPARE(f.window->tabs()->count(), 1);
    QCOMPARE(f.window->currentDocument(), d);
    QCOMPARE(d->text(), QStringLiteral("GEntier x;"));

    // Nor is anything saved over a folder or a FIFO.
    if (target == QLatin1String("folder") || target == QLatin1String("fifo")) {
        QVERIFY(!f.window->saveAs(d, f.path(target)));
        // The refused opening has already left a message, so the one from saveAs() is the last.
        QVERIFY2(f.messages.last().contains(QLatin1String("not a file")), qPrintable(f.messages.last()));
    }
}

void TestStudioFiles::testChangedOnDisk()
{
    const QString file = f.path(QStringLiteral("shared.qdk"));
    QVERIFY(writeBytes(file, "GDebut\nGFin\n"));
    QVERIFY(f.window->openFile(file));
    DocumentWidget *d = f.window->currentDocument();

    // Unedited here, changed there: the studio offers to reload it.
    QVERIFY(writeBytes(file, "GDebut\n    GPause\nGFin\n"));
    // Word of the change arrives through the event loop, so the test waits for it.
    QTRY_COMPARE(f.questions.size(), 1);
    QVERIFY(f.questions.at(0).contains(QLatin1String("Reload")));
    // The answer has not been set yet in this test, so the fixture's first one must agree to the
    // reload.
    QTRY_VERIFY(d->text().contains(QLatin1String("GPause")));
    QVERIFY(!d->isModified());

    // Edited here and changed there: Save asks before replacing it.
    f.questions.clear();
    QTest::keyClicks(d->editor(), QStringLiteral("// mine"));
    // No event loop runs between this write and the save, so save() has to look at the disk itself
    // rather than wait for a notice.
    QVERIFY(writeBytes(file, "theirs\n"));
    f.answer = QMessageBox::No;
    // With No, save() reports failure, the other program's bytes stay, and the document still
    // counts as modified.
    QVERIFY(!f.window->save(d));
    QVERIFY(!f.questions.isEmpty());
    QVERIFY(f.questions.last().contains(QLatin1String("changed on disk")));
    QCOMPARE(readBytes(file), QByteArray("theirs\n"));
    QVERIFY(d->isModified());
    f.answer = QMessageBox::Yes;
    QVERIFY(f.window->save(d));
    QVERIFY(readBytes(file).startsWith("// mine"));

    // The studio's own save is no change from elsewhere: the next question
    // is for the next change made by another program, and the only one.
    f.questions.clear();
    // With No as the answer, the next save succeeds only if it asks nothing.
    f.answer = QMessageBox::No;
    QTest::keyClicks(d->editor(), QStringLiteral("!"));
    QVERIFY(f.window->save(d));
    QVERIFY(writeBytes(file, "again theirs\n"));
    QTRY_COMPARE(f.questions.size(), 1);
    QVERIFY(f.questions.at(0).contains(QLatin1String("Reload")));
}

// The pieces the analysis reads stay the editor's text through every kind
// of edit: typing, removing across pieces, pasting large texts, undoing.
void TestStudioFiles::testTextMirror()
{
    // The mirror and a plain QString get the same edits; the string is the model the pieces are
    // compared with.
    TextMirror mirror;
    QString expected;
    // A fixed seed, so a failing step comes back on the next run.
    QRandomGenerator random(21);
    // U+2029 and U+2028 are here because QTextDocument uses them as separators, and U+00A0 because
    // it is easily turned into a space.
    const QString alphabet = QStringLiteral("ab \u2029\u00a0\u2028{}");
    for (int step = 0; step < 3000; ++step) {
        // bounded() excludes its upper end, so the +1 lets a position fall at the very end, as in
        // appending.
        const qsizetype position = random.bounded(int(expected.size()) + 1);
        // Every 97th step may remove anything up to the whole rest, across many pieces. The others
        // remove at most two characters, fewer near the end.
        const qsizetype removed = step % 97 == 0 ? random.bounded(int(expected.size() - position) + 1)
                                                 : qMin<qsizetype>(random.bounded(3), expected.size() - position);
        QString inserted;
        // Every 50th step pastes 200000 characters; the others insert none to three, so some steps
        // change nothing.
        const int length = step % 50 == 0 ? 200000 : random.bounded(4);
        for (int i = 0; i < length; ++i)
            inserted += alphabet.at(random.bounded(int(alphabet.size())));
        expected.replace(position, removed, inserted);
        mirror.replace(position, removed, inserted);
        QCOMPARE(mirror.size(), expected.size());
        // Joining the pieces of a text this large is slow, so the whole is compared at every 100th
        // step and once after the loop, the size at each step.
        if (step % 100 == 0)
            QCOMPARE(mirror.pieces().join(QString()), expected);
    }
    QCOMPARE(mirror.pieces().join(QString()), expected);

    // Through the editor, with its own undo.
    DocumentWidget *d = f.window->newDocument(QStringLiteral("GDebut\n    GAffiche(\"a\u00a0b\");\nGFin\n"));
    QTextCursor cursor(d->editor()->document());
    // Positions 3 to 20 run from the b of GDebut over the line break to just before the quote, so
    // the replacement and its undo both cross lines.
    cursor.setPosition(3);
    cursor.setPosition(20, QTextCursor::KeepAnchor);
    cursor.insertText(QStringLiteral("x\ny"));
    d->editor()->undo();
    d->editor()->selectAll();
    QTest::keyClicks(d->editor(), QStringLiteral("GDebut"));
    // The analysis runs after the typing, so the C pane is read only once it belongs to the
    // present text.
    QTRY_VERIFY(d->analysisCurrent());
    QCOMPARE(d->cPane()->toPlainText().left(18), QStringLiteral("#include <stdio.h>"));
}

QTEST_MAIN(TestStudioFiles)
#include "tst_studiofiles.moc"
