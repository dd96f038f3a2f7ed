/*
 * Turns a pseudo-code file into a native program, and either runs it or writes it out. The
 * arguments are parsed into a Request, then the text is read and checked for warnings, a compiler
 * is chosen, and the build happens in a temporary folder. After that the two paths part: build
 * copies the result to its destination, run starts it and passes on its exit status. Cheap checks
 * come before the build, so a bad destination fails early. Once signals are being caught, each
 * long step is followed by a look for one, and the folder is removed before the process ends.
 */
#include "runcommand.h"
#include "text.h"

#include "input.h"
#include "options.h"
#include "output.h"
#include "paths.h"
#include "warnings.h"

#include "child.h"
#include "crashline.h"
#include "debugbuild.h"
#include "program.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <memory>
#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

// What the command line asked for, fully checked, so that later steps need not look at the
// arguments again. A timeout of 0 means no limit, and an empty executable in a build means that
// the name is still to be derived from the file's.
struct Request {
    bool run = true;
    QString file;
    QStringList programArguments;
    QString executable; // build: where the program goes
    QString compiler;   // --cc, null when not given
    QString encoding;
    int timeout = 0;
    bool quiet = false, strict = false;
    QStringList disabledWarnings;
};

Request parseRequest(const QStringList &arguments)
{
    Request r;
    r.run = arguments.at(1) == QLatin1String("run");
    // The subcommand's name is dropped so that the parser does not take it for FILE. The program's
    // own name stays at index 0, which QCommandLineParser skips.
    QStringList rest = takeWarningOptions(arguments, &r.disabledWarnings);
    rest.removeAt(1);

    QCommandLineParser parser;
    parser.setApplicationDescription(r.run
        ? Text::tr("Converts FILE, compiles it with a C compiler and the console runtime, and runs it with ARGS.\n"
             "The program uses this terminal; its exit status is this command's.")
        : Text::tr("Converts FILE and compiles it with a C compiler and the console runtime into a program."));
    const QCommandLineOption cc(QStringLiteral("cc"), Text::tr("The C compiler (default: $CC, else cc, gcc or clang)."),
                                QStringLiteral("PATH"));
    const QCommandLineOption encoding({QStringLiteral("e"), QStringLiteral("encoding")},
                                      Text::tr("Encoding of FILE (default utf-8)."), QStringLiteral("NAME"), QStringLiteral("utf-8"));
    const QCommandLineOption quiet({QStringLiteral("q"), QStringLiteral("quiet")}, Text::tr("No warnings."));
    const QCommandLineOption strict(QStringLiteral("strict"), Text::tr("A file with warnings is not compiled, exit 1."));
    const QCommandLineOption timeout(QStringLiteral("timeout"),
                                     r.run ? Text::tr("Stop the compiler, and then the program, each after SECONDS (default: none).")
                                           : Text::tr("Stop the compiler after SECONDS (default: none)."),
                                     QStringLiteral("SECONDS"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    Text::tr("Write the program to EXE (default: FILE's name without its extension, here)."),
                                    QStringLiteral("EXE"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, Text::tr("Displays this help."));
    parser.addOptions({cc, encoding, quiet, strict, timeout});
    if (r.run) {
        parser.addPositionalArgument(QStringLiteral("FILE"), Text::tr("The pseudo-code program."), QStringLiteral("FILE [-- ARGS...]"));
        // What follows FILE is the program's.
        parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    } else {
        parser.addOption(output);
        parser.addPositionalArgument(QStringLiteral("FILE"), Text::tr("The pseudo-code program."), QStringLiteral("FILE"));
    }
    parser.addOption(help);
    // parse() rather than process(), which would print errors and help and exit by itself; here
    // both go through this program's own functions.
    if (!parser.parse(rest))
        usageError(parser.errorText());
    // Help comes before the checks on FILE, so that "run --help" works without one.
    if (parser.isSet(help))
        printAndExit(helpText(parser, arguments.at(1)));

    QStringList positional = parser.positionalArguments();
    if (r.run && !positional.isEmpty() && positional.first() == QLatin1String("--"))
        positional.removeFirst();
    // takeFirst() below needs a non-empty list, so this check relies on usageError not returning.
    if (positional.isEmpty())
        usageError(Text::tr("%1 needs a FILE").arg(arguments.at(1)));
    r.file = positional.takeFirst();
    if (r.file == QLatin1String("-") || r.file.isEmpty())
        usageError(Text::tr("%1 needs a FILE; standard input is the program's").arg(arguments.at(1)));
    // One "--" after FILE is the separator and is not passed on; a second one belongs to the
    // program. "run f -- -- x" leaves the arguments "--" and "x".
    if (r.run && !positional.isEmpty() && positional.first() == QLatin1String("--"))
        positional.removeFirst();
    if (!r.run && !positional.isEmpty())
        usageError(Text::tr("build takes one FILE"));
    r.programArguments = positional;
    if (parser.isSet(cc)) {
        r.compiler = parser.value(cc);
        if (r.compiler.isEmpty())
            usageError(Text::tr("--cc needs a compiler"));
    }
    r.encoding = parser.value(encoding);
    r.quiet = parser.isSet(quiet);
    r.strict = parser.isSet(strict);
    // 0 is refused because it stands for "no limit" in the Request. Text that is no whole number,
    // such as "1.5", fails in toInt and is refused too.
    if (parser.isSet(timeout)) {
        bool ok = false;
        r.timeout = parser.value(timeout).toInt(&ok);
        if (!ok || r.timeout < 1)
            usageError(Text::tr("--timeout needs a positive number of seconds, not '%1'").arg(parser.value(timeout)));
    }
    // The output option was added to the parser for build only, and QCommandLineParser warns when
    // asked about an option it does not know.
    if (!r.run) {
        r.executable = parser.isSet(output) ? parser.value(output) : QString();
        if (parser.isSet(output) && r.executable.isEmpty())
            usageError(Text::tr("--output needs a file name"));
    }
    return r;
}

// Shows the warnings; false when --strict makes them fatal.
bool warn(const Request &r, const QString &name, const QString &text)
{
    // With both quiet and strict the warnings must still be collected, since strict decides by
    // their number. Two warnings then give no list, just the one line saying why nothing was
    // compiled.
    if (r.quiet && !r.strict)
        return true;
    const Warnings w = collectWarnings(text, {name, r.disabledWarnings, 1000});
    if (!r.quiet)
        for (const QString &shown : w.shown)
            printError(shown);
    if (w.total > 0 && r.strict) {
        printError(Text::tr("%1: %2 with --strict; not compiled").arg(name, warningCount(w.total)));
        return false;
    }
    if (w.total > 0 && !r.quiet)
        printError(warningCount(w.total));
    return true;
}

// Writes the built program to `destination` as the conversion writes its
// output: a regular file replaced whole, a device, a FIFO or a descriptor
// written in place. A file written anew gets the program's permissions.
bool install(const QString &built, const QString &destination, const QString &name)
{
    QFile in(built);
    if (!in.open(QIODevice::ReadOnly)) {
        printError(Text::tr("%1: cannot read the built program: %2").arg(name, in.errorString()));
        return false;
    }
    const QByteArray bytes = in.readAll();
    // Taken before the write, to tell afterwards whether the destination is a new file or the same
    // one written in place. Taken later, it would equal the second identity and no file would be
    // made executable.
    const paths::Identity before = paths::identityOf(destination);
    const QString error = writeOutput(destination, bytes);
    if (!error.isEmpty()) {
        if (!quendorak::run::Interruptions::received()) // else an interrupted wait for a FIFO's reader
            printError(Text::tr("%1: %2").arg(paths::display(destination), error));
        return false;
    }
    const paths::Identity after = paths::identityOf(destination);
#ifndef Q_OS_WIN
    struct stat st;
    // A destination that kept its identity keeps its own permissions, so a device or FIFO is not
    // touched. The mask drops the file type from the mode and leaves the permission bits: 0100755
    // becomes 0755.
    if (after.valid && !(after == before)
        && (::stat(QFile::encodeName(built).constData(), &st) != 0 || ::chmod(paths::toBytes(destination).constData(), st.st_mode & 07777) != 0)) {
        printError(Text::tr("%1: cannot make it executable: %2").arg(paths::display(destination), paths::lastError()));
        return false;
    }
#endif
    return true;
}

// A temporary folder to build in. For run, one that programs may be
// started from: when the temporary folder does not allow it (mounted
// noexec), the next that does, with a note.
std::unique_ptr<QTemporaryDir> buildFolder(bool run)
{
    const QString pattern = QStringLiteral("quendorak-XXXXXX");
    auto folder = std::make_unique<QTemporaryDir>(QDir::temp().filePath(pattern));
    if (!folder->isValid()) {
        printError(Text::tr("quendorak: cannot create a build folder: %1").arg(folder->errorString()));
        return nullptr;
    }
    // A build merely stores its program here, so a folder that forbids starting programs will do.
    if (!run || quendorak::run::allowsPrograms(folder->path()))
        return folder;
    const QString temp = qEnvironmentVariableIsSet("TMPDIR") ? QStringLiteral("TMPDIR=%1").arg(QDir::tempPath()) : QDir::tempPath();
    const QStringList others {QStringLiteral("/tmp"), QStringLiteral("/var/tmp"),
                              QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)};
    for (const QString &other : others) {
        // Canonical paths are compared so that the folder already tried is skipped even when it is
        // reached through a symbolic link.
        if (other.isEmpty() || QDir(other).canonicalPath() == QDir(QDir::tempPath()).canonicalPath())
            continue;
        // A candidate that does not serve is deleted from disk when this pointer goes out of
        // scope; returning one that does deletes the first folder in the same way.
        auto fallback = std::make_unique<QTemporaryDir>(QDir(other).filePath(pattern));
        if (fallback->isValid() && quendorak::run::allowsPrograms(fallback->path())) {
            printError(Text::tr("quendorak: programs cannot run from %1 (mounted noexec?); building in %2 instead").arg(temp, other));
            return fallback;
        }
    }
    printError(Text::tr("quendorak: programs cannot run from %1 (mounted noexec?), nor from %2; set TMPDIR to a folder where they can")
                   .arg(temp, others.join(QLatin1String(", "))));
    return nullptr;
}

// After a signal that asked this process to end: the build folder removed,
// then the end the signal would have brought.
[[noreturn]] void endAfter(int signal, std::unique_ptr<QTemporaryDir> &folder)
{
    // endAs does not return, so the caller's destructors will not run; without this reset the
    // folder would stay on disk.
    folder.reset();
    quendorak::run::Interruptions::endAs(signal);
}

} // namespace

