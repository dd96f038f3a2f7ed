// quendorak-lsp through a real pipe, as an editor drives it: the lifecycle,
// diagnostics that follow the edits, hover, completion, quick fixes, the
// C preview, semantic tokens, and bad input that it answers and survives.
#include "language.h"
#include "lspclient.h"

#include <QTest>

#include <algorithm>

namespace {

const QString uri = QStringLiteral("file:///tmp/prog.txt");

QJsonObject at(int line, int character)
{
    return {{QStringLiteral("line"), line}, {QStringLiteral("character"), character}};
}

QJsonObject range(int line, int from, int to)
{
    return {{QStringLiteral("start"), at(line, from)}, {QStringLiteral("end"), at(line, to)}};
}

QJsonObject documentAt(int line, int character)
{
    return {{QStringLiteral("textDocument"), QJsonObject {{QStringLiteral("uri"), uri}}}, {QStringLiteral("position"), at(line, character)}};
}

QJsonArray diagnosticsOf(const QJsonObject &params)
{
    return params.value(QLatin1String("diagnostics")).toArray();
}

int errorCode(const QJsonObject &response)
{
    return response.value(QLatin1String("error")).toObject().value(QLatin1String("code")).toInt();
}

const QString misspelt = QStringLiteral("GDebut\n    GAfficher(\"bonjour\");\nGFin\n");

} // namespace

class TestLsp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { useEnglish(); }
    void testLifecycle();
    void testEditing();
    void testHover();
    void testCompletion_data();
    void testCompletion();
    void testQuickFix();
    void testConvertAndTokens();
    void testBadInput_data();
    void testBadInput();
    void testLargeDocument();
};

void TestLsp::testLifecycle()
{
    LspClient client;
    QCOMPARE(errorCode(client.request(QStringLiteral("textDocument/hover"), documentAt(0, 0))), -32002);
    const QJsonObject init = client.request(QStringLiteral("initialize"), QJsonObject {{QStringLiteral("capabilities"), QJsonObject()}});
    const QJsonObject capabilities = init.value(QLatin1String("result")).toObject().value(QLatin1String("capabilities")).toObject();
    QCOMPARE(capabilities.value(QLatin1String("positionEncoding")).toString(), QStringLiteral("utf-16"));
    QCOMPARE(capabilities.value(QLatin1String("textDocumentSync")).toObject().value(QLatin1String("change")).toInt(), 2);
    QVERIFY(capabilities.value(QLatin1String("hoverProvider")).toBool());
    QVERIFY(capabilities.contains(QLatin1String("semanticTokensProvider")));
    QCOMPARE(errorCode(client.request(QStringLiteral("initialize"), QJsonObject())), -32600);
    client.notify(QStringLiteral("initialized"), QJsonObject());

    const QJsonObject shutdown = client.request(QStringLiteral("shutdown"), QJsonValue());
    QVERIFY(shutdown.contains(QLatin1String("result")) && shutdown.value(QLatin1String("result")).isNull());
    QCOMPARE(errorCode(client.request(QStringLiteral("textDocument/hover"), documentAt(0, 0))), -32600);
    client.notify(QStringLiteral("exit"), QJsonObject());
    QVERIFY(client.process().waitForFinished(10000));
    QCOMPARE(client.process().exitCode(), 0);
}

