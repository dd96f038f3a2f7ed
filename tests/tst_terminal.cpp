// The studio's console as a terminal, offscreen: libvterm's screen model fed
// with bytes (colours, cursor moves, a character split across reads, bounded
// scrollback), and programs run on its pseudo-terminal through the window
// (one key without Enter, isatty, Ctrl+C, Stop killing what the program
// forked, keys typed while the program ends, output without end).
#include "require.h"
#include "studiofixture.h"

#include <QClipboard>
#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>

namespace {

// Gone, or a zombie waiting for a parent that is no more.
bool processGone(qint64 pid)
{
    // A process with no entry under /proc has ended and been reaped.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The name in parentheses may itself hold spaces or ')', so the state letter is looked for
    // after the last ')': in "42 (a) b) Z 1" the two skipped characters are ")" and the space,
    // which leaves "Z". An empty read gives false, so callers that wait for the end have to poll.
    return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
}

} // namespace

// Tests the console at two levels. Some tests feed bytes or keys straight to the view and look at
// its screen model or at what it emits; the others compile and run a small program through
// startProgram() and talk to it with key events sent to the view. init() and cleanup() start and
// stop the studio around each test and each data row, so no state of the console is meant to pass
// from one to the next.
class TestTerminal : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the first init(), so every start of the studio comes after the settings
    // are redirected.
    void initTestCase() { f.useTemporarySettings(); }
    void init()
    {
        f.start();
        // Read again after each start(), so that no test holds the console of a window from an
        // earlier start.
        m_console = f.window->console();
    }
    void cleanup() { f.stop(); }

    void testScreenModel_data();
    void testScreenModel();
    void testScrollbackBounded();
    void testMouseCopy();
    void testKeysSent_data();
    void testKeysSent();
    void testOneKeyOnATerminal();
    void testEndOfInput();
    void testWindowSizeFollows();
    void testInterruptAndStop();
    void testExitWhileTyping();
    void testOutputWithoutEnd();

private:
    bool startProgram(const QString &pseudo);

    StudioFixture f;
    TerminalView *m_console = nullptr;
};

// Each element of "reads" goes to one feed() call, so a row decides where the stream is cut. Lines
// and columns count from 0, and "cursor" is QPoint(column, line).
void TestTerminal::testScreenModel_data()
{
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text"); // of that line
    QTest::addColumn<int>("colour");   // console number of that cell's text, -1: not checked
    QTest::addColumn<QPoint>("cursor");

    // Console colour numbers are not in ANSI order: ANSI 31 is red, console number 4, while ANSI
    // 34 is blue, console number 1. Text with no colour set is expected in number 7.
    QTest::newRow("red") << QList<QByteArray>{"\x1b[31mR\x1b[0mn"} << 0 << 0 << QStringLiteral("Rn") << 4 << QPoint(2, 0);
    QTest::newRow("yellow, bright") << QList<QByteArray>{"ab\x1b[93mY"} << 0 << 2 << QStringLiteral("abY") << 14 << QPoint(3, 0);
    QTest::newRow("blue") << QList<QByteArray>{"\x1b[34mB"} << 0 << 0 << QStringLiteral("B") << 1 << QPoint(1, 0);
    QTest::newRow("default") << QList<QByteArray>{"d"} << 0 << 0 << QStringLiteral("d") << 7 << QPoint(1, 0);
    QTest::newRow("cursor moved") << QList<QByteArray>{"\x1b[5;10HX"} << 4 << 9 << QStringLiteral("         X") << -1 << QPoint(10, 4);
    QTest::newRow("line breaks") << QList<QByteArray>{"un\r\ndeux\r\n"} << 1 << 0 << QStringLiteral("deux") << -1 << QPoint(0, 2);
    // Erasing the display leaves the cursor where it was, so the second sequence is what brings it
    // home.
    QTest::newRow("cleared") << QList<QByteArray>{"abc\r\ndef", "\x1b[2J\x1b[H"} << 0 << 0 << QString() << -1 << QPoint(0, 0);
    // Three reads end on the lead byte 0xC3 and the next one begins with its continuation byte, so
    // the decoder must keep its state between calls. The eleven characters take one cell each,
    // hence cursor column 11.
    QTest::newRow("utf-8 split across reads") << QList<QByteArray>{"caf\xc3", "\xa9 \xc3", "\xa0 c\xc3\xb4t\xc3", "\xa9"} << 0 << 3
                                              << QStringLiteral("café à côté") << -1 << QPoint(11, 0);
    // The emoji is two cells wide, so with "!" after it the cursor stands at column 3, not 2.
    QTest::newRow("4-byte character split") << QList<QByteArray>{"\xf0\x9f", "\x98", "\x80!"} << 0 << 0
                                            << QStringLiteral("\U0001F600!") << -1 << QPoint(3, 0);
}

