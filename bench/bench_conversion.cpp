// The library against the plain chain of QString::replace calls, on one
// program of about 1 KB and on corpora of 1 MB and 64 MB; the diagnostics
// on the same texts and on a text of near-misses, keeping 1,000 as the
// command line does, each row with its time over the conversion's.
#include "corpus.h"
#include "corpus_hard.h"
#include "reference_chain.h"
#include "warnings.h"

#include <quendorak/diagnostics.h>
#include <quendorak/quendorak.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <vector>

namespace {

// The corpora, generated on first use: the argument is the size plus a kind.
enum Kind : int64_t {
    // The kind sits from bit 40 up and the size below it, so adding the two makes one benchmark
    // argument that corpus() takes apart again. A size must stay under 2^40, or it would change
    // the kind.
    Realistic = 0, NearMisses = int64_t(1) << 40, SingleLine = int64_t(2) << 40, Dense = int64_t(3) << 40,
    RandomNearMisses = int64_t(4) << 40, LongName = int64_t(5) << 40, IncludeLines = int64_t(6) << 40,
    Handles = int64_t(7) << 40, NearMissLine = int64_t(8) << 40,
};
// The hard corpora (corpus_hard.h), from kind 16 on.
enum HardKind : int64_t {
    // These start at 16 because corpus() sends every kind from Glued up to hardCorpus(); a new
    // value in Kind must stay below that.
    Glued = int64_t(16) << 40, GluedLines = int64_t(17) << 40, Distinct = int64_t(18) << 40, LongWords = int64_t(19) << 40,
    OneEdit = int64_t(20) << 40, MarkerWords = int64_t(21) << 40, Subscripts = int64_t(22) << 40
};

QString hardCorpus(int64_t kind, qsizetype size)
{
    switch (kind) {
    case Glued: return hard::glued(size, 0);
    case GluedLines: return hard::glued(size, 300);
    case Distinct: return hard::distinctWords(size);
    case LongWords: return hard::longWords(size);
    case OneEdit: return hard::nearMisses(size);
    case MarkerWords: return hard::markerWords(size);
    // Takes Subscripts, and also any later hard kind that has no case of its own.
    default: return hard::subscripts(size);
    }
}

// Returns a reference into the cache, which stays valid as other corpora are added because
// std::map does not move its elements. Each text stays in memory until the process ends, so the
// rows that share an argument read the same one.
const QString &corpus(int64_t arg)
{
    static std::map<int64_t, QString> cache;
    auto it = cache.find(arg);
    if (it == cache.end()) {
        // SingleLine + 64 * MB gives the size 64 * MB here, and the kind SingleLine two lines
        // below with the inverse mask.
        const qsizetype size = qsizetype(arg & ((int64_t(1) << 40) - 1));
        const QString examples = QStringLiteral(QUENDORAK_EXAMPLES_DIR);
        const int64_t kind = arg & ~((int64_t(1) << 40) - 1);
        QString text;
        switch (kind) {
        case NearMisses: text = nearMissCorpus(size); break;
        case SingleLine: text = singleLineCorpus(examples, size); break;
        case Dense: text = denseCorpus(size); break;
        case RandomNearMisses: text = randomNearMissCorpus(size); break;
        case LongName: text = longNameCorpus(size); break;
        case IncludeLines: text = includeLinesCorpus(size); break;
        case Handles: text = handlesCorpus(size); break;
        // One character replaces another, so this text is as long as that of NearMisses and
        // differs just in having no line breaks.
        case NearMissLine: text = nearMissCorpus(size).replace(QLatin1Char('\n'), QLatin1Char(' ')); break;
        // Realistic is 0, so a plain size such as 64 * MB lands here and gets the examples.
        default: text = kind >= Glued ? hardCorpus(kind, size) : exampleCorpus(examples, size); break;
        }
        it = cache.emplace(arg, std::move(text)).first;
    }
    return it->second;
}

// The converter is a template argument, so the library and the chain go through the same loop and
// the same accounting.
template<QString (*Convert)(QString &)>
void run(benchmark::State &state)
{
    const QString &text = corpus(state.range(0));
    for (auto _ : state) {
        // Convert takes a non-const reference and may change its argument, so it gets a QString of
        // its own. The copy shares the cached characters until one side is written to; if Convert
        // writes to it, the real copy falls within the measured time.
        QString source = text;
        QString result = Convert(source);
        benchmark::DoNotOptimize(result);
    }
    // Throughput counts the UTF-8 size of the text, not the two bytes per character QString holds.
    // The conversion to UTF-8 comes after the loop and is not timed.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.toUtf8().size()));
}

// The floor: one copy of the text into fresh storage, as a conversion that
// changes the text must at least make.
void copy(benchmark::State &state)
{
    const QString &text = corpus(state.range(0));
    for (auto _ : state) {
        // Allocated inside the loop, so the cost of fresh memory is counted in each iteration;
        // Uninitialized avoids filling it before memcpy does.
        QString out(text.size(), Qt::Uninitialized);
        std::memcpy(out.data(), text.constData(), std::size_t(text.size()) * sizeof(QChar));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.toUtf8().size()));
}

