// Grading a class: 30 pupils' programs, each built once and run on 5 cases,
// contained, on as many threads as there are cores.
#include "grade.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// The pupils' files, the cases and the search for bubblewrap are prepared before the timed loop,
// so the time covers starting the threads, the grading and the joins.
void gradeClass(benchmark::State &state)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("cases"));
    QStringList pupils;
    for (int i = 0; i < 30; ++i) {
        const QString file = dir.filePath(QStringLiteral("eleve-%1.txt").arg(i, 2, 10, QLatin1Char('0')));
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        // arg() replaces both %1 with the pupil's number, so the 30 texts differ while the sum
        // stays a + b: pupil 7 prints a + b + 7 - 7.
        f.write(QStringLiteral("GDebut\n    GEntier a, b;\n    GPrend(\"[%entier] [%entier]\", &a, &b);\n"
                               "    GAffiche(\"[%entier]\", a + b + %1 - %1);\n    GRevenirLigne\nGFin\n").arg(i).toUtf8());
        pupils << file;
    }
    quendorak::checker::CaseList cases;
    for (int c = 0; c < 5; ++c) {
        const QString base = dir.filePath(QStringLiteral("cases/somme-%1").arg(c));
        QFile in(base + QStringLiteral(".input")), out(base + QStringLiteral(".expected"));
        in.open(QIODevice::WriteOnly);
        // Case 3 reads "3 6" and expects 9. Both files close at the end of each turn, so they are
        // complete before grading starts.
        in.write(QByteArray::number(c) + " " + QByteArray::number(c * 2) + "\n");
        out.open(QIODevice::WriteOnly);
        out.write(QByteArray::number(c * 3) + "\n");
        quendorak::checker::Case one{QStringLiteral("somme-%1").arg(c), base + QStringLiteral(".input"),
                                     base + QStringLiteral(".expected"), {}};
        cases.cases << one;
    }
    quendorak::checker::GradeOptions options;
    options.bubblewrap = quendorak::run::findBubblewrap();
    for (auto _ : state) {
        std::atomic<int> next{0}, passed{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < QThread::idealThreadCount(); ++t)
            threads.emplace_back([&] {
                // The shared counter hands each index to one thread; a thread ends when it draws
                // 30 or more.
                for (int i = next++; i < pupils.size(); i = next++) {
                    const auto result = quendorak::checker::gradePupil(pupils.at(i), cases.cases, options);
                    passed += result.passed();
                }
            });
        for (std::thread &t : threads)
            t.join();
        // 30 pupils times 5 cases; fewer passes make the row an error instead of a time.
        if (passed != 150)
            state.SkipWithError(qPrintable(QStringLiteral("%1 of 150 cases passed").arg(passed.load())));
    }
}

} // namespace

// Real time, since the main thread mostly waits in join and its own CPU time would leave the
// grading out.
BENCHMARK(gradeClass)->Name("checker/30-pupils-5-cases")->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

BENCHMARK_MAIN();
