// The debug adapter's answer to one step, as an editor sees it: next, then
// the stopped event, the stack trace and the variables of the frame, over
// the pipe to a quendorak-dap process stepping through a loop. The median
// of the steps is the `median_ms` counter.
#include "dapclient.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

// The loop has no end, so the benchmark can take as many steps as it likes. The index i % 5 stays
// within t: i = 7 writes t[2].
constexpr char loop[] = R"(GDebut
    GEntier i;
    GEntier somme;
    GDouble moyenne;
    GEntier t[5];
    i = 0;
    somme = 0;
    GTantQue (1)
    {
        i = i + 1;
        somme = somme + i;
        moyenne = somme / (GDouble) i;
        t[i % 5] = somme;
    }
GFin
)";

const QJsonObject thread {{QStringLiteral("threadId"), 1}};

void step(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("boucle.qdk"));
    QFile file(program);
    if (!file.open(QIODevice::WriteOnly) || file.write(loop) < 0) {
        state.SkipWithError("cannot write the program");
        return;
    }
    // Closing flushes the buffered text, so the adapter finds the whole program when it launches
    // it.
    file.close();
    DapClient client(QStringLiteral(QUENDORAK_DAP_BIN));
    client.request(QStringLiteral("initialize"), {{QStringLiteral("adapterID"), QStringLiteral("quendorak")}});
    // With stopOnEntry the program halts before the first step is asked for.
    if (!client.request(QStringLiteral("launch"), {{QStringLiteral("program"), program}, {QStringLiteral("stopOnEntry"), true}})
             .value(QLatin1String("success")).toBool()) {
        state.SkipWithError("launch failed");
        return;
    }
    client.request(QStringLiteral("configurationDone"));
    // Takes the stop on entry before timing starts, so that the first iteration's wait is for the
    // stop of its own step.
    client.event(QStringLiteral("stopped"));
    std::vector<double> times;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        client.request(QStringLiteral("next"), thread);
        client.event(QStringLiteral("stopped"));
        const QJsonObject frames = client.request(QStringLiteral("stackTrace"), thread);
        const QJsonObject scopes = client.request(QStringLiteral("scopes"), {{QStringLiteral("frameId"), 1}});
        // The variables request needs the reference found in the scopes answer, so these requests
        // cannot be reordered. A missing value becomes 0.
        const int reference = DapClient::body(scopes).value(QLatin1String("scopes")).toArray().first().toObject()
                                  .value(QLatin1String("variablesReference")).toInt();
        const QJsonObject variables = client.request(QStringLiteral("variables"), {{QStringLiteral("variablesReference"), reference}});
        benchmark::DoNotOptimize(frames);
        benchmark::DoNotOptimize(variables);
        // Nanoseconds to milliseconds: 2,500,000 becomes 2.5.
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (variables.isEmpty()) {
            state.SkipWithError("no answer");
            break;
        }
    }
    if (!times.empty()) {
        // Puts just the middle element in its sorted place, which is enough for a median; of 4
        // times it picks the third smallest.
        std::nth_element(times.begin(), times.begin() + long(times.size() / 2), times.end());
        state.counters["median_ms"] = times[times.size() / 2];
    }
    client.request(QStringLiteral("disconnect"));
}

} // namespace

// Real time, because the stepping happens in another process and CPU time here would miss the wait
// for it.
BENCHMARK(step)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    // Written out instead of BENCHMARK_MAIN so that the application object exists before any
    // benchmark uses Qt's process and event classes.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