void TestLsp::testEditing()
{
    LspClient client;
    client.initialize();
    client.open(uri, misspelt);
    QJsonObject published = client.diagnosticsFor(uri);
    QCOMPARE(diagnosticsOf(published).size(), 1);
    const QJsonObject d = diagnosticsOf(published).at(0).toObject();
    QCOMPARE(d.value(QLatin1String("code")).toString(), QStringLiteral("keyword-suffix"));
    QCOMPARE(d.value(QLatin1String("range")).toObject(), range(1, 4, 13));
    QCOMPARE(d.value(QLatin1String("severity")).toInt(), 2);

    // An incremental change that removes the "r" of "GAfficher".
    client.notify(QStringLiteral("textDocument/didChange"),
                  {{QStringLiteral("textDocument"), QJsonObject {{QStringLiteral("uri"), uri}, {QStringLiteral("version"), 2}}},
                   {QStringLiteral("contentChanges"), QJsonArray {QJsonObject {{QStringLiteral("range"), range(1, 12, 13)}, {QStringLiteral("text"), QString()}}}}});
    published = client.diagnosticsFor(uri);
    QCOMPARE(published.value(QLatin1String("version")).toInt(), 2);
    QCOMPARE(diagnosticsOf(published).size(), 0);

    // Two changes in one notification, applied in order.
    client.notify(QStringLiteral("textDocument/didChange"),
                  {{QStringLiteral("textDocument"), QJsonObject {{QStringLiteral("uri"), uri}, {QStringLiteral("version"), 3}}},
                   {QStringLiteral("contentChanges"),
                    QJsonArray {QJsonObject {{QStringLiteral("range"), range(1, 4, 4)}, {QStringLiteral("text"), QStringLiteral("// GFin\n    ")}},
                                QJsonObject {{QStringLiteral("range"), range(0, 0, 0)}, {QStringLiteral("text"), QStringLiteral("\n")}}}}});
    published = client.diagnosticsFor(uri);
    QCOMPARE(diagnosticsOf(published).size(), 1);
    QCOMPARE(diagnosticsOf(published).at(0).toObject().value(QLatin1String("range")).toObject(), range(2, 7, 11));

    client.notify(QStringLiteral("textDocument/didClose"), {{QStringLiteral("textDocument"), QJsonObject {{QStringLiteral("uri"), uri}}}});
    QCOMPARE(diagnosticsOf(client.diagnosticsFor(uri)).size(), 0);
    QCOMPARE(errorCode(client.request(QStringLiteral("textDocument/hover"), documentAt(0, 0))), -32602);
}

void TestLsp::testHover()
{
    LspClient client;
    client.initialize();
    client.open(uri, QStringLiteral("GDebut\n    GAffiche(\"[%entier]\", 1);\nGFin\n"));
    QJsonObject hover = client.request(QStringLiteral("textDocument/hover"), documentAt(1, 7)).value(QLatin1String("result")).toObject();
    QVERIFY(hover.value(QLatin1String("contents")).toObject().value(QLatin1String("value")).toString().contains(QLatin1String("`printf`")));
    QCOMPARE(hover.value(QLatin1String("range")).toObject(), range(1, 4, 12));
    hover = client.request(QStringLiteral("textDocument/hover"), documentAt(1, 16)).value(QLatin1String("result")).toObject();
    QVERIFY(hover.value(QLatin1String("contents")).toObject().value(QLatin1String("value")).toString().contains(QLatin1String("`%d`")));
    QVERIFY(client.request(QStringLiteral("textDocument/hover"), documentAt(1, 2)).value(QLatin1String("result")).isNull());

}