void TestTerminal::testScreenModel()
{
    QFETCH(QList<QByteArray>, reads);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(int, colour);
    QFETCH(QPoint, cursor);
    // Expected lines and cursors are counted from the top left of an empty screen.
    m_console->clear();
    for (const QByteArray &bytes : reads)
        m_console->feed(bytes);
    const TerminalScreen &screen = m_console->screen();
    // lineText() counts from the oldest scrollback line and cursor() from the top of the screen.
    // The two agree here because no row prints enough to scroll.
    QCOMPARE(screen.lineText(line), text);
    if (colour >= 0)
        QCOMPARE(QColor(screen.cell(line, column).fg), QColor(TerminalScreen::consoleColour(colour)));
    QCOMPARE(screen.cursor(), cursor);
}

void TestTerminal::testScrollbackBounded()
{
    m_console->setScrollbackLimit(50);
    const int rows = m_console->screen().rows();
    QByteArray lines;
    for (int i = 0; i < 1000; ++i)
        lines += "ligne " + QByteArray::number(i) + "\r\n";
    // Each line ends with a line break, so the last screen row stays empty and the screen shows
    // rows - 1 lines. With 24 rows these are 977 to 999, and the 50 lines of scrollback before
    // them begin at 927 = 1000 - 50 - 24 + 1.
    m_console->feed(lines);
    QCOMPARE(m_console->screen().scrollbackLines(), 50);
    // The oldest kept line, and the last one printed on the screen.
    QCOMPARE(m_console->screen().lineText(0), QStringLiteral("ligne %1").arg(1000 - 50 - rows + 1));
    // The last line is the empty one the cursor waits on, so "ligne 999" is the one before it.
    QCOMPARE(m_console->screen().lineText(m_console->screen().lineCount() - 2), QStringLiteral("ligne 999"));
    // A lower limit has to drop lines already kept, without waiting for more output.
    m_console->setScrollbackLimit(10);
    QCOMPARE(m_console->screen().scrollbackLines(), 10);
}

void TestTerminal::testMouseCopy()
{
    m_console->clear();
    m_console->feed("bonjour le monde\r\nseconde ligne");
    const QFontMetrics metrics(m_console->font());
    // Rebuilds the view's cell size from its font, so that the test can aim at a character by
    // column and row.
    const QSize cell(metrics.horizontalAdvance(QLatin1Char('M')), metrics.height());
    // One pixel inside the left edge of the cell and halfway down it, so that rounding cannot land
    // on a neighbour.
    const auto at = [&](int column, int row) { return QPoint(column * cell.width() + 1, row * cell.height() + cell.height() / 2); };
    // Column 8 of the first row is the "l" after "bonjour ", and column 6 of the second is the
    // last "e" of "seconde". Both end cells belong to the selection, and the row boundary becomes
    // a newline.
    QTest::mousePress(m_console->viewport(), Qt::LeftButton, {}, at(8, 0));
    QTest::mouseMove(m_console->viewport(), at(6, 1));
    QTest::mouseRelease(m_console->viewport(), Qt::LeftButton, {}, at(6, 1));
    QCOMPARE(m_console->selectedText(), QStringLiteral("le monde\nseconde"));
    // Copy needs Shift here, because plain Ctrl+C is a byte for the program (see
    // testKeysSent_data).
    QTest::keyClick(m_console, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("le monde\nseconde"));
}

