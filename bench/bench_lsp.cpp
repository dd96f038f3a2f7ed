// The language server's answer to one keystroke: a change to an open
// document (1 MB of the examples, a 64 KB name full of the keyword marker,
// 1 MB of near-misses), until its diagnostics are published (as JSON text,
// as they go on the wire).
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

QString realistic()
{
    return exampleCorpus(QStringLiteral(QUENDORAK_EXAMPLES_DIR), 1024 * 1024);
}

QString longName()
{
    return longNameCorpus(64 * 1024);
}

QString nearMisses()
{
    return nearMissCorpus(1024 * 1024);
}

template<QString (*Corpus)()>
void change(benchmark::State &state)
{
    qsizetype published = 0;
    lsp::Server server([&](const QJsonObject &m) { published += QJsonDocument(m).toJson(QJsonDocument::Compact).size(); },
                       [](const QString &) {});
    const QString uri = QStringLiteral("file:///bench.txt");
    server.receive(framedRequest({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("id"), 1},
                                  {QStringLiteral("method"), QStringLiteral("initialize")}, {QStringLiteral("params"), QJsonObject()}}));
    const QString text = Corpus();
    const int middleLine = int(text.count(QLatin1Char('\n')) / 2);
    server.receive(framedRequest(
        {{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("method"), QStringLiteral("textDocument/didOpen")},
         {QStringLiteral("params"), QJsonObject {{QStringLiteral("textDocument"),
                                                  QJsonObject {{QStringLiteral("uri"), uri}, {QStringLiteral("version"), 1},
                                                               {QStringLiteral("languageId"), QStringLiteral("quendorak")},
                                                               {QStringLiteral("text"), text}}}}}}));
    // Typing and deleting one character in the middle of the text.
    const auto edit = [&](int version, const QString &newText, int endCharacter) {
        const QJsonObject at {{QStringLiteral("line"), middleLine}, {QStringLiteral("character"), 0}};
        const QJsonObject end {{QStringLiteral("line"), middleLine}, {QStringLiteral("character"), endCharacter}};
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

BENCHMARK(change<realistic>)->Name("lsp/change/1MB")->Unit(benchmark::kMillisecond);
BENCHMARK(change<longName>)->Name("lsp/change/long-name/64KB")->Unit(benchmark::kMillisecond);
BENCHMARK(change<nearMisses>)->Name("lsp/change/near-misses/1MB")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