// A warm copy: the same bytes into storage touched before, the floor once
// page faults are set aside.
void warmCopy(benchmark::State &state)
{
    const QString &text = corpus(state.range(0));
    QString out(text.size(), Qt::Uninitialized);
    // Writes to the whole buffer before the loop, so that its pages are already mapped when timing
    // starts.
    std::memset(static_cast<void *>(out.data()), 0, std::size_t(text.size()) * sizeof(QChar));
    for (auto _ : state) {
        std::memcpy(out.data(), text.constData(), std::size_t(text.size()) * sizeof(QChar));
        benchmark::DoNotOptimize(out.data());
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

// Takes a copy, as it sorts. With an even count it gives the upper of the two middle values: 3 for
// 1, 2, 3, 4.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The diagnostics, with the conversion of the same text beside them: the
// counter "x_conversion" is the median time of one diagnosis over the
// median time of one conversion (the target: 2 at most).
void diagnostics(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    const QString &text = corpus(state.range(0));
    std::vector<double> diagnosed;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        qsizetype total = 0;
        {
            // The inner scope ends before the clock is read, so freeing the results counts towards
            // the diagnosis. The conversion below is timed the same way, which keeps the ratio
            // fair.
            auto found = quendorak::diagnose(text, {}, 1000, &total);
            benchmark::DoNotOptimize(found);
        }
        diagnosed.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        state.counters["found"] = double(total);
    }
    std::vector<double> converted;
    // As many conversions as there were diagnoses, but at least 3 and at most 50: one diagnosis
    // gives 3, 2,000 give 50. They run after the state loop, so the row's own time leaves them
    // out.
    for (std::size_t i = 0; i < std::clamp<std::size_t>(diagnosed.size(), 3, 50); ++i) {
        const Clock::time_point start = Clock::now();
        {
            QString source = text;
            QString result = myQuendorakClass::conversion(source);
            benchmark::DoNotOptimize(result);
        }
        converted.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["x_conversion"] = median(diagnosed) / median(converted);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.toUtf8().size()));
}

// The command line's warnings, formatted as it prints them.
void warnings(benchmark::State &state)
{
    const QString &text = corpus(state.range(0));
    for (auto _ : state) {
        const Warnings w = collectWarnings(text, {QStringLiteral("corpus.txt"), {}, 1000});
        // Sums the characters of the warnings kept, at most 1,000 of them; w.total may be larger
        // and does not enter here.
        qsizetype printed = 0;
        for (const QString &s : w.shown)
            printed += s.size();
        state.counters["printed"] = double(printed);
        benchmark::DoNotOptimize(w);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.toUtf8().size()));
}

// Plain sizes with no kind bits, so they can be used alone or added to a kind.
constexpr int64_t KB = 1024, MB = 1024 * 1024;

} // namespace

