// quendorak-lsp through a real pipe, given what a client may send wrong or
// late: bad frames and bodies, bytes that are not UTF-8, cancelled requests,
// edits behind long requests, a large document, and the options editors
// put on its command line.
#include "language.h"
#include "lspclient.h"

#include <QTest>

#include <algorithm>
#include <functional>

using namespace lsptest;

namespace {

QJsonObject message(int id, const QString &method, const QJsonObject &params)
{
    return {{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("id"), id}, {QStringLiteral("method"), method}, {QStringLiteral("params"), params}};
}

// Carries no id, so by JSON-RPC the server must not answer it. Tests can only see its effect
// through published diagnostics, the log or a later request.
QJsonObject notification(const QString &method, const QJsonObject &params)
{
    return {{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("method"), method}, {QStringLiteral("params"), params}};
}

QByteArray body(const QJsonObject &m)
{
    return QJsonDocument(m).toJson(QJsonDocument::Compact);
}

const QJsonObject document {{QStringLiteral("textDocument"), QJsonObject {{QStringLiteral("uri"), uri}}}};

QJsonObject insertion(int version, int line, const QString &text)
{
    return {{QStringLiteral("textDocument"), QJsonObject {{QStringLiteral("uri"), uri}, {QStringLiteral("version"), version}}},
            {QStringLiteral("contentChanges"), QJsonArray {QJsonObject {{QStringLiteral("range"), range(line, 0, 0)}, {QStringLiteral("text"), text}}}}};
}

} // namespace

class TestLspProtocol : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test. It has to come first because later tests search the
    // server's log for English words such as "ignored" and "not UTF-8".
    void initTestCase() { useEnglish(); }
    void testBadInput_data();
    void testBadInput();
    void testHeaders();
    void testNotUtf8_data();
    void testNotUtf8();
    void testCancelAndEditsFirst();
    void testCommandLine_data();
    void testCommandLine();
    void testLargeDocument();
};

// Content-Length counts bytes, so the size is taken from the encoded body, not from a string's
// characters. Anything that alters the body has to happen before this call.
QByteArray framed(const QByteArray &body)
{
    return "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

void TestLspProtocol::testBadInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("errorCode"); // 0: no answer expected

    // Well formed apart from its empty params, so -32602 in a row below proves that the server
    // found and parsed this body in spite of the odd header around it.
    const QByteArray hover = R"({"jsonrpc":"2.0","id":99,"method":"textDocument/hover","params":{}})";
    QTest::newRow("malformed-json") << framed("{\"id\": 1,") << -32700;
    QTest::newRow("not-an-object") << framed("[1,2,3]") << -32600;
    QTest::newRow("bytes-not-utf8") << framed(QByteArray("\xff\xfe\x00\x01", 4)) << -32700;
    // This row and the next two have no usable length and hence no message to answer. What is
    // checked is that the request sent after them is still found.
    QTest::newRow("no-content-length") << QByteArray("Content-Type: x\r\n\r\n") << 0;
    QTest::newRow("content-length-not-a-number") << QByteArray("Content-Length: many\r\n\r\n") << 0;
    QTest::newRow("content-length-negative") << QByteArray("Content-Length: -5\r\n\r\n") << 0;
    // The first 10 bytes are {"jsonrpc" and do not parse, hence -32700. The other 57 of the 67
    // bytes stay in the stream ahead of the next request, which must be answered all the same.
    QTest::newRow("content-length-too-small") << QByteArray("Content-Length: 10\r\n\r\n") + hover << -32700;
    // The body has 67 bytes, not 900. The expected -32602 is the answer to this hover alone, so
    // the server may neither wait for the rest nor swallow the next request as part of this body.
    QTest::newRow("content-length-too-large") << QByteArray("Content-Length: 900\r\n\r\n") + hover << -32602;
    QTest::newRow("unknown-method") << framed(R"({"jsonrpc":"2.0","id":5,"method":"no/such/thing"})") << -32601;
    // An unknown method is reported as -32601 even when its params have the wrong shape; the same
    // shape given to a known method is -32602, as in "params-not-an-object".
    QTest::newRow("unknown-method-array-params") << framed(R"({"jsonrpc":"2.0","id":5,"method":"no/such/thing","params":[1]})") << -32601;
    QTest::newRow("header-ended-by-lf-only") << "Content-Length: " + QByteArray::number(hover.size()) + "\n\n" + hover << -32602;
    QTest::newRow("header-lines-ended-by-lf") << "Content-Type: x\nContent-Length: " + QByteArray::number(hover.size()) + "\n\n" + hover << -32602;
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

void TestLspProtocol::testBadInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, errorCode);

    LspClient client;
    client.initialize();
    client.open(uri, misspelt);
    // Waiting here makes sure the document is open and checked before the bad bytes go out, so a
    // failure further down comes from them.
    client.diagnosticsFor(uri);
    client.sendRaw(bytes);
    // Whatever came before, the next request gets its answer, after the
    // error the bad input was given, if any.
    const QJsonObject next {{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("id"), 1000},
                            {QStringLiteral("method"), QStringLiteral("textDocument/hover")}, {QStringLiteral("params"), documentAt(1, 6)}};
    client.send(next);
    if (errorCode != 0) {
        // Matched by its error member instead of an id, because input that could not be parsed has
        // no id the answer could repeat.
        const QJsonObject error = client.waitFor([](const QJsonObject &m) { return m.contains(QLatin1String("error")); });
        // The fetched variable hides the helper function of the same name; the leading :: reaches
        // the function, which the using directive makes visible at global scope.
        QCOMPARE(::errorCode(error), errorCode);
    }
    const QJsonObject hover = client.waitFor([](const QJsonObject &m) { return m.value(QLatin1String("id")).toInt() == 1000; });
    QVERIFY2(hover.value(QLatin1String("result")).toObject().contains(QLatin1String("contents")), QJsonDocument(hover).toJson().constData());
    // Positions out of range are moved into the text.
    const QJsonObject far = client.request(QStringLiteral("textDocument/hover"), documentAt(1000, 1000));
    // Only the presence of a result is required, so null passes too: there may be nothing to
    // explain at the end of the text.
    QVERIFY(far.contains(QLatin1String("result")));
    QCOMPARE(client.process().state(), QProcess::Running);
}

