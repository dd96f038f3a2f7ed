// quendorak trace of a loop of 1,000 iterations (about 3,000 steps): the
// program built once, then traced to its end under gdb.
#include "debugbuild.h"
#include "trace.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The loop adds 0 to 999, so the traced program prints [499500].
const QString loop = QStringLiteral("GDebut\n"
                                    "    GEntier i, somme = 0;\n"
                                    "    for (i = 0; i < 1000; i++)\n"
                                    "        somme = somme + i;\n"
                                    "    GAffiche(\"[%entier]\", somme);\n"
                                    "GFin\n");

// The build happens before the timed loop, so only the tracing is measured; a failed build skips
// the benchmark.
void trace1000(benchmark::State &state)
{
    // Its directory is deleted with this object, so it has to outlive the loop that runs the
    // executable.
    QTemporaryDir folder;
    const quendorak::run::DebugBuild build = quendorak::run::buildForDebugging(loop, QStringLiteral("boucle.txt"), QString(), folder.path());
    if (!build.ok) {
        state.SkipWithError("the program does not build");
        return;
    }
    qsizetype steps = 0;
    for (auto _ : state) {
        // Reads from /dev/null meet end of file at once, so the traced program cannot wait on the
        // terminal.
        const int input = ::open("/dev/null", O_RDONLY);
        QString error;
        const quendorak::run::TraceTable table =
            quendorak::run::traceProgram({build.executable, {}, QStringLiteral("boucle.txt"), loop, 10000, 0, input}, &error);
        ::close(input);
        steps = table.rows().size();
        if (!error.isEmpty() || table.exitCode != 0)
            state.SkipWithError("the trace failed");
    }
    state.counters["steps"] = double(steps);
}

} // namespace

// Wall-clock time is reported because work done in other processes, gdb included, is missing from
// this one's CPU time.
BENCHMARK(trace1000)->Name("trace/loop-1000")->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

BENCHMARK_MAIN();
