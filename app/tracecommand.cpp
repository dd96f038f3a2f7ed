/*
 * Builds a pseudo-code program with debugging information, runs it under the debugger and prints
 * the table of its steps. The steps go in order: read the text, show its warnings, make sure a
 * debugger is there, build in a temporary folder, trace, print. Each stage that fails ends the
 * command with a message or Failure, and a pending signal is acted upon after the two long stages,
 * the build and the trace. When the program ran to an exit code, that code becomes the command's
 * own.
 */
#include "tracecommand.h"

#include "input.h"
#include "options.h"
#include "paths.h"
#include "text.h"
#include "warnings.h"

#include "debugbuild.h"
#include "debugger.h"
#include "interruptions.h"
#include "trace.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// What the command line asked for. A timeout of 0 means no time limit; given options must be at
// least 1, so 0 cannot be asked for.
struct Request {
    QString file, encoding, compiler, format = QStringLiteral("text");
    QStringList programArguments, disabledWarnings;
    int maxSteps = 10000, timeout = 0;
    bool quiet = false;
};

// Reads an option's value as a whole number of at least 1. toInt also refuses fractions and
// numbers too large for an int, so "2.5" and "3000000000" both end in the usage error.
int positive(const QCommandLineParser &parser, const QCommandLineOption &option)
{
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok || value < 1)
        usageError(Text::tr("--%1 needs a positive whole number, not '%2'").arg(option.names().last(), parser.value(option)));
    return value;
}