void TestTerminal::testKeysSent_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("letter") << int(Qt::Key_A) << 0 << QByteArray("a");
    // Enter sends a carriage return; turning it into a newline is left to the terminal's input
    // settings.
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << QByteArray("\r");
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << QByteArray("\x7f");
    // The cursor-key sequence of the normal mode; in application mode a terminal sends ESC O A
    // instead.
    QTest::newRow("up") << int(Qt::Key_Up) << 0 << QByteArray("\x1b[A");
    // Control keeps the low five bits of the letter: C is 0x43 and gives 0x03, D is 0x44 and gives
    // 0x04.
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << QByteArray("\x03");
    QTest::newRow("Ctrl+D") << int(Qt::Key_D) << int(Qt::ControlModifier) << QByteArray("\x04");
    // Qt normally takes Tab to move the focus, so this row checks that the view keeps it for the
    // program.
    QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << QByteArray("\t");
}

void TestTerminal::testKeysSent()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QByteArray, sent);
    QByteArray typed;
    // Collects what the view emits; no program is needed to see the bytes.
    connect(m_console, &TerminalView::typed, this, [&](const QByteArray &bytes) { typed += bytes; });
    m_console->setFocus();
    QTest::keyClick(m_console, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(typed.isEmpty()); // nothing runs: keys go nowhere
    // The first key left "typed" empty, so the comparison below sees the bytes of the second key
    // alone.
    m_console->setInputEnabled(true);
    QTest::keyClick(m_console, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(typed, sent);
    // A character composed by the input method (a dead key), as UTF-8.
    typed.clear();
    // Composed text arrives as an input method event and not as a key press, so it takes another
    // way into the view and is sent to it directly.
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("\u00EA"));
    QApplication::sendEvent(m_console, &composed);
    QCOMPARE(typed, QByteArray("\xc3\xaa"));
    // With input off again, no later key reaches the lambda, which refers to the local "typed".
    m_console->setInputEnabled(false);
}

// Opens the pseudo-code in a new document, runs it and waits up to 60 seconds, build included. The
// wait also stops when the runner is no longer busy, so a failed build returns at once, and the
// second test of programRunning() then gives false. A program that ended between two polls would
// look the same, which is why the programs in these tests wait for a key, sleep or loop.
bool TestTerminal::startProgram(const QString &pseudo)
{
    f.window->newDocument(pseudo);
    f.window->run();
    return QTest::qWaitFor([this] { return f.window->runner()->programRunning() || !f.window->runner()->busy(); }, 60000)
           && f.window->runner()->programRunning();
}

void TestTerminal::testOneKeyOnATerminal()
{
    QUENDORAK_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("cc")).isEmpty(), "no C compiler");
    QVERIFY2(startProgram(QStringLiteral("GDebut\n    GCaractere c;\n    GCouleurTexte([rouge]);\n    GDeplaceCurseur(10, 3);\n"
                                         "    GAffiche(\"X\");\n    GCouleurTexte([grisC]);\n    GAffiche(\"\\npret\");\n    c = getch();\n"
                                         "    GAffiche(\"\\ntouche %c terminal %d %d\\n\", c, isatty(0), isatty(1));\nGFin\n")),
             qPrintable(m_console->plainText()));
    QTRY_VERIFY(m_console->hasFocus());
    // "pret" is printed after the X, so once it shows, the coloured cell is there to be read.
    QTRY_VERIFY(m_console->plainText().contains(QLatin1String("pret")));
    // gotoxy(10, 3) in red: the third row of the screen, tenth column.
    const TerminalScreen &screen = m_console->screen();
    // cell() counts lines from the oldest scrollback line, so the scrollback is added to reach the
    // third screen row (index 2). Column 10 of gotoxy is index 9.
    const TerminalScreen::Cell x = screen.cell(screen.scrollbackLines() + 2, 9);
    QCOMPARE(TerminalScreen::characterText(x.ch), QStringLiteral("X"));
    QCOMPARE(QColor(x.fg), QColor(TerminalScreen::consoleColour(4)));
    // One key, no Enter: getch has it.
    QTest::keyClick(m_console, Qt::Key_K);
    // The two 1s are isatty() for standard input and standard output.
    QTRY_VERIFY2(m_console->plainText().contains(QLatin1String("touche k terminal 1 1")), qPrintable(m_console->plainText()));
    QTRY_VERIFY(m_console->plainText().contains(QLatin1String("Untitled: the program ended with status 0")));
    // The end of the program hands the keyboard back to the editor and closes the console's input.
    QTRY_VERIFY(f.window->currentDocument()->editor()->hasFocus());
    QVERIFY(!m_console->inputEnabled());
}