// Where each completion is asked for: the line (the cursor at "|"), how it
// was asked, and the items wanted: how many, and one of them with the
// line it leaves when applied.
void TestLsp::testCompletion_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("triggerKind"); // 0: no context; 1: invoked; 2: by a trigger character
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("applied");

    QTest::newRow("keyword") << "    GAff|" << 1 << 28 << "GAffiche" << "    GAffiche";
    QTest::newRow("keyword-nothing-typed") << "    G|" << 2 << 28 << "GFin" << "    GFin";
    QTest::newRow("keyword-in-a-word") << "x = yGEnt|;" << 0 << 28 << "GEntier" << "x = yGEntier;";
    QTest::newRow("marker") << "    [s|" << 0 << 29 << "[si]" << "    [si]";
    QTest::newRow("marker-nothing-typed") << "    [|" << 2 << 29 << "[sinon]" << "    [sinon]";
    QTest::newRow("marker-closed-already") << "    [s|] (x)" << 2 << 29 << "[si]" << "    [si] (x)";
    QTest::newRow("format-marker") << "GAffiche(\"[%ent|\", n);" << 1 << 6 << "[%entier]" << "GAffiche(\"[%entier]\", n);";
    QTest::newRow("format-marker-closed") << "GAffiche(\"[%|]\", n);" << 2 << 6 << "[%double]" << "GAffiche(\"[%double]\", n);";
    QTest::newRow("trigger-in-a-string") << "GAffiche(\"G|\");" << 2 << 0 << "" << "";
    QTest::newRow("trigger-in-a-comment") << "/* la G| */" << 2 << 0 << "" << "";
    QTest::newRow("trigger-in-a-line-comment") << "// G|" << 2 << 0 << "" << "";
    QTest::newRow("invoked-in-a-string") << "GAffiche(\"GRev|\");" << 1 << 28 << "GRevenirLigne" << "GAffiche(\"GRevenirLigne\");";
    QTest::newRow("marker-in-a-string") << "GAffiche(\"[|\");" << 2 << 29 << "[%caractere]" << "GAffiche(\"[%caractere]\");";
    QTest::newRow("no-trigger-before") << "    x|" << 1 << 0 << "" << "";
}

void TestLsp::testCompletion()
{
    QFETCH(QString, line);
    QFETCH(int, triggerKind);
    QFETCH(int, count);
    QFETCH(QString, label);
    QFETCH(QString, applied);

    const int cursor = int(line.indexOf(QLatin1Char('|')));
    const QString text = QString(line).remove(cursor, 1);
    LspClient client;
    client.initialize();
    client.open(uri, QStringLiteral("GDebut\n") + text + QStringLiteral("\nGFin\n"));
    QJsonObject params = documentAt(1, cursor);
    if (triggerKind != 0)
        params.insert(QStringLiteral("context"), QJsonObject {{QStringLiteral("triggerKind"), triggerKind}});
    const QJsonArray items = client.request(QStringLiteral("textDocument/completion"), params)
                                 .value(QLatin1String("result")).toObject().value(QLatin1String("items")).toArray();
    QCOMPARE(items.size(), count);
    if (label.isEmpty())
        return;
    const auto found = std::find_if(items.begin(), items.end(), [&](const QJsonValue &item) { return item.toObject().value(QLatin1String("label")).toString() == label; });
    QVERIFY(found != items.end());
    const QJsonObject item = found->toObject();
    const QJsonObject edit = item.value(QLatin1String("textEdit")).toObject();
    const QJsonObject range = edit.value(QLatin1String("range")).toObject();
    const int from = range.value(QLatin1String("start")).toObject().value(QLatin1String("character")).toInt();
    const int to = range.value(QLatin1String("end")).toObject().value(QLatin1String("character")).toInt();
    QCOMPARE(range.value(QLatin1String("start")).toObject().value(QLatin1String("line")).toInt(), 1);
    QVERIFY(from <= cursor && cursor <= to);
    const QString newText = edit.value(QLatin1String("newText")).toString();
    QCOMPARE(QString(text).replace(from, to - from, newText), applied);
    // Clients match the letters typed in the edit's range against the
    // filter text (the label when there is none); a filter text is never
    // the label again.
    const QString filter = item.value(QLatin1String("filterText")).toString(label);
    QVERIFY(!item.contains(QLatin1String("filterText")) || filter != label);
    QVERIFY2(filter.startsWith(text.mid(from, cursor - from)), qPrintable(filter));
}

