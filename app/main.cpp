// quendorak: converts pseudo-code files to C with the Quendorak library.
#include "batch.h"
#include "codec.h"
#include "input.h"
#include "jobs.h"
#include "options.h"
#include "output.h"
#include "paths.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    guardStandardDescriptors();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quendorak"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUENDORAK_VERSION));

    const Options options = parseOptions(paths::arguments(argc, argv));
    const std::unique_ptr<Codec> codec = Codec::forName(options.encoding);
    if (!codec)
        usageError(QCoreApplication::translate("quendorak", "unknown encoding '%1'").arg(options.encoding));

    std::vector<Job> jobs = planJobs(options);
    refuseOutputsThatAreInputs(jobs);
    removeTemporariesOnSignals();
    return runJobs(jobs, options, *codec, allowedJobs(options.jobs, jobs.size()));
}
