/*
 * Turns the parsed options into a list of conversions and decides which may run and how many at
 * once. planJobs pairs each input with its output, refuseOutputsThatAreInputs then marks the jobs
 * that would overwrite an input, and allowedJobs bounds the threads. Bad combinations end the
 * program through usageError, while a refusal is stored in its job and leaves the others
 * untouched.
 */
#include "jobs.h"
#include "text.h"

#include "paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <algorithm>

#ifndef Q_OS_WIN
#include <sys/resource.h>
#endif

QString Job::name() const
{
    return input == QLatin1String("-") ? QStringLiteral("<stdin>") : paths::display(input);
}

std::vector<Job> planJobs(const Options &options)
{
    std::vector<Job> jobs;
    // Without a directory only the first input is used; parseOptions has made sure that there is
    // exactly one.
    if (options.outputDir.isEmpty()) {
        jobs.push_back({options.inputs.first(), options.output, {}});
        return jobs;
    }
    const QString &dir = options.outputDir;
    if (paths::kindOf(dir) == paths::Kind::Other)
        usageError(Text::tr("'%1' is not a directory").arg(paths::display(dir)));
    QHash<QString, QString> taken;
    for (const QString &input : options.inputs) {
        if (input == QLatin1String("-"))
            usageError(Text::tr("standard input cannot be converted with --output-dir"));
        const QFileInfo info(input);
        // Only the last suffix goes: "a.b.txt" gives "a.b.c". A name such as ".algo" has an empty
        // base, so the whole name is kept and gives ".algo.c".
        QString name = info.completeBaseName();
        if (name.isEmpty())
            name = info.fileName();
        const QString target = QDir(dir).filePath(name + QStringLiteral(".c"));
        // "x/a.txt" and "y/a.algo" both give "a.c"; the second would replace the first.
        if (taken.contains(name))
            usageError(Text::tr("'%1' and '%2' would both write '%3'").arg(paths::display(taken.value(name)), paths::display(input), paths::display(target)));
        taken.insert(name, input);
        jobs.push_back({input, target, {}});
    }
    return jobs;
}

void refuseOutputsThatAreInputs(std::vector<Job> &jobs)
{
    // Each input's file, by device and inode, and the first job reading it.
    QHash<QPair<quint64, quint64>, std::size_t> inputs;
    inputs.reserve(qsizetype(jobs.size()));
    // The map is complete before any output is looked up, because a job's output may be the input
    // of a later job.
    for (std::size_t k = 0; k < jobs.size(); ++k) {
        const bool isStdin = jobs[k].input == QLatin1String("-");
        const paths::Identity id = isStdin ? paths::identityOfStdin() : paths::identityOf(jobs[k].input);
        if (id.valid && !inputs.contains({id.device, id.inode}))
            inputs.insert({id.device, id.inode}, k);
    }
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        Job &job = jobs[i];
        if (job.output.isEmpty() || !job.refusal.isEmpty())
            continue;
        const paths::Identity out = paths::identityOf(job.output);
        const auto found = out.valid ? inputs.constFind({out.device, out.inode}) : inputs.constEnd();
        // An output without a valid identity matches nothing and is left to run.
        if (found == inputs.constEnd())
            continue;
        if (*found == i)
            job.refusal = Text::tr("the output '%1' is the input itself; nothing written").arg(paths::display(job.output));
        else
            job.refusal = Text::tr("the output '%1' is the input '%2'; nothing written").arg(paths::display(job.output), jobs[*found].name());
    }
}

int allowedJobs(int requested, std::size_t jobCount)
{
    int allowed = std::max(1, QThread::idealThreadCount());
#ifndef Q_OS_WIN
    // A conversion holds at most two descriptors at once; keep some for the
    // rest of the process.
    struct rlimit limit;
    // A limit of 256 allows (256 - 32) / 4 = 56; a limit of 20 would go negative and is raised to
    // 1.
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        allowed = std::min<long long>(allowed, std::max<long long>(1, (static_cast<long long>(limit.rlim_cur) - 32) / 4));
#endif
    // A request can lower the number but not raise it; zero or less means no request.
    if (requested > 0)
        allowed = std::min(allowed, requested);
    // The job count is capped before the cast so that it fits an int, and no jobs still gives 1.
    return std::max(1, std::min<int>(allowed, int(std::min<std::size_t>(jobCount, 1 << 20))));
}
