#include "batch.h"
#include "text.h"

#include "convert.h"
#include "input.h"
#include "jobs.h"
#include "output.h"
#include "paths.h"
#include "tasks.h"

#include <QCoreApplication>
#include <QMutex>

#include <atomic>
#include <cstdio>
#include <memory>
#include <new>
#include <utility>

#ifdef Q_OS_WIN
#include <io.h>
#define isatty _isatty
#define STDERR_FILENO 2
#else
#include <unistd.h>
#endif

namespace {

// The outputs of a batch written before they are synced together: every
// temporary file stays registered for removal on a signal (temporaries.cpp
// has room for 4096).
constexpr std::size_t outputsSyncedTogether = 2048;

// Inputs from this size are decoded, converted and written piece by piece.
constexpr qsizetype streamedFrom = 2 * 1024 * 1024;


struct Outcome {
    bool ok = true;
    bool finished = false;
    QStringList messages; // already formatted, in order
    qsizetype warnings = 0;
    QByteArray toStdout;
    // An output written whole but not yet committed: its failure, if any,
    // is the last message.
    std::unique_ptr<OutputStream> pending;
    QString pendingName;
};

// Commits the outcome's pending output: only then is it reported written.
void settle(Outcome &outcome)
{
    if (!outcome.pending)
        return;
    const QString error = outcome.pending->commit();
    outcome.pending.reset();
    if (!error.isEmpty()) {
        outcome.ok = false;
        outcome.messages << QStringLiteral("%1: %2").arg(paths::display(outcome.pendingName), error);
    }
}

// With `defer`, a written output is left pending in the outcome for the
// caller to settle.
Outcome convertOne(const Job &job, const Codec &codec, const Options &options, int threads, bool defer)
{
    const bool strict = options.strict, quiet = options.quiet;
    Outcome outcome;
    auto fail = [&](const QString &why) {
        outcome.ok = false;
        outcome.messages << QStringLiteral("%1: %2").arg(job.name(), why);
        return std::move(outcome);
    };
    if (!job.refusal.isEmpty())
        return fail(job.refusal);

    // Quiet and not strict: no one will see or count the warnings.
    const WarningRequest request{job.name(), options.disabledWarnings, quiet ? 0 : 1000};
    const WarningRequest *asked = strict || !quiet ? &request : nullptr;
    // A large file written to a file is decoded, converted and written
    // piece by piece; anything else, or a file that only reading it whole
    // can answer for, is read whole.
    DecodedFile file;
    if (!job.output.isEmpty() && job.input != QLatin1String("-"))
        file = decodeFileInPieces(job.input, codec, options.maxInputSize, streamedFrom);
    Converted converted;
    if (file.decoded) {
        converted = convertAndStream(std::move(file.text), file.bom, codec, asked, threads, job.output);
    } else {
        Input in = job.input == QLatin1String("-") ? readStdin(options.maxInputSize) : readFile(job.input, options.maxInputSize);
        if (in.tooLarge)
            return fail(Text::tr("%1; --max-input-size SIZE sets another").arg(in.error));
        if (!in.error.isEmpty())
            return fail(in.error);
        converted = convertBytes(std::move(in.bytes), codec, asked, threads);
        if (!converted.error.isEmpty())
            return fail(converted.error);
    }

    const bool toFile = !job.output.isEmpty();
    const auto write = [&] {
        if (converted.written) {
            outcome.pending = std::move(converted.written);
        } else {
            outcome.pending = std::make_unique<OutputStream>(job.output);
            outcome.pending->write(converted.output);
            converted.output = QByteArray();
        }
        outcome.pendingName = job.output;
        if (defer)
            outcome.pending->setAside();
        else
            settle(outcome);
    };
    // Without --strict the output is written while the warnings of a large
    // text are still being looked for; with it, they decide whether it is.
    if (!strict && toFile)
        write();
    const Warnings &found = converted.warnings();
    outcome.warnings = found.total;
    // Any failure to write comes after the warnings.
    const QStringList writeFailure = outcome.messages;
    outcome.messages = found.shown;
    if (!quiet && found.total > found.shown.size())
        outcome.messages << Text::tr("%1: %2 more warnings not shown").arg(job.name()).arg(found.total - found.shown.size());
    outcome.messages << writeFailure;
    if (strict && outcome.warnings > 0)
        return fail(Text::tr("%1 with --strict; nothing written").arg(warningCount(outcome.warnings)));

    if (!toFile)
        outcome.toStdout = std::move(converted.output);
    else if (strict)
        write();
    return outcome;
}

// One input, with running out of memory reported as that input's failure:
// nothing is written for it, and the other inputs go on.
// `threads` may convert its text at once.
Outcome runOne(const Job &job, const Codec &codec, const Options &options, int threads = 1, bool defer = false)
{
    try {
        return convertOne(job, codec, options, threads, defer);
    } catch (const std::bad_alloc &) {
        Outcome outcome;
        outcome.ok = false;
        outcome.messages << Text::tr("%1: out of memory").arg(job.name());
        return outcome;
    }
}

// Prints outcomes in input order as they become ready, and a one-line count
// of finished inputs on a terminal's standard error.
class Reporter
{
public:
    Reporter(std::size_t total, bool progress) : m_outcomes(total), m_progress(progress) {}

