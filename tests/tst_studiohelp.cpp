// The studio's hover help and completion give what the language server
// gives for the same text: the same texts, the same items, the same edit.
#include "server.h"
#include "studiofixture.h"

#include <QAbstractItemModel>
#include <QCompleter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// One request to a server of the process's own, and its result.
QJsonValue ask(const QString &text, const QString &method, int line, int character)
{
    // Filled by the first callback during the last send() and returned right after it, so the
    // server has to answer before receive() returns.
    QJsonValue result;
    // Only the reply numbered 2 is kept: initialize has number 1, and notifications such as
    // diagnostics have none.
    lsp::Server server([&](const QJsonObject &m) { if (m.contains(QLatin1String("id")) && m.value(QLatin1String("id")).toInt() == 2) result = m.value(QLatin1String("result")); },
                       [](const QString &) {});
    const auto send = [&](const QJsonObject &m) { server.receive(QJsonDocument(m).toJson(QJsonDocument::Compact)); };
    const QString uri = QStringLiteral("file:///p.qdk");
    // The protocol wants initialize first, and the text must be opened before a question about it;
    // the order of the three messages matters.
    send({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("id"), 1}, {QStringLiteral("method"), QStringLiteral("initialize")},
          {QStringLiteral("params"), QJsonObject()}});
    // A notification: it has no id, and no reply is expected.
    send({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("method"), QStringLiteral("textDocument/didOpen")},
          {QStringLiteral("params"), QJsonObject{{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), uri}, {QStringLiteral("version"), 1},
                                                                                            {QStringLiteral("languageId"), QStringLiteral("quendorak")},
                                                                                            {QStringLiteral("text"), text}}}}}});
    // Lines and characters count from 0 in the protocol.
    send({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("id"), 2}, {QStringLiteral("method"), method},
          {QStringLiteral("params"), QJsonObject{{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), uri}}},
                                                 {QStringLiteral("position"), QJsonObject{{QStringLiteral("line"), line}, {QStringLiteral("character"), character}}}}}});
    return result;
}

} // namespace

// Puts the same one-line text into a studio document and into a fresh language server, asks both
// at the same place, and compares what they say. The server's answer comes from ask(), the
// studio's from its editor, so neither side's wording is written out in the rows.
class TestStudioHelp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { f.useTemporarySettings(); }
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    void hover_data();
    void hover();
    void completion_data();
    void completion();

private:
    StudioFixture f;
};

void TestStudioHelp::hover_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("column");
    // Column 6 is inside GAffiche, which covers columns 4 to 11.
    QTest::newRow("keyword") << "    GAffiche(\"x\");" << 6;
    // Column 9 is the e of [et], whose bracket opens at 8; a marker in the middle of a line must
    // be found, not the [si] before it.
    QTest::newRow("marker") << "[si] (a [et] b)" << 9;
    // Column 4 is the x, a plain C name, for the case where neither side has help.
    QTest::newRow("nothing") << "int x = 0;" << 4;
}

void TestStudioHelp::hover()
{
    QFETCH(QString, text);
    QFETCH(int, column);
    DocumentWidget *d = f.window->newDocument(text);
    // With a single line, the column is also the position in the whole text, so one number serves
    // the editor and the server.
    const QString shown = d->editor()->helpAt(column);
    // Missing members turn into empty objects and an empty string, so a null result reads as no
    // help.
    const QString served = ask(text, QStringLiteral("textDocument/hover"), 0, column).toObject()
                               .value(QLatin1String("contents")).toObject().value(QLatin1String("value")).toString();
    // Both must have help or both must have none; without this line the early return would hide
    // help shown by the studio alone.
    QCOMPARE(shown.isEmpty(), served.isEmpty());
    if (served.isEmpty())
        return;
    // The same words; the server's are in Markdown.
    QVERIFY2(served.contains(shown.section(QLatin1Char('\n'), 1)), qPrintable(served));
    QVERIFY(shown.contains(QStringLiteral("becomes")));
}

void TestStudioHelp::completion_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("after G") << "    GAf";
    QTest::newRow("after [") << "[s";
    // The string is still open and the typed part is "[%e", not the G at the start of the line.
    QTest::newRow("after [%") << "GAffiche(\"[%e";
    // There is no G and no bracket here, so the search below gives -1 and mid(-1) the whole word:
    // only labels starting with "total" would count.
    QTest::newRow("a word of the user's") << "total";
}

void TestStudioHelp::completion()
{
    QFETCH(QString, text);
    DocumentWidget *d = f.window->newDocument(text);
    // The server is asked at the end of the text, so the cursor must stand there too.
    d->editor()->moveCursor(QTextCursor::End);
    d->editor()->complete(false);
    QStringList shown;
    // A popup that is not visible adds nothing to the list, whatever its completer still holds; no
    // completer at all counts as an empty list too.
    if (QCompleter *c = d->editor()->completer())
        for (int i = 0; c->popup()->isVisible() && i < c->completionCount(); ++i) {
            // QCompleter gives its matches one at a time through the current row, so the loop
            // moves the row to read each.
            c->setCurrentRow(i);
            shown << c->currentCompletion();
        }
    QStringList served;
    for (const QJsonValue &item : ask(text, QStringLiteral("textDocument/completion"), 0, int(text.size())).toObject()
                                      .value(QLatin1String("items")).toArray()) {
        const QString label = item.toObject().value(QLatin1String("label")).toString();
        // The server lists the whole vocabulary of that kind; the studio's
        // popup only what the typed part starts.
        const QString typed = text.mid(text.lastIndexOf(QRegularExpression(QStringLiteral("[G\\[]"))));
        if (label.startsWith(typed))
            served << label;
    }
    // The order counts as well as the labels.
    QCOMPARE(shown, served);
    if (!served.isEmpty()) {
        // Accepted: the same edit as the server's.
        QCompleter *c = d->editor()->completer();
        c->setCurrentRow(0);
        // Sent by hand, as a choice in the popup would send it; the index is that of row 0, the
        // first label served.
        Q_EMIT c->activated(c->currentIndex());
        QVERIFY2(d->text().endsWith(served.first()), qPrintable(d->text()));
    }
}

QTEST_MAIN(TestStudioHelp)
#include "tst_studiohelp.moc"