void TestTerminal::testEndOfInput()
{
    QUENDORAK_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("cc")).isEmpty(), "no C compiler");
    // Lines edited by the terminal (Backspace), then Ctrl+D ends the input.
    QVERIFY(startProgram(QStringLiteral("GDebut\n    GEntier n = 0;\n    GTantQue (getchar() != EOF)\n        n = n + 1;\n"
                                        "    GAffiche(\"lu [%entier]\\n\", n);\nGFin\n")));
    QTRY_VERIFY(m_console->hasFocus());
    // The terminal holds the line until Enter, so Backspace removes the x before the program can
    // read it. getchar() then gives a, b and the newline: 3.
    QTest::keyClicks(m_console, QStringLiteral("abx"));
    QTest::keyClick(m_console, Qt::Key_Backspace);
    QTest::keyClick(m_console, Qt::Key_Return);
    // Ctrl+D means end of input only at the start of a line; after unfinished text it would merely
    // hand that text over. That is why Enter comes first.
    QTest::keyClick(m_console, Qt::Key_D, Qt::ControlModifier);
    QTRY_VERIFY2(m_console->plainText().contains(QLatin1String("lu 3")), qPrintable(m_console->plainText()));
    // The erased x must be gone from the screen as well.
    QVERIFY(m_console->plainText().contains(QLatin1String("ab\n")));
}

void TestTerminal::testWindowSizeFollows()
{
    QUENDORAK_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("cc")).isEmpty(), "no C compiler");
    // The program asks the terminal for its size twice, and GPause holds it in between so that the
    // window can be resized.
    QVERIFY(startProgram(QStringLiteral("#include <sys/ioctl.h>\nGDebut\n    struct winsize w;\n"
                                        "    ioctl(0, TIOCGWINSZ, &w);\n    GAffiche(\"avant %d %d\\n\", w.ws_row, w.ws_col);\n    GPause\n"
                                        "    ioctl(0, TIOCGWINSZ, &w);\n    GAffiche(\"apres %d %d\\n\", w.ws_row, w.ws_col);\nGFin\n")));
    const TerminalScreen &screen = m_console->screen();
    QTRY_VERIFY(m_console->plainText().contains(QStringLiteral("avant %1 %2").arg(screen.rows()).arg(screen.columns())));
    // Copied, because "screen" is a reference and follows the resize.
    const int columns = screen.columns();
    f.window->resize(f.window->width() + 300, f.window->height());
    // The key that releases the program is sent only once the new width has reached the screen
    // model; sooner, the program could still read the old size.
    QTRY_VERIFY(screen.columns() > columns);
    QTest::keyClick(m_console, Qt::Key_Space);
    QTRY_VERIFY2(m_console->plainText().contains(QStringLiteral("apres %1 %2").arg(screen.rows()).arg(screen.columns())),
                 qPrintable(m_console->plainText()));
}

