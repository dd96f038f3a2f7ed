// The flowcharts of a 1,000-line program: reading it with libclang, the
// layout, and the SVG.
#include "chart.h"

#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

// A main program of about `lines` lines: declarations, input and output,
// conditions and loops, repeated.
QString program(int lines)
{
    QStringList text{QStringLiteral("GDebut"), QStringLiteral("    GEntier i, n = 0, total = 0;")};
    // Each round adds 10 lines to the first 2, so 1,000 is reached at 1,002, and GFin makes 1,003.
    while (text.size() < lines) {
        // A round is added whole, so its braces balance wherever the loop stops.
        text << QStringLiteral("    GPrend(\"[%entier]\", &n);")
             << QStringLiteral("    [si] (n > 0 [et] n < 100) {")
             << QStringLiteral("        total = total + n;")
             << QStringLiteral("        GAffiche(\"[%entier]\", total);")
             << QStringLiteral("    } [sinon] {")
             << QStringLiteral("        for (i = 0; i < n; i++)")
             << QStringLiteral("            total = total - 1;")
             << QStringLiteral("    }")
             << QStringLiteral("    GTantQue (total > 1000)")
             << QStringLiteral("        total = total / 2;");
    }
    text << QStringLiteral("GFin");
    return text.join(QLatin1Char('\n'));
}

void charts1000(benchmark::State &state)
{
    // The text is built once, outside the timing.
    const QString text = program(1000);
    for (auto _ : state) {
        // The charts are destroyed at the end of each iteration, so freeing them is part of the
        // time.
        const auto charts = quendorak::flowchart::charts(text, QStringLiteral("bench.txt"));
        benchmark::DoNotOptimize(charts.size());
    }
}

void svg1000(benchmark::State &state)
{
    // Reading and layout happen once before the loop, so this row times the SVG alone; added to
    // charts1000 it approximates the whole path from text to drawing.
    const auto charts = quendorak::flowchart::charts(program(1000), QStringLiteral("bench.txt"));
    for (auto _ : state) {
        const QByteArray svg = quendorak::flowchart::svg(charts);
        benchmark::DoNotOptimize(svg.size());
    }
}

} // namespace

BENCHMARK(charts1000)->Name("flowchart/charts/1000-lines")->Unit(benchmark::kMillisecond);
BENCHMARK(svg1000)->Name("flowchart/svg/1000-lines")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
