// The language server's answer to one keystroke: a change to an open 1 MB
// document, until its diagnostics are published (as JSON text, as they go
// on the wire).
#include "corpus.h"
#include "server.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

namespace {

QByteArray framedRequest(const QJsonObject &message)
{
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

void change1MB(benchmark::State &state)
{
    qsizetype published = 0;
    lsp::Server server([&](const QJsonObject &m) { published += QJsonDocument(m).toJson(QJsonDocument::Compact).size(); },
                       [](const QString &) {});
    const QString uri = QStringLiteral("file:///bench.txt");
    server.receive(framedRequest({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("id"), 1},
                                  {QStringLiteral("method"), QStringLiteral("initialize")}, {QStringLiteral("params"), QJsonObject()}}));
    const QString text = exampleCorpus(QStringLiteral(QUENDORAK_EXAMPLES_DIR), 1024 * 1024);
    server.receive(framedRequest(
        {{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("method"), QStringLiteral("textDocument/didOpen")},
         {QStringLiteral("params"), QJsonObject {{QStringLiteral("textDocument"),
                                                  QJsonObject {{QStringLiteral("uri"), uri}, {QStringLiteral("version"), 1},
                                                               {QStringLiteral("languageId"), QStringLiteral("quendorak")},
                                                               {QStringLiteral("text"), text}}}}}}));
    // Typing and deleting one character in the middle of the text.
    const auto edit = [&](int version, const QString &newText, int endCharacter) {
        const QJsonObject at {{QStringLiteral("line"), 15000}, {QStringLiteral("character"), 0}};
        const QJsonObject end {{QStringLiteral("line"), 15000}, {QStringLiteral("character"), endCharacter}};
        return framedRequest({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("method"), QStringLiteral("textDocument/didChange")},
                              {QStringLiteral("params"),
                               QJsonObject {{QStringLiteral("textDocument"), QJsonObject {{QStringLiteral("uri"), uri}, {QStringLiteral("version"), version}}},
                                            {QStringLiteral("contentChanges"),
                                             QJsonArray {QJsonObject {{QStringLiteral("range"), QJsonObject {{QStringLiteral("start"), at}, {QStringLiteral("end"), end}}},
                                                                      {QStringLiteral("text"), newText}}}}}}});
    };
    const QByteArray type = edit(2, QStringLiteral("x"), 0), erase = edit(3, QString(), 1);
    bool typed = false;
    for (auto _ : state) {
        server.receive(typed ? erase : type);
        typed = !typed;
    }
    benchmark::DoNotOptimize(published);
}

} // namespace

BENCHMARK(change1MB)->Name("lsp/change/1MB")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
