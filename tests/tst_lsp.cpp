// quendorak-lsp through a real pipe, as an editor drives it: the lifecycle,
// diagnostics that follow the edits, hover, completion, quick fixes, the
// C preview and semantic tokens (tst_lspprotocol: bad input, cancellation,
// the command line).
#include "language.h"
#include "lspclient.h"

#include <QTest>

#include <algorithm>

using namespace lsptest;

// Drives the language server with JSON-RPC messages and compares its replies with the exact JSON
// values expected. Each test creates its own LspClient, so no server state passes from one test to
// another; all but the lifecycle test, which does the handshake by hand, call initialize() and
// then open a document under the same uri. Edits go out as didChange notifications with a rising
// version, and the diagnostics published after them are read before the next step. Lines and
// columns count from 0 and the end of a range is exclusive, so range(1, 4, 13) covers columns 4 to
// 12 of the second line.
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
};

void TestLsp::testLifecycle()
{
    LspClient client;
    // Before initialize, a request must be refused with -32002, the protocol's code for a server
    // not yet initialized.
    QCOMPARE(errorCode(client.request(QStringLiteral("textDocument/hover"), documentAt(0, 0))), -32002);
    const QJsonObject init = client.request(QStringLiteral("initialize"), QJsonObject {{QStringLiteral("capabilities"), QJsonObject()}});
    const QJsonObject capabilities = init.value(QLatin1String("result")).toObject().value(QLatin1String("capabilities")).toObject();
    // The client states no encodings in its capabilities, so the answer has to be UTF-16, the
    // protocol's default; columns then count UTF-16 units.
    QCOMPARE(capabilities.value(QLatin1String("positionEncoding")).toString(), QStringLiteral("utf-16"));
    // 2 stands for incremental synchronization: a change may carry a range and its new text
    // instead of the whole document, which the editing tests rely on.
    QCOMPARE(capabilities.value(QLatin1String("textDocumentSync")).toObject().value(QLatin1String("change")).toInt(), 2);
    QVERIFY(capabilities.value(QLatin1String("hoverProvider")).toBool());
    const QJsonObject tokens = capabilities.value(QLatin1String("semanticTokensProvider")).toObject();
    QVERIFY(tokens.value(QLatin1String("range")).toBool());
    QVERIFY(tokens.value(QLatin1String("full")).toObject().value(QLatin1String("delta")).toBool());
    // A second initialize is an invalid request, -32600, and must not end the session: the steps
    // below go on with the same server.
    QCOMPARE(errorCode(client.request(QStringLiteral("initialize"), QJsonObject())), -32600);
    client.notify(QStringLiteral("initialized"), QJsonObject());

    const QJsonObject shutdown = client.request(QStringLiteral("shutdown"), QJsonValue());
    // The protocol wants a result that is present and null here, so both its presence and its
    // value are checked.
    QVERIFY(shutdown.contains(QLatin1String("result")) && shutdown.value(QLatin1String("result")).isNull());
    // Between shutdown and exit the server still answers, but refuses requests with -32600 instead
    // of the -32002 given before initialize.
    QCOMPARE(errorCode(client.request(QStringLiteral("textDocument/hover"), documentAt(0, 0))), -32600);
    client.notify(QStringLiteral("exit"), QJsonObject());
    QVERIFY(client.process().waitForFinished(10000));
    // The exit code is 0 because shutdown came before exit; the protocol asks for 1 when it did
    // not.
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
    // GAfficher has nine letters and starts after four spaces, hence columns 4 to 13. Severity 2,
    // checked next, is a warning.
    QCOMPARE(d.value(QLatin1String("range")).toObject(), range(1, 4, 13));
    QCOMPARE(d.value(QLatin1String("severity")).toInt(), 2);

    // An incremental change that removes the "r" of "GAfficher".
    client.notify(QStringLiteral("textDocument/didChange"),
                  {{QStringLiteral("textDocument"), QJsonObject {{QStringLiteral("uri"), uri}, {QStringLiteral("version"), 2}}},
                   {QStringLiteral("contentChanges"), QJsonArray {QJsonObject {{QStringLiteral("range"), range(1, 12, 13)}, {QStringLiteral("text"), QString()}}}}});
    published = client.diagnosticsFor(uri);
    // The version ties the publication to the edit just sent; without this check, an empty list
    // could belong to some other state of the text.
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
    published = client.diagnosticsFor(uri);
    // Closing publishes an empty list, so that an editor does not keep showing warnings for a
    // document that is no longer open.
    QCOMPARE(diagnosticsOf(published).size(), 0);
    QVERIFY(!published.contains(QLatin1String("version"))); // the document has none once closed
    // The uri is unknown again once closed, so a request for it fails with -32602, invalid
    // parameters, and not with an empty result.
    QCOMPARE(errorCode(client.request(QStringLiteral("textDocument/hover"), documentAt(0, 0))), -32602);
}

