// The page's hover and completion over quendorak serve's WebSocket: the
// server answers from the language features on the pupil's text as its last
// edit left it, counting offsets in UTF-16 code units as the page's editor
// does; a position outside the text gets an error and the connection goes on.
#include "serveclient.h"

#include "vocabularytext.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

using namespace quendorak;

const QString classCode = QStringLiteral("CLASSE-ASSIST");
// The spellings come from the vocabulary's own rules, so the tests build their texts and offsets
// from whatever a keyword is currently spelled as.
const QString print = vocabulary::pattern(ruleWith<Role::Print>());
const QString condition = vocabulary::pattern(ruleWith<Role::If>());
const QString opening = vocabulary::pattern(ruleWith<Role::FrameOpening>());

// An answer without "items", such as an error or the empty object left by a timeout, gives an
// empty list.
QStringList labels(const QJsonObject &completion)
{
    QStringList out;
    for (const QJsonValue &item : completion.value(QLatin1String("items")).toArray())
        out.append(item.toObject().value(QLatin1String("label")).toString());
    return out;
}

} // namespace

// One server and one joined client serve all the tests. Each test replaces the pupil's text
// through ask(text, question); ask(question) alone is about the text that the last edit left, so
// the order of the calls within a test matters.
class TestServeAssist : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order: the client first, then the server, and last the
    // folder it was started on.
    QTemporaryDir data;
    ServerProcess server;
    std::unique_ptr<Client> pupil;
    // Raised before use, so the first id is 1: a message without an id reads as 0 and can't be
    // taken for an answer.
    int lastId = 0;

    // The answer to a question about `text` (sent as an edit first).
    QJsonObject ask(const QString &text, const QJsonObject &question)
    {
        // The edit is not waited for: a WebSocket keeps the order of its messages, so the question
        // arrives after it.
        pupil->send({{QStringLiteral("type"), QStringLiteral("edit")}, {QStringLiteral("text"), text}});
        return ask(question);
    }
    // The question is taken by value, so the id goes into a copy. The answer is recognised by that
    // id alone, whatever its type, which also lets an error count as the answer.
    QJsonObject ask(QJsonObject question)
    {
        const int id = ++lastId;
        question.insert(QStringLiteral("id"), id);
        pupil->send(question);
        QJsonObject found;
        // Waiting runs the event loop, which lets messages come in. Each pass scans the whole list
        // again; answers to earlier questions stay in it but carry other ids.
        const bool came = QTest::qWaitFor([&] {
            for (const QJsonObject &m : std::as_const(pupil->messages))
                if (m.value(QLatin1String("id")).toInt() == id) {
                    found = m;
                    return true;
                }
            // A closed connection ends the wait at once instead of using up the ten seconds.
            return pupil->closed;
        }, 10000);
        Q_UNUSED(came) // found stays empty
        return found;
    }
    static QJsonObject hoverAt(qsizetype offset)
    {
        return {{QStringLiteral("type"), QStringLiteral("hover")}, {QStringLiteral("offset"), double(offset)}};
    }
    // `typed` tells a completion set off by typing from one the pupil asked for;
    // typedInAStringOffersNothing() shows the two differ at the same offset.
    static QJsonObject completeAt(qsizetype offset, bool typed)
    {
        return {{QStringLiteral("type"), QStringLiteral("complete")}, {QStringLiteral("offset"), double(offset)},
                {QStringLiteral("typed"), typed}};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(data.isValid());
        QVERIFY2(server.start(data.path(), {QStringLiteral("--code"), classCode}), server.log().constData());
        // The client needs the server's port, so it is created only after the start has succeeded.
        pupil = std::make_unique<Client>(server.port);
        QVERIFY(pupil->join(QStringLiteral("Inès"), classCode));
        pupil->open();
        QVERIFY(!pupil->waitFor(QStringLiteral("hello")).isEmpty());
    }

    void hoverOnAKeyword()
    {
        // Characters outside the Basic Multilingual Plane count twice, as in the page.
        const QString before = QStringLiteral("// é😀\n") + opening + QStringLiteral("\n    ");
        const QString text = before + print + QStringLiteral("(\"x\");\n");
        // The cursor is inside the keyword, yet the range must cover all of it. The first line,
        // "// é😀" and its newline, is 7 UTF-16 units but 6 characters and 10 UTF-8 bytes, so
        // counting in either of those would shift "from" and "to".
        const QJsonObject h = ask(text, hoverAt(before.size() + 2));
        QCOMPARE(h.value(QLatin1String("type")).toString(), QStringLiteral("hover"));
        QCOMPARE(h.value(QLatin1String("from")).toInt(), int(before.size()));
        QCOMPARE(h.value(QLatin1String("to")).toInt(), int(before.size() + print.size()));
        const QString markdown = h.value(QLatin1String("markdown")).toString();
        QVERIFY2(markdown.contains(print) && markdown.contains(vocabulary::replacement(ruleWith<Role::Print>())), qPrintable(markdown));

        // No edit is sent, so offset 1 is between the slashes of the comment. A valid position
        // with nothing to explain still gets a hover, just without markdown.
        const QJsonObject nothing = ask(hoverAt(1));
        QCOMPARE(nothing.value(QLatin1String("type")).toString(), QStringLiteral("hover"));
        QVERIFY(!nothing.contains(QLatin1String("markdown")));
    }

    void completeAfterTheKeywordMarker()
    {
        const QString before = opening + QStringLiteral("\n    ");
        const QString text = before + QLatin1Char(keywordMarker);
        const QJsonObject c = ask(text, completeAt(text.size(), true));
        QCOMPARE(c.value(QLatin1String("type")).toString(), QStringLiteral("completion"));
        // The range takes in the marker already typed, so that accepting an item replaces it
        // rather than doubling it.
        QCOMPARE(c.value(QLatin1String("from")).toInt(), int(before.size()));
        QCOMPARE(c.value(QLatin1String("to")).toInt(), int(text.size()));
        QVERIFY(labels(c).contains(print));
        QVERIFY(!labels(c).contains(condition));
        const QJsonObject item = c.value(QLatin1String("items")).toArray().first().toObject();
        for (const char *key : {"label", "text", "detail", "info"})
            QVERIFY2(!item.value(QLatin1String(key)).toString().isEmpty(), key);
    }

    void completeAMarkerBeforeItsBracket()
    {
        // "[s|]": the edit starts after "[" and takes in the "]" after the cursor.
        const QString before = opening + QStringLiteral("\n    [");
        // mid(1, 1) is the character after the keyword's opening bracket, the "s" of "[s]".
        const QString text = before + condition.mid(1, 1) + QStringLiteral("] (1) {}\n");
        const QJsonObject c = ask(text, completeAt(before.size() + 1, true));
        // With n for before.size(), "[" is at n - 1, the letter at n and "]" at n + 1. The cursor
        // is at n + 1 and the edit covers n to n + 2.
        QCOMPARE(c.value(QLatin1String("from")).toInt(), int(before.size()));
        QCOMPARE(c.value(QLatin1String("to")).toInt(), int(before.size() + 2));
        QVERIFY(labels(c).contains(condition));
        QVERIFY(!labels(c).contains(print));
    }

    void typedInAStringOffersNothing()
    {
        // The string is left open, so the marker at the end of the text is inside it.
        const QString text = print + QStringLiteral("(\"") + QLatin1Char(keywordMarker);
        QVERIFY(labels(ask(text, completeAt(text.size(), true))).isEmpty());
        QVERIFY(labels(ask(completeAt(text.size(), false))).contains(print)); // asked for
    }

    void badPositionsGetAnError_data()
    {
        QTest::addColumn<QJsonValue>("offset");
        // Stands for a question with no "offset" key at all; the test leaves the key out for this
        // row.
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("a string") << QJsonValue(QStringLiteral("3"));
        QTest::newRow("negative") << QJsonValue(-1);
        // QJsonValue::toInt() gives its default for a number that is not whole, so a plain
        // conversion would turn this into position 0.
        QTest::newRow("a fraction") << QJsonValue(1.5);
        // "abc" has the positions 0 to 3, the last one being after the "c", so 4 is the first one
        // outside.
        QTest::newRow("past the end") << QJsonValue(4);
        QTest::newRow("huge") << QJsonValue(1e300);
        QTest::newRow("an object") << QJsonValue(QJsonObject{{QStringLiteral("line"), 1}});
    }
    void badPositionsGetAnError()
    {
        QFETCH(QJsonValue, offset);
        const QString text = QStringLiteral("abc");
        for (const QString &type : {QStringLiteral("hover"), QStringLiteral("complete")}) {
            QJsonObject question{{QStringLiteral("type"), type}};
            if (!offset.isUndefined())
                question.insert(QStringLiteral("offset"), offset);
            const QJsonObject answer = ask(text, question);
            // ask() finds its answer by id, so the error has to carry the id of the question it
            // refuses.
            QCOMPARE(answer.value(QLatin1String("type")).toString(), QStringLiteral("error"));
            QVERIFY(!answer.value(QLatin1String("message")).toString().isEmpty());
        }
        // The connection goes on: the end of the text is a position.
        QCOMPARE(ask(hoverAt(text.size())).value(QLatin1String("type")).toString(), QStringLiteral("hover"));
        QVERIFY(!pupil->closed);
    }
};

QTEST_GUILESS_MAIN(TestServeAssist)
#include "tst_serveassist.moc"
