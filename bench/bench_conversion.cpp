// The library against the plain chain of QString::replace calls, on one
// program of about 1 KB and on corpora of 1 MB and 64 MB; the diagnostics
// on the same texts and on a text of near-misses, keeping 1,000 as the
// command line does.
#include "corpus.h"
#include "reference_chain.h"

#include <quendorak/diagnostics.h>
#include <quendorak/quendorak.h>

#include <benchmark/benchmark.h>

#include <map>

namespace {

// Sizes of near-miss corpora are passed negated.
const QString &corpus(qsizetype size)
{
    static std::map<qsizetype, QString> cache;
    auto it = cache.find(size);
    if (it == cache.end())
        it = cache.emplace(size, size < 0 ? nearMissCorpus(-size) : exampleCorpus(QStringLiteral(QUENDORAK_EXAMPLES_DIR), size)).first;
    return it->second;
}

template<QString (*Convert)(QString &)>
void run(benchmark::State &state)
{
    const QString &text = corpus(state.range(0));
    for (auto _ : state) {
        QString source = text;
        QString result = Convert(source);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.toUtf8().size()));
}

void library(benchmark::State &state)
{
    run<&myQuendorakClass::conversion>(state);
}

void chain(benchmark::State &state)
{
    run<&reference::conversion>(state);
}

void diagnostics(benchmark::State &state)
{
    const QString &text = corpus(state.range(0));
    for (auto _ : state) {
        qsizetype total = 0;
        auto found = quendorak::diagnose(text, {}, 1000, &total);
        benchmark::DoNotOptimize(found);
        state.counters["found"] = double(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.toUtf8().size()));
}

constexpr int64_t KB = 1024, MB = 1024 * 1024;

} // namespace

BENCHMARK(library)->Name("library/program")->Arg(KB);
BENCHMARK(chain)->Name("chain/program")->Arg(KB);
BENCHMARK(library)->Name("library/1MB")->Arg(MB)->Unit(benchmark::kMillisecond);
BENCHMARK(chain)->Name("chain/1MB")->Arg(MB)->Unit(benchmark::kMillisecond);
BENCHMARK(library)->Name("library/64MB")->Arg(64 * MB)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(chain)->Name("chain/64MB")->Arg(64 * MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(diagnostics)->Name("diagnostics/program")->Arg(KB);
BENCHMARK(diagnostics)->Name("diagnostics/1MB")->Arg(MB)->Unit(benchmark::kMillisecond);
BENCHMARK(diagnostics)->Name("diagnostics/64MB")->Arg(64 * MB)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(library)->Name("library/near-misses/64MB")->Arg(-64 * MB)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(diagnostics)->Name("diagnostics/near-misses/64MB")->Arg(-64 * MB)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