void TestLspProtocol::testLargeDocument()
{
    LspClient client;
    client.initialize();
    QString text = QStringLiteral("GDebut\n");
    const QString line = QStringLiteral("    GAffiche(\"[%entier]\", i); GAfiche(\"x\");\n");
    // Each added line has 44 characters, which makes about 1.2 million lines. Every one holds the
    // misspelt GAfiche, far more than the 1000 diagnostics expected back.
    while (text.size() < 50 * 1024 * 1024)
        text += line;
    text += QStringLiteral("GFin\n");
    client.open(uri, text);
    const QJsonObject published = client.diagnosticsFor(uri);
    QCOMPARE(diagnosticsOf(published).size(), 1000); // the first thousand
    const QJsonObject hover = client.request(QStringLiteral("textDocument/hover"), documentAt(1, 6));
    QVERIFY(hover.value(QLatin1String("result")).toObject().contains(QLatin1String("contents")));
}
void TestLspProtocol::testHeaders()
{
    // A run of unusable headers is logged once; the next one after a good
    // frame is logged again.
    LspClient client;
    client.initialize();
    // Three header blocks, none with a usable length. Sent twice in a row they form one run of
    // six, which should give a single log entry.
    const QByteArray bad = "Content-Type: x\r\n\r\nContent-Length: many\r\n\r\nno header at all\r\n\r\n";
    client.sendRaw(bad + bad);
    // The good frame that ends the first run, so the next bad headers are logged again and the
    // count becomes 2. It also has to precede exit, since by the protocol exit without shutdown
    // ends with code 1.
    client.request(QStringLiteral("shutdown"), QJsonValue());
    client.sendRaw(bad);
    client.notify(QStringLiteral("exit"), QJsonObject());
    QVERIFY(client.process().waitForFinished(10000));
    const QString log = QString::fromLocal8Bit(client.process().readAllStandardError());
    QCOMPARE(log.count(QLatin1String("skipped a header")), 2);
    QCOMPARE(client.process().exitCode(), 0);
}

void TestLspProtocol::testNotUtf8_data()
{
    QTest::addColumn<int>("length"); // of the text before the bad bytes: short, or long enough to be taken from the body as it is read

    QTest::newRow("short") << 10;
    QTest::newRow("long") << 200000;
}

void TestLspProtocol::testNotUtf8()
{
    // A client's edit with bytes that are not UTF-8 is applied, the bytes
    // read as U+FFFD, and the server says so once.
    QFETCH(int, length);
    LspClient client;
    client.initialize();
    client.open(uri, misspelt);
    client.diagnosticsFor(uri);
    for (int version = 2; version <= 3; ++version) {
        // The @@ holds the place of the bad bytes, since a QString turned into JSON always comes
        // out as valid UTF-8. They are put in after serialising but before framing, so that
        // Content-Length counts them.
        const QByteArray change = body(notification(QStringLiteral("textDocument/didChange"), insertion(version, 0, QStringLiteral("@@"))));
        client.sendRaw(framed(QByteArray(change).replace("@@", "// " + QByteArray(length, 'x') + "\xff\xfe!\n")));
        // Diagnostics bearing this version show that the edit was applied, not dropped, before the
        // next one is sent.
        QCOMPARE(client.diagnosticsFor(uri).value(QLatin1String("version")).toInt(), version);
    }
    const QString c = client.request(QStringLiteral("quendorak/convert"), document).value(QLatin1String("result")).toObject().value(QLatin1String("text")).toString();
    const QString line = QStringLiteral("// ") + QString(length, QLatin1Char('x')) + QStringLiteral("\uFFFD\uFFFD!\n");
    QVERIFY(c.contains(line + line + QStringLiteral("#include")));
    QCOMPARE(client.finish().count(QLatin1String("not UTF-8")), 1);
}