Request parseRequest(const QStringList &arguments)
{
    Request r;
    QStringList rest = takeWarningOptions(arguments, &r.disabledWarnings);
    rest.removeAt(1);
    QCommandLineParser parser;
    parser.setApplicationDescription(Text::tr("Runs FILE one pseudo-code line at a time, its input from this command's, "
                                              "and prints the trace table: each line run, the variables after it, what it printed."));
    const QCommandLineOption format(QStringLiteral("format"), Text::tr("text (default), csv, json or html."), QStringLiteral("FORMAT"), QStringLiteral("text"));
    const QCommandLineOption maxSteps(QStringLiteral("max-steps"), Text::tr("Stop after N steps (default 10000)."), QStringLiteral("N"));
    const QCommandLineOption timeout(QStringLiteral("timeout"), Text::tr("Stop the program after SECONDS (default: none)."), QStringLiteral("SECONDS"));
    const QCommandLineOption cc(QStringLiteral("cc"), Text::tr("The C compiler (default: $CC, else cc, gcc or clang)."), QStringLiteral("PATH"));
    const QCommandLineOption encoding({QStringLiteral("e"), QStringLiteral("encoding")}, Text::tr("Encoding of FILE (default utf-8)."), QStringLiteral("NAME"), QStringLiteral("utf-8"));
    const QCommandLineOption quiet({QStringLiteral("q"), QStringLiteral("quiet")}, Text::tr("No warnings."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, Text::tr("Displays this help."));
    parser.addOptions({format, maxSteps, timeout, cc, encoding, quiet, help});
    parser.addPositionalArgument(QStringLiteral("FILE"), Text::tr("The pseudo-code program."), QStringLiteral("FILE [-- ARGS...]"));
    // Everything after FILE belongs to the traced program, even what looks like an option here: in
    // `trace FILE --quiet` the program receives --quiet. This command's own options must come
    // before FILE.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    if (!parser.parse(rest))
        usageError(parser.errorText());
    if (parser.isSet(help))
        printAndExit(helpText(parser, arguments.at(1)));
    QStringList positional = parser.positionalArguments();
    // "-" is refused as a file name because standard input is the traced program's input.
    if (positional.isEmpty() || positional.first().isEmpty() || positional.first() == QLatin1String("-"))
        usageError(Text::tr("trace needs a FILE"));
    r.file = positional.takeFirst();
    // The parser keeps a "--" that follows FILE as a plain argument, so it is removed here. Only
    // the first goes: `FILE -- a -- b` passes a, -- and b.
    if (!positional.isEmpty() && positional.first() == QLatin1String("--"))
        positional.removeFirst();
    r.programArguments = positional;
    r.format = parser.value(format);
    // Letter case counts, so "CSV" is refused. The choice of output in runTraceCommand relies on
    // this check and takes whatever is left as text.
    if (!QStringList{QStringLiteral("text"), QStringLiteral("csv"), QStringLiteral("json"), QStringLiteral("html")}.contains(r.format))
        usageError(Text::tr("--format is text, csv, json or html, not '%1'").arg(r.format));
    if (parser.isSet(maxSteps))
        r.maxSteps = positive(parser, maxSteps);
    if (parser.isSet(timeout))
        r.timeout = positive(parser, timeout);
    r.compiler = parser.value(cc);
    r.encoding = parser.value(encoding);
    r.quiet = parser.isSet(quiet);
    return r;
}

// The columns of the terminal on standard output, or 0 when there is none, as with a pipe or a
// file, or when its size is not known.
int terminalWidth()
{
    struct winsize size {};
    if (isatty(1) && ioctl(1, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 0;
}

} // namespace

bool isTraceCommand(const QStringList &arguments)
{
    return arguments.size() > 1 && arguments.at(1) == QLatin1String("trace");
}

int runTraceCommand(const QStringList &arguments)
{
    const Request r = parseRequest(arguments);
    const QString name = paths::display(r.file);
    QString text;
    if (!readPseudoCode(r.file, r.encoding, name, &text))
        return Failure;
    // Warnings do not stop the trace; --quiet saves looking for them at all.
    if (!r.quiet) {
        const Warnings w = collectWarnings(text, {name, r.disabledWarnings, 1000});
        for (const QString &shown : w.shown)
            printError(shown);
    }

    // Asked before the folder is made and the compiler run, since neither is of use without a
    // debugger.
    const QString noDebugger = quendorak::run::Debugger::unavailable();
    if (!noDebugger.isEmpty()) {
        printError(Text::tr("quendorak: %1").arg(noDebugger));
        return Failure;
    }
    // A signal that asks to end (Ctrl-C, SIGTERM, ...) stops gdb and the
    // program and removes the build folder first, then ends as it would have.
    const quendorak::run::Interruptions interruptions;
    QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("quendorak-XXXXXX")));
    // The folder is removed by hand because endAs ends the process, and the destructor would then
    // not run. With no signal received this does nothing, so it can be called after any stage.
    const auto endIfAsked = [&folder] {
        if (const int signal = quendorak::run::Interruptions::received()) {
            folder.remove();
            quendorak::run::Interruptions::endAs(signal);
        }
    };
    if (!folder.isValid()) {
        printError(Text::tr("quendorak: cannot create a build folder: %1").arg(folder.errorString()));
        return Failure;
    }
    const QString sourceName = QFileInfo(r.file).fileName();
    const quendorak::run::DebugBuild build = quendorak::run::buildForDebugging(
        text, sourceName, r.compiler, folder.path());
    // Comes before the build's result is looked at, so that a build cut short by Ctrl-C ends as an
    // interruption and not as a failed build.
    endIfAsked();
    // Printed whether or not the build succeeded, and left out when it is blank.
    if (!build.report.text.trimmed().isEmpty())
        printError(build.report.text.trimmed());
    // A failure that left no executable path is reported under the command's name; one that has a
    // path is reported under the program's file name.
    if (!build.ok && build.executable.isEmpty()) {
        printError(Text::tr("quendorak: %1").arg(build.error));
        return Failure;
    }
    if (!build.ok) {
        printError(Text::tr("%1: %2").arg(name, build.error));
        return Failure;
    }
    const QString built = build.executable;

    QString error;
    const quendorak::run::TraceTable table = quendorak::run::traceProgram(
        {built, r.programArguments, sourceName, text, r.maxSteps, r.timeout, 0}, &error);
    endIfAsked(); // gdb and the program were stopped when traceProgram's debugger went
    if (!error.isEmpty()) {
        printError(Text::tr("quendorak: %1").arg(error));
        return Failure;
    }
    QByteArray out;
    if (r.format == QLatin1String("csv"))
        out = table.csv();
    else if (r.format == QLatin1String("json"))
        out = table.json();
    else if (r.format == QLatin1String("html"))
        out = table.html(Text::tr("Trace of %1").arg(name));
    else
        out = table.text(terminalWidth()).toLocal8Bit();
    // fwrite may only fill the buffer, so the flush is needed to learn whether the table really
    // went out.
    if (std::fwrite(out.constData(), 1, size_t(out.size()), stdout) != size_t(out.size()) || std::fflush(stdout) != 0) {
        printError(Text::tr("quendorak: cannot write the standard output"));
        return Failure;
    }
    // A negative code means the program gave no exit status to pass on. The table of the steps so
    // far is already printed; the reason it ended follows as an error. Otherwise a program that
    // exits with 3 makes this command exit with 3.
    if (table.exitCode < 0) {
        printError(table.end);
        return Failure;
    }
    return table.exitCode;
}
