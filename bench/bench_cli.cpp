// The quendorak command line as users run it, whole process: a 64 MB
// UTF-8 file (its peak memory against its size, default -j against -j1,
// also as one line), 16 MB of near-misses with warnings against -q, and
// batches of small files (default -j against -j1, 2,000 against 40,000
// files, also in turns). Files go to the temporary folder (TMPDIR): run it
// on the disk to be measured.
#include "corpus.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// Runs the program in `cwd` with its output to /dev/null; its peak
// resident memory in bytes (which starts from this process's own peak), or
// -1 when it failed.
double run(const QStringList &args, const QString &cwd)
{
    std::vector<std::string> storage {QUENDORAK_BIN};
    for (const QString &a : args)
        storage.push_back(a.toStdString());
    std::vector<char *> argv;
    for (std::string &s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const QByteArray here = QDir::currentPath().toLocal8Bit();
    if (::chdir(QFile::encodeName(cwd).constData()) != 0)
        return -1;
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, QUENDORAK_BIN, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (::chdir(here.constData()) != 0 || spawned != 0)
        return -1;
    int status = 0;
    rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return double(usage.ru_maxrss) * 1024;
}

// Runs `write` (true when it wrote its files) in a child process, so that
// this one, whose peak memory its children start from, never holds the
// large texts it writes.
template<typename Write>
void writeInChild(Write write)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        _exit(write() ? 0 : 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The 64 MB of the examples, as lines and as one line.
struct LargeFiles {
    QTemporaryDir dir;
    qint64 size = 0;
    LargeFiles()
    {
        writeInChild([this] {
            QByteArray bytes = exampleCorpus(QStringLiteral(QUENDORAK_EXAMPLES_DIR), qsizetype(64) << 20).toUtf8();
            return writeFile(dir.filePath(QStringLiteral("lines.txt")), bytes)
                && writeFile(dir.filePath(QStringLiteral("line.txt")), bytes.replace('\n', ' '));
        });
        size = QFileInfo(dir.filePath(QStringLiteral("lines.txt"))).size();
    }
};

LargeFiles &largeFiles()
{
    static LargeFiles files;
    return files;
}

// args: 0 lines, 1 one line; 0 default -j, 1 -j1; 0 warnings on, 1 -q.
void cli64MB(benchmark::State &state)
{
    LargeFiles &files = largeFiles();
    QStringList args;
    if (state.range(1) == 1)
        args << QStringLiteral("-j1");
    if (state.range(2) == 1)
        args << QStringLiteral("-q");
    args << QStringLiteral("-o") << QStringLiteral("out.c") << (state.range(0) == 0 ? QStringLiteral("lines.txt") : QStringLiteral("line.txt"));
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ::sync(); // the last run's output reaches the disk untimed
        state.ResumeTiming();
        const double used = run(args, files.dir.path());
        if (used < 0)
            state.SkipWithError("quendorak failed");
        peak = std::max(peak, used);
    }
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_per_file_size"] = peak / double(files.size);
}
BENCHMARK(cli64MB)
    ->ArgNames({"one_line", "j1", "quiet"})
    ->Args({0, 0, 0})->Args({0, 1, 0})->Args({0, 0, 1})->Args({0, 1, 1})
    ->Args({1, 0, 0})->Args({1, 1, 0})->Args({1, 0, 1})->Args({1, 1, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The diagnostics benchmark's 16 MB of near-misses and of random one-edit
// near-misses.
struct NearMissFiles {
    QTemporaryDir dir;
    NearMissFiles()
    {
        writeInChild([this] {
            constexpr qsizetype size = qsizetype(16) << 20;
            return writeFile(dir.filePath(QStringLiteral("near.txt")), nearMissCorpus(size).toUtf8())
                && writeFile(dir.filePath(QStringLiteral("random.txt")), randomNearMissCorpus(size).toUtf8());
        });
    }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// arg: 0 the near-misses, 1 the random ones. Each iteration runs the
// command line with its warnings (timed) and with -q (timed apart): the
// counter "x_quiet" is the first's median over the second's (the target: 2
// at most).
void cliNearMisses(benchmark::State &state)
{
    static NearMissFiles files;
    const QString name = state.range(0) == 0 ? QStringLiteral("near.txt") : QStringLiteral("random.txt");
    const QStringList warned{QStringLiteral("-o"), QStringLiteral("out.c"), name};
    std::vector<double> withWarnings, quiet;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        if (run(warned, files.dir.path()) < 0)
            state.SkipWithError("quendorak failed");
        withWarnings.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        state.PauseTiming();
        start = Clock::now();
        if (run(QStringList{QStringLiteral("-q")} + warned, files.dir.path()) < 0)
            state.SkipWithError("quendorak -q failed");
        quiet.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        state.ResumeTiming();
    }
    state.counters["quiet_ms"] = median(quiet) * 1e3;
    state.counters["x_quiet"] = median(withWarnings) / median(quiet);
}
BENCHMARK(cliNearMisses)->ArgName("random")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

// A folder of `count` small programs.
struct SmallFiles {
    QTemporaryDir dir;
    QStringList names;
    explicit SmallFiles(int count)
    {
        QDir(dir.path()).mkdir(QStringLiteral("in"));
        for (int k = 0; k < count; ++k) {
            names << QStringLiteral("in/%1.txt").arg(k);
            QFile f(dir.filePath(names.back()));
            f.open(QIODevice::WriteOnly);
            f.write("GDebut\n    GEntier x = " + QByteArray::number(k) + ";\n    GAffiche(\"[%entier]\", x);\nGFin\n");
        }
    }
};

SmallFiles &smallFiles(int count)
{
    static SmallFiles two(2000), forty(40000);
    return count == 2000 ? two : forty;
}

// args: files; 0 default -j, 1 -j1; 0 a new output folder each time (its
// removal untimed), 1 the outputs of the last run replaced.
void cliBatch(benchmark::State &state)
{
    SmallFiles &files = smallFiles(int(state.range(0)));
    const QString out = files.dir.filePath(QStringLiteral("out"));
    QStringList args;
    if (state.range(1) == 1)
        args << QStringLiteral("-j1");
    args << QStringLiteral("-q") << QStringLiteral("-d") << QStringLiteral("out") << files.names;
    for (auto _ : state) {
        state.PauseTiming();
        if (state.range(2) == 0)
            QDir(out).removeRecursively();
        ::sync();
        state.ResumeTiming();
        if (run(args, files.dir.path()) < 0)
            state.SkipWithError("quendorak failed");
    }
    state.counters["files_per_s"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(cliBatch)
    ->ArgNames({"files", "j1", "replacing"})
    ->Args({2000, 0, 0})->Args({2000, 1, 0})->Args({2000, 0, 1})->Args({2000, 1, 1})
    ->Args({40000, 0, 0})->Args({40000, 0, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The rate of 40,000 files against that of 2,000, measured in turns so
// that a shared machine's load, which changes over minutes, weighs on both
// alike: 2,000 then 40,000, then the other way round (a run right after a
// large one finds the disk still busy with it, whatever `sync` says).
// args: 0 a new output folder each time (its removal untimed), 1 the
// outputs of the last run replaced.
void cliBatchScaling(benchmark::State &state)
{
    const bool replacing = state.range(0) == 1;
    double seconds[2] = {0, 0};
    const int counts[2] = {2000, 40000};
    int turn = 0;
    for (auto _ : state) {
        double iteration = 0;
        const int first = turn++ % 2;
        for (int k : {first, 1 - first}) {
            SmallFiles &files = smallFiles(counts[k]);
            const QString out = files.dir.filePath(QStringLiteral("out"));
            const QStringList args = QStringList {QStringLiteral("-q"), QStringLiteral("-d"), QStringLiteral("out")} + files.names;
            if (!replacing)
                QDir(out).removeRecursively();
            else if (!QFileInfo::exists(out) && run(args, files.dir.path()) < 0) // outputs to replace
                state.SkipWithError("quendorak failed");
            ::sync();
            const auto start = std::chrono::steady_clock::now();
            if (run(args, files.dir.path()) < 0)
                state.SkipWithError("quendorak failed");
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            seconds[k] += took;
            iteration += took;
        }
        state.SetIterationTime(iteration);
    }
    const double iterations = double(state.iterations());
    const double rate2000 = counts[0] * iterations / seconds[0], rate40000 = counts[1] * iterations / seconds[1];
    state.counters["files_per_s_2000"] = rate2000;
    state.counters["files_per_s_40000"] = rate40000;
    state.counters["x_2000_rate"] = rate40000 / rate2000;
}
BENCHMARK(cliBatchScaling)->ArgNames({"replacing"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

} // namespace

BENCHMARK_MAIN();