void TestLsp::testQuickFix()
{
    LspClient client;
    client.initialize();
    client.open(uri, misspelt);
    client.diagnosticsFor(uri);
    const QJsonArray actions = client.request(QStringLiteral("textDocument/codeAction"),
                                              QJsonObject {{QStringLiteral("textDocument"), QJsonObject {{QStringLiteral("uri"), uri}}},
                                                           {QStringLiteral("range"), range(1, 6, 6)},
                                                           {QStringLiteral("context"), QJsonObject {{QStringLiteral("diagnostics"), QJsonArray()}}}})
                                   .value(QLatin1String("result")).toArray();
    QCOMPARE(actions.size(), 1);
    const QJsonObject action = actions.at(0).toObject();
    QCOMPARE(action.value(QLatin1String("kind")).toString(), QStringLiteral("quickfix"));
    const QJsonArray edits = action.value(QLatin1String("edit")).toObject().value(QLatin1String("changes")).toObject().value(uri).toArray();
    QCOMPARE(edits.size(), 1);

    // The editor applies the edit and reports it back: the diagnostic is gone.
    const QJsonObject edit = edits.at(0).toObject();
    client.notify(QStringLiteral("textDocument/didChange"),
                  {{QStringLiteral("textDocument"), QJsonObject {{QStringLiteral("uri"), uri}, {QStringLiteral("version"), 2}}},
                   {QStringLiteral("contentChanges"), QJsonArray {edit.value(QLatin1String("range")).toObject().isEmpty()
                                                                      ? QJsonObject()
                                                                      : QJsonObject {{QStringLiteral("range"), edit.value(QLatin1String("range"))},
                                                                                     {QStringLiteral("text"), edit.value(QLatin1String("newText"))}}}}});
    QCOMPARE(diagnosticsOf(client.diagnosticsFor(uri)).size(), 0);
    const QString c = client.request(QStringLiteral("quendorak/convert"), QJsonObject {{QStringLiteral("textDocument"), QJsonObject {{QStringLiteral("uri"), uri}}}})
                          .value(QLatin1String("result")).toObject().value(QLatin1String("text")).toString();
    QVERIFY2(c.contains(QLatin1String("    printf(\"bonjour\");")), qPrintable(c));
}

void TestLsp::testConvertAndTokens()
{
    LspClient client;
    client.initialize();
    client.open(uri, QStringLiteral("[si] (x) GAffiche(\"[%entier]\", x);\n"));
    const QJsonObject result = client.request(QStringLiteral("quendorak/convert"), QJsonObject {{QStringLiteral("textDocument"), QJsonObject {{QStringLiteral("uri"), uri}}}})
                                   .value(QLatin1String("result")).toObject();
    QCOMPARE(result.value(QLatin1String("text")).toString(), QStringLiteral("if (x) printf(\"%d\", x);\n"));
    const QJsonArray data = client.request(QStringLiteral("textDocument/semanticTokens/full"), QJsonObject {{QStringLiteral("textDocument"), QJsonObject {{QStringLiteral("uri"), uri}}}})
                                .value(QLatin1String("result")).toObject().value(QLatin1String("data")).toArray();
    // [si] at 0 (a marker), GAffiche at 9 (a keyword), [%entier] at 19.
    const QJsonArray expected {0, 0, 4, 1, 0, 0, 9, 8, 0, 0, 0, 10, 9, 1, 0};
    QCOMPARE(data, expected);
}