    void finished(std::size_t index, Outcome outcome)
    {
        QMutexLocker lock(&m_mutex);
        m_outcomes[index] = std::move(outcome);
        m_outcomes[index].finished = true;
        ++m_done;
        while (m_next < m_outcomes.size() && m_outcomes[m_next].finished) {
            print(m_outcomes[m_next]);
            m_outcomes[m_next] = Outcome {true, true, {}, 0, {}, {}, {}}; // release its texts
            ++m_next;
        }
        if (m_progress) {
            const QByteArray line = Text::tr("[%1/%2] converting").arg(m_done).arg(m_outcomes.size()).toLocal8Bit();
            std::fprintf(stderr, "\r%s", line.constData());
            std::fflush(stderr);
        }
    }

    // Both read under the lock, so that ThreadSanitizer sees the hand-off
    // from the pool's threads (the pool's own is inside Qt, out of its view).
    int status()
    {
        QMutexLocker lock(&m_mutex);
        if (m_progress) {
            std::fputs("\r\033[K", stderr);
            std::fflush(stderr);
        }
        return m_status;
    }
    qsizetype warnings()
    {
        QMutexLocker lock(&m_mutex);
        return m_warnings;
    }

private:
    void print(const Outcome &o)
    {
        if (m_progress)
            std::fputs("\r\033[K", stderr);
        if (!o.toStdout.isEmpty() && !writeStdout(o.toStdout))
            m_status = Failure;
        for (const QString &m : o.messages)
            printError(m);
        m_warnings += o.warnings;
        if (!o.ok)
            m_status = Failure;
    }

    QMutex m_mutex;
    std::vector<Outcome> m_outcomes;
    std::size_t m_next = 0, m_done = 0;
    const bool m_progress;
    int m_status = Success;
    qsizetype m_warnings = 0;
};

} // namespace

int runJobs(const std::vector<Job> &jobs, const Options &options, const Codec &codec, int threads)
{
    if (!options.outputDir.isEmpty()) {
        QString why;
        if (!paths::makePath(options.outputDir, &why)) {
            printError(Text::tr("quendorak: cannot create directory '%1': %2").arg(paths::display(options.outputDir), why));
            return Failure;
        }
    }
    Reporter reporter(jobs.size(), jobs.size() > 1 && !options.quiet && isatty(STDERR_FILENO));
    if (jobs.size() == 1 || threads == 1) {
        // A single input may convert on every thread allowed.
        const int perJob = jobs.size() == 1 ? allowedJobs(options.jobs, std::size_t(-1)) : 1;
        for (std::size_t i = 0; i < jobs.size(); ++i)
            reporter.finished(i, runOne(jobs[i], codec, options, perJob));
    } else {
        // In rounds: the round's inputs are converted and their outputs
        // written on every thread, then all synced, then put in place, each
        // reported once it is on disk, on every thread. Written first and
        // synced together, the files share the metadata blocks that each
        // fsync would otherwise write again; renamed only once all are
        // synced, none dirties the folder that the others' fsyncs would then
        // write again (its blocks are many in a large folder). Each thread
        // takes the next job until none is left; the calling thread is one
        // of them, so the batch ends even when no other thread can be
        // started.
        std::vector<Outcome> held(std::min(outputsSyncedTogether, jobs.size()));
        for (std::size_t first = 0; first < jobs.size(); first += held.size()) {
            const std::size_t count = std::min(held.size(), jobs.size() - first);
            // Calls `each` with every index of the round, on every thread.
            const auto onEvery = [&](const auto &each) {
                std::atomic<std::size_t> next {0};
                runOnThreads(threads, [&] {
                    for (std::size_t k; (k = next++) < count;)
                        each(k);
                });
            };
            onEvery([&](std::size_t k) { held[k] = runOne(jobs[first + k], codec, options, 1, true); });
            onEvery([&](std::size_t k) {
                if (held[k].pending)
                    held[k].pending->sync();
            });
            onEvery([&](std::size_t k) {
                settle(held[k]);
                reporter.finished(first + k, std::move(held[k]));
            });
        }
    }
    const int status = reporter.status();
    if (reporter.warnings() > 0 && !options.quiet)
        printError(warningCount(reporter.warnings()));
    return status == Success && messagesLost() ? Failure : status;
}