void TestLsp::testHover()
{
    LspClient client;
    client.initialize();
    client.open(uri, QStringLiteral("GDebut\n    GAffiche(\"[%entier]\", 1);\nGFin\n"));
    // Column 7 is in the middle of GAffiche: the hover must find the whole word, columns 4 to 12,
    // from any place inside it.
    QJsonObject hover = client.request(QStringLiteral("textDocument/hover"), documentAt(1, 7)).value(QLatin1String("result")).toObject();
    QVERIFY(hover.value(QLatin1String("contents")).toObject().value(QLatin1String("value")).toString().contains(QLatin1String("`printf`")));
    QCOMPARE(hover.value(QLatin1String("range")).toObject(), range(1, 4, 12));
    // The marker [%entier] starts at column 14, after the parenthesis and the quote, so column 16
    // is inside it and gives the C format it becomes.
    hover = client.request(QStringLiteral("textDocument/hover"), documentAt(1, 16)).value(QLatin1String("result")).toObject();
    QVERIFY(hover.value(QLatin1String("contents")).toObject().value(QLatin1String("value")).toString().contains(QLatin1String("`%d`")));
    // Column 2 is in the indentation, where the answer is a null result and not an error.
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

    // The count is the same after "GAff" as after a lone "G" in the next row: the server sends
    // every keyword and leaves narrowing by the typed letters to the client.
    QTest::newRow("keyword") << "    GAff|" << 1 << 28 << "GAffiche" << "    GAffiche";
    QTest::newRow("keyword-nothing-typed") << "    G|" << 2 << 28 << "GFin" << "    GFin";
    // A keyword may start inside a word: only "GEnt" is replaced and the "y" before it stays.
    QTest::newRow("keyword-in-a-word") << "x = yGEnt|;" << 0 << 28 << "GEntier" << "x = yGEntier;";
    QTest::newRow("marker") << "    [s|" << 0 << 29 << "[si]" << "    [si]";
    QTest::newRow("marker-nothing-typed") << "    [|" << 2 << 29 << "[sinon]" << "    [sinon]";
    // The bracket after the cursor must not be doubled: "[s] (x)" becomes "[si] (x)", not "[si]]
    // (x)".
    QTest::newRow("marker-closed-already") << "    [s|] (x)" << 2 << 29 << "[si]" << "    [si] (x)";
    // After "[%" only the six format markers are offered, while a plain "[" gives all 29,
    // [%caractere] among them.
    QTest::newRow("format-marker") << "GAffiche(\"[%ent|\", n);" << 1 << 6 << "[%entier]" << "GAffiche(\"[%entier]\", n);";
    QTest::newRow("format-marker-closed") << "GAffiche(\"[%|]\", n);" << 2 << 6 << "[%double]" << "GAffiche(\"[%double]\", n);";
    // A "G" typed in a string or a comment is most often plain text, so a completion started by
    // that character offers nothing; one asked for by hand in a string, as in
    // "invoked-in-a-string", still gets the keywords.
    QTest::newRow("trigger-in-a-string") << "GAffiche(\"G|\");" << 2 << 0 << "" << "";
    QTest::newRow("trigger-in-a-comment") << "/* la G| */" << 2 << 0 << "" << "";
    QTest::newRow("trigger-in-a-line-comment") << "// G|" << 2 << 0 << "" << "";
    QTest::newRow("invoked-in-a-string") << "GAffiche(\"GRev|\");" << 1 << 28 << "GRevenirLigne" << "GAffiche(\"GRevenirLigne\");";
    QTest::newRow("marker-in-a-string") << "GAffiche(\"[|\");" << 2 << 29 << "[%caractere]" << "GAffiche(\"[%caractere]\");";
    // With neither "G" nor "[" before the cursor there is nothing to complete, even when asked for
    // by hand.
    QTest::newRow("no-trigger-before") << "    x|" << 1 << 0 << "" << "";
}