BENCHMARK(library)->Name("library/program")->Arg(KB);
BENCHMARK(chain)->Name("chain/program")->Arg(KB);
BENCHMARK(library)->Name("library/1MB")->Arg(MB)->Unit(benchmark::kMillisecond);
BENCHMARK(chain)->Name("chain/1MB")->Arg(MB)->Unit(benchmark::kMillisecond);
BENCHMARK(library)->Name("library/64MB")->Arg(64 * MB)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// A single pass, so this time is one sample and not a mean over several.
BENCHMARK(chain)->Name("chain/64MB")->Arg(64 * MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(diagnostics)->Name("diagnostics/program")->Arg(KB);
BENCHMARK(diagnostics)->Name("diagnostics/1MB")->Arg(MB)->Unit(benchmark::kMillisecond);
BENCHMARK(diagnostics)->Name("diagnostics/64MB")->Arg(64 * MB)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(copy)->Name("memcpy/64MB")->Arg(64 * MB)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(library)->Name("library/single-line/64MB")->Arg(SingleLine + 64 * MB)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(library)->Name("library/dense/16MB")->Arg(Dense + 16 * MB)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(chain)->Name("chain/dense/16MB")->Arg(Dense + 16 * MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(library)->Name("library/near-misses/16MB")->Arg(NearMisses + 16 * MB)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(library)->Name("library/near-misses/64MB")->Arg(NearMisses + 64 * MB)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(diagnostics)->Name("diagnostics/near-misses/64MB")->Arg(NearMisses + 64 * MB)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The texts that once made the diagnostics slow, each against the
// conversion of the same text.
#define QUENDORAK_AGAINST_CONVERSION(name, arg)                                                                      \
    BENCHMARK(library)->Name("library/" name)->Arg(arg)->Unit(benchmark::kMillisecond);                              \
    BENCHMARK(diagnostics)->Name("diagnostics/" name)->Arg(arg)->Unit(benchmark::kMillisecond)
// The macro joins its name to a prefix as adjacent string literals, so the name must be a literal
// too. One use registers two rows.
QUENDORAK_AGAINST_CONVERSION("long-name/64KB", LongName + 64 * KB);
QUENDORAK_AGAINST_CONVERSION("long-name/1MB", LongName + MB);
QUENDORAK_AGAINST_CONVERSION("include-lines/1MB", IncludeLines + MB);
QUENDORAK_AGAINST_CONVERSION("handles/1MB", Handles + MB);
QUENDORAK_AGAINST_CONVERSION("near-misses/1MB", NearMisses + MB);
// The macro ends without a semicolon, so MinTime attaches to its last statement: it applies to the
// diagnostics row, and the library row keeps the default.
QUENDORAK_AGAINST_CONVERSION("random-near-misses/16MB", RandomNearMisses + 16 * MB)->MinTime(2.0);
BENCHMARK(diagnostics)->Name("diagnostics/near-misses/16MB")->Arg(NearMisses + 16 * MB)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// The plain conversion of the text that the warnings row below formats, to compare the two.
BENCHMARK(library)->Name("library/near-miss-line/1MB")->Arg(NearMissLine + MB)->Unit(benchmark::kMillisecond);
BENCHMARK(warnings)->Name("warnings/near-miss-line/1MB")->Arg(NearMissLine + MB)->Unit(benchmark::kMillisecond);

// Same size as memcpy/64MB, so the gap between the two rows is the cost of fresh storage.
BENCHMARK(warmCopy)->Name("memcpy-warm/64MB")->Arg(64 * MB)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(library)->Name("library/16MB")->Arg(16 * MB)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// The hard corpora, each against the chain.
#define QUENDORAK_HARD(name, kind)                                                                                     \
    BENCHMARK(library)->Name("library/" name "/16MB")->Arg(kind + 16 * MB)->Unit(benchmark::kMillisecond)->MinTime(2.0); \
    BENCHMARK(chain)->Name("chain/" name "/16MB")->Arg(kind + 16 * MB)->Unit(benchmark::kMillisecond)->Iterations(1)
// The macro adds 16 * MB itself, so it is given the bare kind; a size added here would be counted
// on top.
QUENDORAK_HARD("glued", Glued);
QUENDORAK_HARD("glued-lines", GluedLines);
QUENDORAK_HARD("distinct-words", Distinct);
QUENDORAK_HARD("long-words", LongWords);
QUENDORAK_HARD("one-edit", OneEdit);
QUENDORAK_HARD("marker-words", MarkerWords);
QUENDORAK_HARD("subscripts", Subscripts);

BENCHMARK_MAIN();
