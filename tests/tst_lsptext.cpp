// The language server's text handling, without a process: the changes of
// one notification applied in one pass give what applying them one by one
// gives, and long strings decoded from a message body read as the JSON
// parser reads them.
#include "documents.h"
#include "message.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>

#include <functional>

namespace {

// Makes the next change from the document as the changes before it left it.
using Generator = std::function<lsp::Change(const lsp::Document &, int index, QRandomGenerator &)>;

lsp::Change insertAt(qsizetype line, qsizetype character, const QString &text)
{
    return {std::make_pair(lsp::Position {line, character}, lsp::Position {line, character}), text};
}

} // namespace

Q_DECLARE_METATYPE(Generator)

class TestLspText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testManyChanges_data();
    void testManyChanges();
    void testLongStrings_data();
    void testLongStrings();
    void testLongStringNotUtf8();
};

void TestLspText::testManyChanges_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<Generator>("next");

    const QString lines = QStringLiteral("    GAffiche(\"[%entier]\", i);\n").repeated(300);
    // A multi-cursor edit: the same text at the start of every line, from
    // the last line to the first, or from the first to the last.
    QTest::newRow("last-line-first") << lines << 300 << Generator([](const lsp::Document &, int i, QRandomGenerator &) {
        return insertAt(299 - i, 0, QStringLiteral("// "));
    });
    QTest::newRow("first-line-first-with-line-breaks") << lines << 300 << Generator([](const lsp::Document &, int i, QRandomGenerator &) {
        return insertAt(2 * i, 4, QStringLiteral("x;\n    "));
    });
    // Anywhere, with every kind of line break, a CR meeting an LF, ranges
    // past the ends of lines and of the text, and whole texts.
    const QString breaks = QStringLiteral("a\rb\r\nc\nd\r\r\n\n");
    QTest::newRow("anywhere") << breaks.repeated(20) << 2000 << Generator([](const lsp::Document &d, int, QRandomGenerator &random) {
        static const QStringList texts {QString(), QStringLiteral("x"), QStringLiteral("\r"), QStringLiteral("\n"), QStringLiteral("\r\n"),
                                        QStringLiteral("é\rz"), QStringLiteral("GFin\n\r"), QStringLiteral("[si]")};
        const auto position = [&] {
            return lsp::Position {qsizetype(random.bounded(int(d.lineCount()) + 1)), qsizetype(random.bounded(8))};
        };
        if (random.bounded(500) == 0)
            return lsp::Change {std::nullopt, QStringLiteral("new\r\ntext\r")};
        return lsp::Change {std::make_pair(position(), position()), texts.at(random.bounded(int(texts.size())))};
    });
}

void TestLspText::testManyChanges()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(Generator, next);

    lsp::Document oneByOne(text, 1), together(text, 1);
    std::vector<lsp::Change> changes;
    QRandomGenerator random(19);
    for (int i = 0; i < count; ++i) {
        changes.push_back(next(oneByOne, i, random));
        oneByOne.apply({changes.back()}, 2);
    }
    together.apply(changes, 2);

    QCOMPARE(together.text(), oneByOne.text());
    QCOMPARE(together.lineCount(), oneByOne.lineCount());
    for (qsizetype line = -1; line <= oneByOne.lineCount(); ++line)
        for (const qsizetype character : {qsizetype(0), qsizetype(3), qsizetype(1000)})
            QCOMPARE(together.offsetOf({line, character}), oneByOne.offsetOf({line, character}));
    for (qsizetype offset = 0; offset <= oneByOne.text().size(); ++offset) {
        const lsp::Position a = together.positionOf(offset), b = oneByOne.positionOf(offset);
        QCOMPARE(a.line, b.line);
        QCOMPARE(a.character, b.character);
    }
}

void TestLspText::testLongStrings_data()
{
    QTest::addColumn<QByteArray>("piece"); // as written in JSON, repeated past the length of a long string

    QTest::newRow("plain") << QByteArray("    GAffiche(x);");
    QTest::newRow("escapes") << QByteArray(R"(\"\\\/\b\f\n\r\t)");
    QTest::newRow("unicode-escapes") << QByteArray(R"(\u00e9\u0000\ud83d\ude00\uFFFF)");
    QTest::newRow("lone-surrogate-escapes") << QByteArray(R"(\udc00x\ud800)");
    QTest::newRow("utf-8") << QByteArray("\xc3\xa9l\xc3\xa8ve \xe2\x82\xac \xf0\x9f\x98\x80");
}

void TestLspText::testLongStrings()
{
    QFETCH(QByteArray, piece);

    const QByteArray text = piece.repeated(int(lsp::longString / piece.size()) + 2);
    const QByteArray body = R"({"a":[1,{"text":")" + text + R"("}],"short":"\u00e9","tail":")" + text + R"("})";
    const QJsonObject expected = QJsonDocument::fromJson(body).object();
    QVERIFY(!expected.isEmpty());

    const lsp::Incoming m = lsp::parseMessage(body);
    QCOMPARE(m.error.error, QJsonParseError::NoError);
    QCOMPARE(m.longStrings.size(), std::size_t(2)); // taken out of the tree
    QVERIFY(!m.repaired);
    const QJsonObject o = m.json.object();
    QCOMPARE(m.string(o.value(QLatin1String("a")).toArray().at(1).toObject().value(QLatin1String("text"))),
             expected.value(QLatin1String("a")).toArray().at(1).toObject().value(QLatin1String("text")).toString());
    QCOMPARE(m.string(o.value(QLatin1String("tail"))), expected.value(QLatin1String("tail")).toString());
    QCOMPARE(m.string(o.value(QLatin1String("short"))), QStringLiteral("é"));
}

void TestLspText::testLongStringNotUtf8()
{
    // Bytes that are not UTF-8, in a long string and in a short one: read
    // as U+FFFD, the rest as it is.
    for (const qsizetype length : {qsizetype(10), lsp::longString + 10}) {
        const QByteArray text = QByteArray("x").repeated(int(length)) + "\xff\xc3(\xed\xa0\x80y";
        const lsp::Incoming m = lsp::parseMessage(R"({"text":")" + text + R"("})");
        QCOMPARE(m.error.error, QJsonParseError::NoError);
        QVERIFY(m.repaired);
        const QString read = m.string(m.json.object().value(QLatin1String("text")));
        QVERIFY(read.startsWith(QString(length, QLatin1Char('x')) + QChar(0xFFFD)));
        QVERIFY(read.endsWith(QLatin1String("y")));
        QVERIFY(read.contains(QLatin1Char('(')));
        QVERIFY(!read.contains(QChar(0xD800)));
    }
}

QTEST_GUILESS_MAIN(TestLspText)
#include "tst_lsptext.moc"