void TestLsp::testCompletion()
{
    QFETCH(QString, line);
    QFETCH(int, triggerKind);
    QFETCH(int, count);
    QFETCH(QString, label);
    QFETCH(QString, applied);

    // The bar's index is the cursor's column once the bar is removed: "    GAff|" gives column 8
    // and the text "    GAff".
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
    // The rows that expect no items have an empty label: there is no edit to look at.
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
    // The protocol requires a completion's range to contain the position it was asked for, so an
    // edit that lies wholly before or after the cursor is wrong even if its text is right.
    QVERIFY(from <= cursor && cursor <= to);
    const QString newText = edit.value(QLatin1String("newText")).toString();
    // Applying the edit to a copy, as an editor would, tests range and new text together; the
    // original text is needed again below for the letters typed.
    QCOMPARE(QString(text).replace(from, to - from, newText), applied);
    // Clients match the letters typed in the edit's range against the
    // filter text (the label when there is none); a filter text is never
    // the label again.
    const QString filter = item.value(QLatin1String("filterText")).toString(label);
    QVERIFY(!item.contains(QLatin1String("filterText")) || filter != label);
    // For "    GAff|" with an edit that starts at column 4, the typed part is "GAff" and the
    // filter has to begin with it, or a client would hide the item.
    QVERIFY2(filter.startsWith(text.mid(from, cursor - from)), qPrintable(filter));
}

void TestLsp::testQuickFix()
{
    LspClient client;
    client.initialize();
    client.open(uri, misspelt);
    // Takes the publication for the opened text, so that the call after the edit reads the one for
    // the corrected text.
    client.diagnosticsFor(uri);
    // The range is an empty cursor inside GAfficher, and the list of diagnostics is left empty:
    // the server has to find the warning from its own copy of the text.
    const QJsonArray actions = client.request(QStringLiteral("textDocument/codeAction"),
                                              QJsonObject {{QStringLiteral("textDocument"), QJsonObject {{QStringLiteral("uri"), uri}}},
                                                           {QStringLiteral("range"), range(1, 6, 6)},
                                                           {QStringLiteral("context"), QJsonObject {{QStringLiteral("diagnostics"), QJsonArray()}}}})
                                   .value(QLatin1String("result")).toArray();
    QCOMPARE(actions.size(), 1);
    const QJsonObject action = actions.at(0).toObject();
    QCOMPARE(action.value(QLatin1String("kind")).toString(), QStringLiteral("quickfix"));
    // The edits are grouped by document under "changes", with the uri as the key.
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
    // Converting the server's copy shows that the fix gave the right word, since an edit that
    // merely deleted the misspelt one would also clear the diagnostic.
    const QString c = client.request(QStringLiteral("quendorak/convert"), QJsonObject {{QStringLiteral("textDocument"), QJsonObject {{QStringLiteral("uri"), uri}}}})
                          .value(QLatin1String("result")).toObject().value(QLatin1String("text")).toString();
    QVERIFY2(c.contains(QLatin1String("    printf(\"bonjour\");")), qPrintable(c));
}

