// quendorak: converts pseudo-code files to C with the Quendorak library,
// and with "run" or "build" compiles and runs one.
#include "batch.h"
#include "text.h"
#include "codec.h"
#include "flowchartcommand.h"
#include "input.h"
#include "jobs.h"
#include "options.h"
#include "output.h"
#include "paths.h"
#include "runcommand.h"
#include "testcommand.h"
#include "tracecommand.h"
#include "translator.h"

#include <QCoreApplication>

// Hands a subcommand's arguments to its own runner, and otherwise parses the options, plans the
// jobs and runs them. The subcommands are tested first because parseOptions would take their names
// for input files.
int main(int argc, char **argv)
{
    // Comes before the application object, so that descriptors opened by Qt are not recorded as
    // inherited.
    guardStandardDescriptors();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quendorak"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUENDORAK_VERSION));
    installTranslations(app);

    const QStringList arguments = paths::arguments(argc, argv);
    if (isFlowchartCommand(arguments))
        return runFlowchartCommand(arguments);
    if (isTraceCommand(arguments))
        return runTraceCommand(arguments);
    if (isTestCommand(arguments))
        return runTestCommand(arguments);
    if (isSubcommand(arguments))
        return runSubcommand(arguments);
    const Options options = parseOptions(arguments);
    const std::unique_ptr<Codec> codec = Codec::forName(options.encoding);
    if (!codec)
        usageError(Text::tr("unknown encoding '%1'").arg(options.encoding));

    std::vector<Job> jobs = planJobs(options);
    // Has to follow planJobs, which sets the outputs, and precede runJobs, so that refusals are in
    // place before anything is written.
    refuseOutputsThatAreInputs(jobs);
    removeTemporariesOnSignals();
    return runJobs(jobs, options, *codec, allowedJobs(options.jobs, jobs.size()));
}
