// The studio's editor while a large text is converted: the time a keystroke
// takes to be handled (its echo) on a 10 MB text while the C pane and the
// diagnostics catch up in the background, and the time until they have.
// Offscreen unless a display is asked for.
#include "corpus.h"
#include "mainwindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

namespace {

constexpr qsizetype tenMegabytes = 10 * 1024 * 1024;

DocumentWidget *largeDocument(MainWindow &window)
{
    static const QString text = exampleCorpus(QStringLiteral(QUENDORAK_EXAMPLES_DIR), tenMegabytes);
    DocumentWidget *d = window.newDocument(text);
    while (!d->analysisCurrent())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    d->editor()->moveCursor(QTextCursor::End);
    return d;
}

// One key typed and the events that follow handled; between keys, a pause
// in which the analysis starts. A timer ticking on the GUI thread measures
// the longest time it was kept waiting, which is what a key typed then
// would wait (showing a finished analysis happens on that thread).
void keystrokeEcho(benchmark::State &state)
{
    MainWindow window;
    window.show();
    DocumentWidget *d = largeDocument(window);
    qint64 worst = 0, longestStall = 0;
    QElapsedTimer sinceTick;
    sinceTick.start();
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] { longestStall = qMax(longestStall, sinceTick.restart()); });
    ticks.start(2);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(d->editor(), Qt::Key_A);
        QCoreApplication::processEvents();
        worst = qMax(worst, timer.nsecsElapsed());
        state.PauseTiming();
        QTest::qWait(200); // a pause in typing: the analysis starts, and runs meanwhile
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = double(worst) / 1e6;
    state.counters["longest_stall_ms"] = double(longestStall);
    d->editor()->document()->setModified(false);
}

// One key typed, then the C pane and the diagnostics brought up to date.
void previewCatchesUp(benchmark::State &state)
{
    MainWindow window;
    window.show();
    DocumentWidget *d = largeDocument(window);
    for (auto _ : state) {
        QTest::keyClick(d->editor(), Qt::Key_A);
        while (!d->analysisCurrent())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    d->editor()->document()->setModified(false);
}

} // namespace

BENCHMARK(keystrokeEcho)->Name("studio/keystroke/10MB")->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(previewCatchesUp)->Name("studio/preview/10MB")->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quendorak"));
    QApplication::setApplicationName(QStringLiteral("bench_studio"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