void TestLsp::testConvertAndTokens()
{
    LspClient client;
    client.initialize();
    client.open(uri, QStringLiteral("[si] (x) GAffiche(\"[%entier]\", x);\n"));
    const QJsonObject document {{QStringLiteral("textDocument"), QJsonObject {{QStringLiteral("uri"), uri}}}};
    // Adds the document to the parameters and returns the result as an object. A null result or an
    // error turns into an empty object, so the checks on its members then fail.
    const auto ask = [&](const QString &method, QJsonObject params) {
        for (auto it = document.begin(); it != document.end(); ++it)
            params.insert(it.key(), it.value());
        return client.request(method, params).value(QLatin1String("result")).toObject();
    };
    const auto edit = [&](int version, int line, int from, int to, const QString &text) {
        client.notify(QStringLiteral("textDocument/didChange"),
                      {{QStringLiteral("textDocument"), QJsonObject {{QStringLiteral("uri"), uri}, {QStringLiteral("version"), version}}},
                       {QStringLiteral("contentChanges"), QJsonArray {QJsonObject {{QStringLiteral("range"), range(line, from, to)}, {QStringLiteral("text"), text}}}}});
    };

    // The C preview, and "unchanged" for a client that holds the C of this
    // very text; a client that does not say what it holds gets the C.
    QJsonObject c = ask(QStringLiteral("quendorak/convert"), {});
    QCOMPARE(c.value(QLatin1String("text")).toString(), QStringLiteral("if (x) printf(\"%d\", x);\n"));
    const QString held = c.value(QLatin1String("resultId")).toString();
    QVERIFY(!held.isEmpty());
    c = ask(QStringLiteral("quendorak/convert"), {{QStringLiteral("previousResultId"), held}});
    // Comparing the whole object also proves that the C text is not sent along.
    QCOMPARE(c, (QJsonObject {{QStringLiteral("unchanged"), true}, {QStringLiteral("resultId"), held}}));
    QVERIFY(ask(QStringLiteral("quendorak/convert"), {}).contains(QLatin1String("text")));
    // The flowchart: one SVG, each box with its lines; unchanged as the C.
    const QJsonObject chart = ask(QStringLiteral("quendorak/flowchart"), {});
    QVERIFY(chart.value(QLatin1String("svg")).toString().startsWith(QLatin1String("<?xml")));
    QVERIFY(chart.value(QLatin1String("svg")).toString().contains(QLatin1String("data-first-line=\"1\"")));
    QCOMPARE(ask(QStringLiteral("quendorak/flowchart"), {{QStringLiteral("previousResultId"), chart.value(QLatin1String("resultId"))}})
                 .value(QLatin1String("unchanged")).toBool(), true);

    const QJsonObject full = ask(QStringLiteral("textDocument/semanticTokens/full"), {});
    // [si] at 0 (a marker), GAffiche at 9 (a keyword), [%entier] at 19.
    QCOMPARE(full.value(QLatin1String("data")).toArray(), (QJsonArray {0, 0, 4, 1, 0, 0, 9, 8, 0, 0, 0, 10, 9, 1, 0}));

    // After an edit: the C again, and the tokens as the edit of the ones
    // given before.
    edit(2, 0, 0, 0, QStringLiteral("GEntier x;\n"));
    client.diagnosticsFor(uri);
    // The held id belongs to the text before the edit, so it must not bring "unchanged" any more.
    c = ask(QStringLiteral("quendorak/convert"), {{QStringLiteral("previousResultId"), held}});
    QCOMPARE(c.value(QLatin1String("text")).toString(), QStringLiteral("int x;\nif (x) printf(\"%d\", x);\n"));
    const QJsonObject delta = ask(QStringLiteral("textDocument/semanticTokens/full/delta"),
                                  {{QStringLiteral("previousResultId"), full.value(QLatin1String("resultId"))}});
    QVERIFY(delta.value(QLatin1String("resultId")).toString() != full.value(QLatin1String("resultId")).toString());
    // Rebuilds the new list from the old one as a client would. The start and deleteCount of an
    // edit count single numbers of the flat array, not tokens of five.
    QJsonArray tokens = full.value(QLatin1String("data")).toArray();
    for (const QJsonValue &e : delta.value(QLatin1String("edits")).toArray()) {
        const QJsonObject o = e.toObject();
        const int start = o.value(QLatin1String("start")).toInt();
        for (int i = 0; i < o.value(QLatin1String("deleteCount")).toInt(); ++i)
            tokens.removeAt(start);
        const QJsonArray inserted = o.value(QLatin1String("data")).toArray();
        for (int i = 0; i < inserted.size(); ++i)
            tokens.insert(start + i, inserted.at(i));
    }
    // GEntier comes first with length 7, and [si] now starts one line further on: its 0, 0, 4, 1,
    // 0 becomes 1, 0, 4, 1, 0. The two tokens after it are relative to it and keep their numbers.
    const QJsonArray now {0, 0, 7, 0, 0, 1, 0, 4, 1, 0, 0, 9, 8, 0, 0, 0, 10, 9, 1, 0};
    QCOMPARE(tokens, now);
    // A delta from a result the server no longer has gives all the tokens.
    QCOMPARE(ask(QStringLiteral("textDocument/semanticTokens/full/delta"), {{QStringLiteral("previousResultId"), QStringLiteral("old")}})
                 .value(QLatin1String("data")).toArray(), now);

    // A range: the tokens that start in it, the first one from the start.
    const QJsonObject second {{QStringLiteral("start"), at(1, 5)}, {QStringLiteral("end"), at(1, 30)}};
    QCOMPARE(ask(QStringLiteral("textDocument/semanticTokens/range"), {{QStringLiteral("range"), second}}).value(QLatin1String("data")).toArray(),
             (QJsonArray {1, 9, 8, 0, 0, 0, 10, 9, 1, 0}));
}

QTEST_GUILESS_MAIN(TestLsp)
#include "tst_lsp.moc"
