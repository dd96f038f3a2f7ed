// The one line index: where lines start for every kind of break, the line
// of each offset, the offset of a line and column (moved into the text when
// out of range), the forward walk that the diagnostics and the warnings
// use, and the length of each break.
#include <lineindex.h>

#include <QList>
#include <QTest>

using namespace quendorak::text;

class TestLineIndex : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testIndex_data();
    void testIndex();
};

void TestLineIndex::testIndex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qsizetype>>("starts");
    QTest::addColumn<QList<qsizetype>>("ends"); // each line's end, before its break

    using L = QList<qsizetype>;
    QTest::newRow("empty") << QString() << L{0} << L{0};
    QTest::newRow("no-break") << QStringLiteral("abc") << L{0} << L{3};
    QTest::newRow("lf") << QStringLiteral("ab\ncd\n") << L{0, 3, 6} << L{2, 5, 6};
    QTest::newRow("crlf") << QStringLiteral("ab\r\ncd\r\n") << L{0, 4, 8} << L{2, 6, 8};
    QTest::newRow("cr") << QStringLiteral("ab\rcd\r") << L{0, 3, 6} << L{2, 5, 6};
    QTest::newRow("no-final-break") << QStringLiteral("a\r\nb\nc") << L{0, 3, 5} << L{1, 4, 6};
    QTest::newRow("lone-cr-at-end") << QStringLiteral("a\nb\r") << L{0, 2, 4} << L{1, 3, 4};
    // An LF then a CR are two breaks; a CR then a CRLF, two.
    QTest::newRow("lf-then-cr") << QStringLiteral("a\n\rb") << L{0, 2, 3} << L{1, 2, 4};
    QTest::newRow("cr-then-crlf") << QStringLiteral("a\r\r\nb") << L{0, 2, 4} << L{1, 2, 5};
    QTest::newRow("only-breaks") << QStringLiteral("\r\n\n\r") << L{0, 2, 3, 4} << L{0, 2, 3, 4};
}

void TestLineIndex::testIndex()
{
    QFETCH(QString, text);
    QFETCH(QList<qsizetype>, starts);
    QFETCH(QList<qsizetype>, ends);

    const std::vector<qsizetype> found = lineStarts(text);
    QCOMPARE(QList<qsizetype>(found.begin(), found.end()), starts);
    const qsizetype lines = starts.size();

    for (qsizetype line = 0; line < lines; ++line) {
        QCOMPARE(lineEnd(text, starts[line]), ends[line]);
        // A column past the end stops before the break; a negative one at the start.
        QCOMPARE(offsetOf(text, found, line, 0), starts[line]);
        QCOMPARE(offsetOf(text, found, line, 1), std::min(starts[line] + 1, ends[line]));
        QCOMPARE(offsetOf(text, found, line, 1000), ends[line]);
        QCOMPARE(offsetOf(text, found, line, -1), starts[line]);
    }
    QCOMPARE(offsetOf(text, found, -1, 5), qsizetype(0));
    QCOMPARE(offsetOf(text, found, lines, 0), text.size());

    // Every offset, and one past the end, in its line; the walk agrees.
    LineWalker walker(text);
    for (qsizetype offset = 0; offset <= text.size() + 1; ++offset) {
        qsizetype line = 0;
        while (line + 1 < lines && starts[line + 1] <= offset)
            ++line;
        QCOMPARE(lineOf(found, offset), line);
        walker.toOffset(offset);
        QCOMPARE(walker.line(), line);
        QCOMPARE(walker.lineStart(), starts[line]);
    }
    for (qsizetype line = 0; line <= lines; ++line) {
        LineWalker byLine(text);
        byLine.toLine(line);
        QCOMPARE(byLine.line(), std::min(line, lines - 1));
        QCOMPARE(byLine.lineStart(), starts[std::min(line, lines - 1)]);
    }

    // Each break is as long as the way from its line's end to the next start.
    for (qsizetype line = 0; line + 1 < lines; ++line)
        QCOMPARE(breakLength(text, ends[line]), starts[line + 1] - ends[line]);
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!ends.contains(i))
            QCOMPARE(breakLength(text, i) == 0 || (i > 0 && breakLength(text, i - 1) == 2), true);
}

QTEST_APPLESS_MAIN(TestLineIndex)
#include "tst_lineindex.moc"
