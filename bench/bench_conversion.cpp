// The library against the plain chain of QString::replace calls, on one
// program of about 1 KB and on corpora of 1 MB and 64 MB.
#include "corpus.h"
#include "reference_chain.h"

#include <quendorak/quendorak.h>

#include <benchmark/benchmark.h>

#include <map>

namespace {

const QString &corpus(qsizetype size)
{
    static std::map<qsizetype, QString> cache;
    auto it = cache.find(size);
    if (it == cache.end())
        it = cache.emplace(size, exampleCorpus(QStringLiteral(QUENDORAK_EXAMPLES_DIR), size)).first;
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

constexpr int64_t KB = 1024, MB = 1024 * 1024;

} // namespace

BENCHMARK(library)->Name("library/program")->Arg(KB);
BENCHMARK(chain)->Name("chain/program")->Arg(KB);
BENCHMARK(library)->Name("library/1MB")->Arg(MB)->Unit(benchmark::kMillisecond);
BENCHMARK(chain)->Name("chain/1MB")->Arg(MB)->Unit(benchmark::kMillisecond);
BENCHMARK(library)->Name("library/64MB")->Arg(64 * MB)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(chain)->Name("chain/64MB")->Arg(64 * MB)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