bool isSubcommand(const QStringList &arguments)
{
    // The name must stand at index 1, where parseRequest reads and removes it; "-q run" is
    // therefore no subcommand.
    return arguments.size() > 1 && (arguments.at(1) == QLatin1String("run") || arguments.at(1) == QLatin1String("build"));
}

int runSubcommand(const QStringList &arguments)
{
    const Request r = parseRequest(arguments);
    const QString name = paths::display(r.file);
    QString text;
    if (!readPseudoCode(r.file, r.encoding, name, &text) || !warn(r, name, text))
        return Failure;

    const quendorak::run::CompilerChoice choice =
        quendorak::run::findCompiler(r.compiler, QProcessEnvironment::systemEnvironment());
    if (!choice.error.isEmpty()) {
        printError(Text::tr("quendorak: %1").arg(choice.error));
        return Failure;
    }
    const quendorak::run::Compiler &compiler = choice.compiler;
#ifndef Q_OS_WIN
    // Only run is refused: build may still make a Windows program on another system.
    if (r.run && compiler.target == quendorak::run::Target::Windows) {
        printError(Text::tr("quendorak: %1 makes Windows programs, which do not run here; use 'quendorak build'")
                       .arg(compiler.program));
        return Failure;
    }
#endif

    QString executable = r.executable;
    // completeBaseName() takes what precedes the last dot, so ".txt" leaves nothing to name the
    // program after.
    if (!r.run && executable.isEmpty() && QFileInfo(r.file).completeBaseName().isEmpty()) {
        printError(Text::tr("%1: no program name comes from a file name that is only an extension; give one with -o EXE").arg(name));
        return Failure;
    }
    // The base name has no folder in it: "src/prog.v2.txt" gives "prog.v2", from which the name
    // for the compiler's target is made.
    if (!r.run && executable.isEmpty())
        executable = quendorak::run::executableName(QFileInfo(r.file).completeBaseName(), compiler.target);
    // A source without an extension can meet this with no -o at all, its base name being its whole
    // name.
    if (!r.run && paths::identityOf(executable) == paths::identityOf(r.file)) {
        printError(Text::tr("%1: the program would overwrite its own source; name another with -o").arg(name));
        return Failure;
    }
    if (!r.run && paths::kindOf(executable) == paths::Kind::Directory) {
        printError(Text::tr("%1: cannot write %2: %3").arg(name, paths::display(executable), paths::errorText(EISDIR)));
        return Failure;
    }

    // Declared before the folder and so destroyed after it: locals go in reverse order.
    const quendorak::run::Interruptions interruptions;
    std::unique_ptr<QTemporaryDir> folder = buildFolder(r.run);
    if (!folder)
        return Failure;
    quendorak::run::BuildOptions options;
    options.timeoutSeconds = r.timeout;
    const quendorak::run::DebugBuild build = quendorak::run::buildProgram(text, name, compiler, folder->path(), options);
    // Asked before build.ok, so that an interrupted build ends by its signal and is not reported
    // as a failed one.
    if (const int signal = quendorak::run::Interruptions::received())
        endAfter(signal, folder);
    const QString &built = build.executable;
    const QString said = build.report.text;
    if (!said.trimmed().isEmpty())
        printError(said.trimmed());
    if (!build.ok) {
        printError(Text::tr("%1: %2").arg(name, build.error));
        return Failure;
    }
    if (!r.run) {
        if (const int signal = quendorak::run::Interruptions::received())
            endAfter(signal, folder); // before a write that may wait (for a FIFO's reader)
        const bool installed = install(built, executable, name);
        // Comes before the return because install prints nothing when a signal broke off its
        // write; the signal then decides how the process ends.
        if (const int signal = quendorak::run::Interruptions::received())
            endAfter(signal, folder);
        return installed ? Success : Failure;
    }

    const QString crashReport = folder->filePath(QStringLiteral("crash-report"));
    quendorak::run::Outcome outcome = quendorak::run::runProgram(built, r.programArguments, r.timeout, crashReport);
    // Needs the report and the program, both inside the folder, so it must happen before the
    // folder is removed.
    if (outcome.kind == quendorak::run::Outcome::Crashed)
        outcome.line = quendorak::run::crashLine(crashReport, built, name);
    // For this kind and the next, code holds a signal number; at the final return it is the
    // program's exit status.
    if (outcome.kind == quendorak::run::Outcome::Interrupted)
        endAfter(outcome.code, folder);
    if (outcome.kind == quendorak::run::Outcome::ReaderLeft)
        endAfter(outcome.code, folder); // as quietly as any command whose reader left
    if (const int signal = quendorak::run::Interruptions::received())
        endAfter(signal, folder);
    QString end = quendorak::run::describeEnd(outcome, name, r.timeout);
    if (outcome.kind == quendorak::run::Outcome::NotStarted && outcome.startError == EACCES)
        end += Text::tr("; if %1 is mounted noexec, set TMPDIR to another folder").arg(QFileInfo(folder->path()).absolutePath());
    // An empty description means that the program ended by itself, and its status is returned
    // unchanged, even when it is not zero.
    if (!end.isEmpty()) {
        printError(end);
        return Failure;
    }
    return outcome.code;
}
