// The language server driven without a process: its answer to one
// keystroke (a change to an open document: 1 MB of the examples, a 64 KB
// name full of the keyword marker, 1 MB of near-misses; until its
// diagnostics are published as JSON text, as they go on the wire); a
// multi-cursor edit sent as one notification of 50,000 changes; and the
// peak memory a 100 MB didOpen takes, per byte of its body.
#include "corpus.h"
#include "server.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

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

const QJsonObject jsonrpc {{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}};

QJsonObject with(QJsonObject o, const QJsonObject &more)
{
    for (auto it = more.begin(); it != more.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

QByteArray initialize()
{
    return framedRequest(with(jsonrpc, {{QStringLiteral("id"), 1}, {QStringLiteral("method"), QStringLiteral("initialize")}, {QStringLiteral("params"), QJsonObject()}}));
}

// One notification that types "x" at the start of each of 50,000 lines, or
// takes it away again, the changes from the last line to the first (as VS
// Code sends a multi-cursor edit) or from the first to the last.
void manyChanges(benchmark::State &state)
{
    const int lines = 50000;
    const bool lastFirst = state.range(0) == 0;
    lsp::Server server([](const QJsonObject &) {}, [](const QString &) {});
    const QString uri = QStringLiteral("file:///bench.txt");
    server.receive(initialize());
    server.receive(framedRequest(with(jsonrpc, {{QStringLiteral("method"), QStringLiteral("textDocument/didOpen")},
        {QStringLiteral("params"), QJsonObject {{QStringLiteral("textDocument"),
            QJsonObject {{QStringLiteral("uri"), uri}, {QStringLiteral("version"), 1},
                         {QStringLiteral("text"), QStringLiteral("    GAffiche(\"[%entier]\", i);\n").repeated(lines)}}}}}})));
    const auto notification = [&](int version, bool type) {
        QJsonArray changes;
        for (int i = 0; i < lines; ++i) {
            const int line = lastFirst ? lines - 1 - i : i;
            const QJsonObject start {{QStringLiteral("line"), line}, {QStringLiteral("character"), 0}};
            const QJsonObject end {{QStringLiteral("line"), line}, {QStringLiteral("character"), type ? 0 : 1}};
            changes.append(QJsonObject {{QStringLiteral("range"), QJsonObject {{QStringLiteral("start"), start}, {QStringLiteral("end"), end}}},
                                        {QStringLiteral("text"), type ? QStringLiteral("x") : QString()}});
        }
        return framedRequest(with(jsonrpc, {{QStringLiteral("method"), QStringLiteral("textDocument/didChange")},
            {QStringLiteral("params"), QJsonObject {{QStringLiteral("textDocument"), QJsonObject {{QStringLiteral("uri"), uri}, {QStringLiteral("version"), version}}},
                                                    {QStringLiteral("contentChanges"), changes}}}}));
    };
    const QByteArray type = notification(2, true), erase = notification(3, false);
    bool typed = false;
    for (auto _ : state) {
        server.receive(typed ? erase : type);
        typed = !typed;
    }
}

// A line of /proc/self/status in kB, or -1 (not Linux).
long long statusKb(const char *field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0)
            return std::stoll(line.substr(std::string(field).size()));
    return -1;
}

// The peak memory of taking in a 100 MB didOpen, the body included, per
// byte of the body (Linux: the high-water mark is reset before it).
void open100MB(benchmark::State &state)
{
    const QByteArray line = "    GAffiche(\\\"[%entier]\\\", i); x = 1;\\n";
    double ratio = 0;
    for (auto _ : state) {
        lsp::Server server([](const QJsonObject &) {}, [](const QString &) {});
        server.receive(initialize());
        QByteArray body = R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///big.txt","version":1,"text":")";
        body.reserve(100 * 1024 * 1024 + 200);
        while (body.size() < 100 * 1024 * 1024)
            body += line;
        body += R"("}}})";
        const qsizetype size = body.size();
        std::ofstream("/proc/self/clear_refs") << "5"; // the high-water mark from here
        const long long before = statusKb("VmRSS:");
        server.receive(std::move(body));
        const long long peak = statusKb("VmHWM:");
        if (before >= 0 && peak >= 0)
            ratio = double(peak - before) * 1024 / double(size) + 1; // + the body, already there
    }
    state.counters["peak_per_body_byte"] = ratio;
}

} // namespace

BENCHMARK(change<realistic>)->Name("lsp/change/1MB")->Unit(benchmark::kMillisecond);
BENCHMARK(change<longName>)->Name("lsp/change/long-name/64KB")->Unit(benchmark::kMillisecond);
BENCHMARK(change<nearMisses>)->Name("lsp/change/near-misses/1MB")->Unit(benchmark::kMillisecond);
BENCHMARK(manyChanges)->Name("lsp/change/50000-changes")->Arg(0)->Arg(1)->ArgName("first-line-first")->Unit(benchmark::kMillisecond);
BENCHMARK(open100MB)->Name("lsp/didOpen/100MB")->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