void TestLspProtocol::testCancelAndEditsFirst()
{
    // Semantic tokens of a large document take long. A request cancelled
    // while it waits behind one is answered -32800; an edit sent after them
    // is handled before the first ends; a request cancelled after its
    // answer changes nothing.
    LspClient client;
    client.initialize();
    client.open(uri, QStringLiteral("    GAffiche(\"[%entier]\", i); x = 1;\n").repeated(150000));
    client.diagnosticsFor(uri);
    const QString tokens = QStringLiteral("textDocument/semanticTokens/full");
    const QJsonObject cancel = notification(QStringLiteral("$/cancelRequest"), {{QStringLiteral("id"), 12}});
    // All four frames go out in one write, so the cancellation and the edit are already on their
    // way while request 11 is being worked on.
    client.sendRaw(framed(body(message(11, tokens, document))) + framed(body(message(12, tokens, document))) + framed(body(cancel))
                   + framed(body(notification(QStringLiteral("textDocument/didChange"), insertion(2, 0, QStringLiteral("[si] "))))));
    // Keeps each message up to the answer to request 11 in order of arrival, because the checks
    // below compare positions in that order.
    QList<QJsonObject> seen;
    client.waitFor([&](const QJsonObject &m) {
        seen.append(m);
        return m.value(QLatin1String("id")).toInt() == 11;
    });
    // Gives seen.size() when nothing matches. For the cancelled request, seen.value() then yields
    // an empty object and the comparison fails without a crash; for the diagnostics, the index is
    // not below last, so that check fails too.
    const auto place = [&](const std::function<bool(const QJsonObject &)> &wanted) {
        return std::find_if(seen.begin(), seen.end(), wanted) - seen.begin();
    };
    const auto cancelled = place([](const QJsonObject &m) { return m.value(QLatin1String("id")).toInt() == 12; });
    const auto diagnostics = place([](const QJsonObject &m) {
        return m.value(QLatin1String("params")).toObject().value(QLatin1String("version")).toInt() == 2;
    });
    const auto last = place([](const QJsonObject &m) { return m.value(QLatin1String("id")).toInt() == 11; });
    QCOMPARE(errorCode(seen.value(cancelled)), -32800);
    QVERIFY(diagnostics < last); // the edit did not wait for the tokens
    // A token takes five integers, so more than 1000 means over 200 tokens: request 11 got a real
    // answer although an edit arrived meanwhile.
    QVERIFY(seen.value(last).value(QLatin1String("result")).toObject().value(QLatin1String("data")).toArray().size() > 1000);

    client.send(cancel);
    const QJsonObject hover = client.request(QStringLiteral("textDocument/hover"), documentAt(0, 1));
    QVERIFY(hover.value(QLatin1String("result")).toObject().contains(QLatin1String("contents")));
}

void TestLspProtocol::testCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("warning");

    QTest::newRow("vscode") << QStringList {QStringLiteral("--stdio"), QStringLiteral("--clientProcessId=4242")} << QString();
    // The value is a separate argument here, and must be taken together with its option without a
    // warning.
    QTest::newRow("client-process-id-apart") << QStringList {QStringLiteral("--clientProcessId"), QStringLiteral("4242"), QStringLiteral("--stdio")} << QString();
    QTest::newRow("none") << QStringList() << QString();
    // The expected text spans two log lines, so it also fixes their order and that nothing comes
    // between them. Names are reported without dashes or value: -x=1 becomes 'x'.
    QTest::newRow("unknown-options") << QStringList {QStringLiteral("--node-ipc"), QStringLiteral("-x=1"), QStringLiteral("--stdio")}
                                     << QStringLiteral("unknown option 'node-ipc' ignored\nquendorak-lsp: unknown option 'x' ignored");
}

void TestLspProtocol::testCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, warning);
    LspClient client(arguments);
    client.initialize();
    client.open(uri, misspelt);
    // The one misspelling is still reported, so the server works normally whatever options it was
    // given.
    QCOMPARE(diagnosticsOf(client.diagnosticsFor(uri)).size(), 1);
    const QString log = client.finish();
    QCOMPARE(client.process().exitCode(), 0);
    // Rules out stray warnings in the rows that expect none; there the check below proves nothing,
    // as every string contains the empty one.
    QCOMPARE(log.contains(QLatin1String("ignored")), !warning.isEmpty());
    QVERIFY2(log.contains(warning), qPrintable(log));
}

QTEST_GUILESS_MAIN(TestLspProtocol)
#include "tst_lspprotocol.moc"