QByteArray framed(const QByteArray &body)
{
    return "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

void TestLsp::testBadInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("errorCode"); // 0: no answer expected

    const QByteArray hover = R"({"jsonrpc":"2.0","id":99,"method":"textDocument/hover","params":{}})";
    QTest::newRow("malformed-json") << framed("{\"id\": 1,") << -32700;
    QTest::newRow("not-an-object") << framed("[1,2,3]") << -32600;
    QTest::newRow("bytes-not-utf8") << framed(QByteArray("\xff\xfe\x00\x01", 4)) << -32700;
    QTest::newRow("no-content-length") << QByteArray("Content-Type: x\r\n\r\n") << 0;
    QTest::newRow("content-length-not-a-number") << QByteArray("Content-Length: many\r\n\r\n") << 0;
    QTest::newRow("content-length-negative") << QByteArray("Content-Length: -5\r\n\r\n") << 0;
    QTest::newRow("content-length-too-small") << QByteArray("Content-Length: 10\r\n\r\n") + hover << -32700;
    QTest::newRow("content-length-too-large") << QByteArray("Content-Length: 900\r\n\r\n") + hover << -32602;
    QTest::newRow("unknown-method") << framed(R"({"jsonrpc":"2.0","id":5,"method":"no/such/thing"})") << -32601;
    QTest::newRow("unknown-notification") << framed(R"({"jsonrpc":"2.0","method":"no/such/thing"})") << 0;
    QTest::newRow("request-without-method") << framed(R"({"jsonrpc":"2.0","id":8})") << -32600;
    QTest::newRow("id-of-wrong-type") << framed(R"({"jsonrpc":"2.0","id":[1],"method":"shutdown"})") << -32600;
    QTest::newRow("params-not-an-object") << framed(R"({"jsonrpc":"2.0","id":6,"method":"textDocument/hover","params":[1, 2]})") << -32602;
    QTest::newRow("position-not-numbers")
        << framed(R"({"jsonrpc":"2.0","id":7,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///tmp/prog.txt"},"position":{"line":"a"}}})")
        << -32602;
    QTest::newRow("document-not-open")
        << framed(R"({"jsonrpc":"2.0","id":9,"method":"quendorak/convert","params":{"textDocument":{"uri":"file:///nowhere"}}})") << -32602;
    QTest::newRow("change-out-of-range")
        << framed(R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///tmp/prog.txt","version":2},)"
                  R"("contentChanges":[{"range":{"start":{"line":90,"character":0},"end":{"line":99,"character":5}},"text":"// fin\n"}]}})")
        << 0;
}

void TestLsp::testBadInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, errorCode);

    LspClient client;
    client.initialize();
    client.open(uri, misspelt);
    client.diagnosticsFor(uri);
    client.sendRaw(bytes);
    // Whatever came before, the next request gets its answer, after the
    // error the bad input was given, if any.
    const QJsonObject next {{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("id"), 1000},
                            {QStringLiteral("method"), QStringLiteral("textDocument/hover")}, {QStringLiteral("params"), documentAt(1, 6)}};
    client.send(next);
    if (errorCode != 0) {
        const QJsonObject error = client.waitFor([](const QJsonObject &m) { return m.contains(QLatin1String("error")); });
        QCOMPARE(::errorCode(error), errorCode);
    }
    const QJsonObject hover = client.waitFor([](const QJsonObject &m) { return m.value(QLatin1String("id")).toInt() == 1000; });
    QVERIFY2(hover.value(QLatin1String("result")).toObject().contains(QLatin1String("contents")), QJsonDocument(hover).toJson().constData());
    // Positions out of range are moved into the text.
    const QJsonObject far = client.request(QStringLiteral("textDocument/hover"), documentAt(1000, 1000));
    QVERIFY(far.contains(QLatin1String("result")));
    QCOMPARE(client.process().state(), QProcess::Running);
}

void TestLsp::testLargeDocument()
{
    LspClient client;
    client.initialize();
    QString text = QStringLiteral("GDebut\n");
    const QString line = QStringLiteral("    GAffiche(\"[%entier]\", i); GAfiche(\"x\");\n");
    while (text.size() < 50 * 1024 * 1024)
        text += line;
    text += QStringLiteral("GFin\n");
    client.open(uri, text);
    const QJsonObject published = client.diagnosticsFor(uri);
    QCOMPARE(diagnosticsOf(published).size(), 1000); // the first thousand
    const QJsonObject hover = client.request(QStringLiteral("textDocument/hover"), documentAt(1, 6));
    QVERIFY(hover.value(QLatin1String("result")).toObject().contains(QLatin1String("contents")));
}

QTEST_GUILESS_MAIN(TestLsp)
#include "tst_lsp.moc"