void TestTerminal::testInterruptAndStop()
{
    QUENDORAK_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("cc")).isEmpty(), "no C compiler");
    // Ctrl+C is the terminal's interrupt, not the window's Copy.
    QVERIFY(startProgram(QStringLiteral("GDebut GTantQue (1) {} GFin")));
    QTRY_VERIFY(m_console->hasFocus());
    // The loop never reads its input, so it is the terminal that must turn the byte 0x03 into
    // signal 2 (SIGINT).
    QTest::keyClick(m_console, Qt::Key_C, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!f.window->runner()->busy(), 10000);
    QVERIFY2(m_console->plainText().contains(QLatin1String("signal 2 (interrupted)")), qPrintable(m_console->plainText()));

    // Stop (Shift+F5, which the terminal lets through) ends what the program forked too.
    QVERIFY(startProgram(QStringLiteral("GDebut\n    GEntier p = fork();\n    [si] (p == 0) { GTantQue (1) {} }\n"
                                        "    GAffiche(\"enfant [%entier] fin\\n\", p);\n    GTantQue (1) {}\nGFin\n")));
    // The closing "fin" makes sure the whole number has been printed before it is taken as a pid.
    const QRegularExpression child(QStringLiteral("enfant (\\d+) fin"));
    QTRY_VERIFY(child.match(m_console->plainText()).hasMatch());
    const qint64 pid = child.match(m_console->plainText()).captured(1).toLongLong();
    // The child must be alive before Stop, otherwise finding it gone afterwards would prove
    // nothing.
    QVERIFY(pid > 0 && !processGone(pid));
    QTest::keyClick(m_console, Qt::Key_F5, Qt::ShiftModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!f.window->runner()->busy(), 10000);
    QVERIFY(m_console->plainText().contains(QLatin1String("Untitled: stopped")));
    // Polled, since the child may take a moment to go after the runner is idle.
    QTRY_VERIFY(processGone(pid));
}

void TestTerminal::testExitWhileTyping()
{
    QUENDORAK_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("cc")).isEmpty(), "no C compiler");
    QVERIFY(startProgram(QStringLiteral("GDebut\n    GAttend(300);\n    GAffiche(\"fini\\n\");\nGFin\n")));
    QSignalSpy finished(f.window->runner(), &Runner::finished);
    QTimer typing;
    int typed = 0;
    // Types a line every 5 ms while the event loop runs, so that some keys fall around the very
    // moment the program ends.
    connect(&typing, &QTimer::timeout, this, [&] {
        QTest::keyClicks(m_console, QStringLiteral("abc"));
        QTest::keyClick(m_console, Qt::Key_Return);
        ++typed;
    });
    typing.start(5);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    // Remembers the count at the end; more than five further rounds must follow, to show that late
    // keys do no harm.
    const int atEnd = typed;
    QTRY_VERIFY(typed > atEnd + 5); // keys still come after the end
    typing.stop();
    QVERIFY2(m_console->plainText().contains(QLatin1String("fini")), qPrintable(m_console->plainText()));
    QVERIFY(m_console->plainText().contains(QLatin1String("Untitled: the program ended with status 0")));
    QVERIFY(!m_console->inputEnabled());
}

void TestTerminal::testOutputWithoutEnd()
{
    QUENDORAK_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("cc")).isEmpty(), "no C compiler");
    m_console->setScrollbackLimit(200);
    QVERIFY(startProgram(QStringLiteral("GDebut\n    GEntier i = 0;\n    GTantQue (1) {\n        GAffiche(\"ligne [%entier]\\n\", i);\n"
                                        "        i = i + 1;\n    }\nGFin\n")));
    // Far more lines than are kept, and the scrollback never over its bound.
    const QRegularExpression number(QStringLiteral("ligne (\\d+)"));
    const TerminalScreen &screen = m_console->screen();
    int most = 0;
    // Each poll records the largest scrollback seen, then searches the screen from the bottom up
    // for the newest number. A number cut off in mid-output is only a shorter prefix, so it can
    // delay success but not fake it.
    const bool many = QTest::qWaitFor([&] {
        most = qMax(most, screen.scrollbackLines());
        for (int line = screen.lineCount() - 1; line >= screen.scrollbackLines(); --line)
            if (const QRegularExpressionMatch m = number.match(screen.lineText(line)); m.hasMatch())
                return m.captured(1).toInt() > 20000;
        return false;
    }, 20000);
    QVERIFY(many);
    // Exactly 200 shows both that the bound was reached and that no poll saw it exceeded.
    QCOMPARE(most, 200);
    QCOMPARE(m_console->screen().scrollbackLines(), 200);
    // The program never ends by itself, so it is stopped and waited for before cleanup().
    f.window->stop();
    QTRY_VERIFY_WITH_TIMEOUT(!f.window->runner()->busy(), 10000);
}

QTEST_MAIN(TestTerminal)
#include "tst_terminal.moc"
