/*
 * Parses the conversion's command line into Options and holds the output helpers for messages and
 * standard output. parseOptions first lets takeWarningOptions pull out the -W words, gives the
 * rest to Qt's parser, then checks values and combinations; a bad one ends in usageError, which
 * prints and exits. Failures to write to stderr cannot be reported there, so printError remembers
 * them in a shared flag that messagesLost returns.
 */
#include "options.h"
#include "text.h"

#include <quendorak/diagnostics.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

QString helpText(const QCommandLineParser &parser, const QString &subcommand)
{
    // The usage line names the program as typed; it is shown by its name.
    QString text = parser.helpText();
    const QString typed = QCoreApplication::arguments().value(0);
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    // Only the first line is searched, so the same words further down stay as they are. An empty
    // name is kept out because indexOf would find it at 0 and the replacement would be inserted
    // there.
    const qsizetype at = typed.isEmpty() ? -1 : text.left(lineEnd).indexOf(typed);
    if (at >= 0)
        text.replace(at, typed.size(), subcommand.isEmpty() ? QStringLiteral("quendorak") : QStringLiteral("quendorak ") + subcommand);
    return text;
}

[[noreturn]] void printAndExit(const QString &text)
{
    // Help that could not be written exits as a failure, so a script sees the lost output.
    std::exit(writeStdout(text.toLocal8Bit()) ? Success : Failure);
}

// Returns the arguments without their -W words and leaves the silenced codes in *disabled, which
// must not be null. Words are taken in order, so the last one for a code wins.
QStringList takeWarningOptions(const QStringList &arguments, QStringList *disabled)
{
    // The options of the conversion and of the subcommands that take an
    // argument in the next word.
    static const QStringList takeArgument {
        QStringLiteral("-o"), QStringLiteral("--output"), QStringLiteral("-d"), QStringLiteral("--output-dir"),
        QStringLiteral("-e"), QStringLiteral("--encoding"), QStringLiteral("-j"), QStringLiteral("--jobs"),
        QStringLiteral("--max-input-size"), QStringLiteral("--cc"), QStringLiteral("--timeout"), QStringLiteral("--cases"),
        QStringLiteral("--report"), QStringLiteral("--tolerance"), QStringLiteral("--memory"), QStringLiteral("--output-limit"),
        QStringLiteral("--function")};
    const QStringList codes = quendorak::diagnosticCodes();
    QStringList rest;
    bool optionsEnded = false, isArgument = false;
    for (const QString &arg : arguments) {
        // The program's own name, an option's argument and whatever follows "--" pass through even
        // when they start with -W: in "-o -Wx", -Wx is a file name.
        if (optionsEnded || isArgument || rest.isEmpty() || !arg.startsWith(QLatin1String("-W"))) {
            // A "--" that is itself an option's argument, as in "-o --", does not end the options.
            optionsEnded = optionsEnded || (arg == QLatin1String("--") && !rest.isEmpty() && !isArgument);
            // Set for the next word. An argument cannot claim another one: in "-o -o x" the second
            // -o is the file name and x is an ordinary word.
            isArgument = !optionsEnded && !isArgument && !rest.isEmpty() && takeArgument.contains(arg);
            rest << arg;
            continue;
        }
        const bool off = arg.startsWith(QLatin1String("-Wno-"));
        // Skips "-Wno-" (5 characters) or "-W" (2), which leaves the bare code.
        const QString code = arg.mid(off ? 5 : 2);
        if (!codes.contains(code))
            usageError(Text::tr("unknown warning '%1' in '%2'; the warnings are: %3")
                           .arg(code, arg, codes.join(QLatin1String(", "))));
        // Removing first keeps a code from being listed twice and is all that -WCODE needs to undo
        // an earlier -Wno-CODE.
        disabled->removeAll(code);
        if (off)
            disabled->append(code);
    }
    return rest;
}

namespace {

// The words joined by ", " in lines of at most 76 characters.
QString wrapped(const QStringList &words, const QString &lineBreak)
{
    QString text, line;
    for (const QString &word : words) {
        // The 2 counts the separator: after a line of 70 a word of 4 makes 76 and fits, one of 5
        // starts a new line. An overlong word gets a line to itself.
        if (!line.isEmpty() && line.size() + word.size() + 2 > 76) {
            text += line + QLatin1Char(',') + lineBreak;
            line.clear();
        } else if (!line.isEmpty()) {
            line += QLatin1String(", ");
        }
        line += word;
    }
    return text + line;
}

// "4G", "500M", "64k", "1000": bytes, with K, M, G or T for powers of
// 1024 (and an optional "iB" or "B"); 0 when not a size.
qint64 parseSize(const QString &text)
{
    const QString units = QStringLiteral("KMGT");
    QString s = text.trimmed().toUpper();
    // "64KiB" becomes "64K" here, while "64KB" and "64B" lose only the B below. The size test
    // keeps the index of the character before "IB" in range.
    if (s.endsWith(QLatin1String("IB")) && s.size() > 2 && units.contains(s.at(s.size() - 3)))
        s.chop(2);
    else if (s.endsWith(QLatin1Char('B')))
        s.chop(1);
    int shift = 0;
    const qsizetype unitAt = s.isEmpty() ? -1 : units.indexOf(s.back());
    if (unitAt >= 0) {
        // The position in "KMGT" gives the power: K is at 0 and shifts by 10, G is at 2 and shifts
        // by 30, so "4G" becomes 4294967296.
        shift = 10 * int(unitAt + 1);
        s.chop(1);
    }
    bool ok = false;
    const qint64 n = s.trimmed().toLongLong(&ok);
    // The bound is shifted down instead of the number up, so the test itself cannot overflow: with
    // T the largest number accepted is 8388607. Zero and negative numbers fail too, which leaves 0
    // free to mean "not a size".
    if (!ok || n < 1 || s.trimmed().startsWith(QLatin1Char('+')) || n > (std::numeric_limits<qint64>::max() >> shift))
        return 0;
    return n << shift;
}

} // namespace

namespace {
// Stays set once a message is lost; atomic, so that several threads may set it.
std::atomic<bool> lostMessages {false};
}

void printError(const QString &line)
{
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    const bool written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr) == std::size_t(bytes.size());
    // With descriptor 2 closed at start the write goes to /dev/null and succeeds, so that case has
    // to be asked for separately.
    if (std::fflush(stderr) != 0 || !written || std::ferror(stderr) || standardDescriptorClosed(2)) {
        lostMessages = true;
        // Clears the stream's error mark, or the next message would count as lost even if it was
        // written.
        std::clearerr(stderr);
    }
}

bool messagesLost()
{
    return lostMessages;
}

bool writeStdout(const QByteArray &bytes)
{
    // Standard output is on /dev/null in this case, so writing would seem to succeed.
    if (standardDescriptorClosed(1)) {
        printError(Text::tr("quendorak: cannot write standard output: it is closed"));
        return false;
    }
    // Keeps an older errno from being reported as the reason; if none is set by the failure, EIO
    // stands in below.
    errno = 0;
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    // The stream may buffer, so a full disk can show only at the flush. A short fwrite leaves the
    // error mark that ferror reads.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return true;
    const int error = errno;
    printError(Text::tr("quendorak: cannot write standard output: %1").arg(QString::fromLocal8Bit(std::strerror(error ? error : EIO))));
    return false;
}

// Never returns, so callers may go on as if the condition they tested were met.
[[noreturn]] void usageError(const QString &reason)
{
    printError(Text::tr("quendorak: %1").arg(reason));
    printError(Text::tr("Try 'quendorak --help' for more information."));
    std::exit(UsageError);
}

// Returns only options that are consistent: at least one input, and several only with an output
// directory. Help, version and usage errors exit from inside.
Options parseOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Text::tr(
        "Converts programs written in the French-keyword pseudo-language to C.\n"
        "With no FILE, or with -, reads standard input and writes standard output.\n"
        "quendorak run FILE [-- ARGS...] also compiles and runs it; quendorak build FILE [-o EXE]\n"
        "compiles it (see quendorak run --help).\n"
        "Exit status: 0 all converted, 1 some input failed, 2 usage error.\n"
        "-Wno-CODE silences one kind of warning, -WCODE brings it back; the kinds:\n  %1")
        .arg(wrapped(quendorak::diagnosticCodes(), QStringLiteral("\n  ")))
        + QLatin1Char('\n') + Text::tr(
        "The other commands, each with its --help: quendorak trace FILE (the trace table),\n"
        "quendorak test FILE... (checks against a teacher's cases), quendorak flowchart FILE\n"
        "(the flowcharts), quendorak serve (the classroom server)."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    Text::tr("Write the C text to FILE (only with one input)."), QStringLiteral("FILE"));
    const QCommandLineOption outputDir({QStringLiteral("d"), QStringLiteral("output-dir")},
                                       Text::tr("Write each input's C text to DIR/NAME.c (DIR is created if missing)."),
                                       QStringLiteral("DIR"));
    const QCommandLineOption encoding({QStringLiteral("e"), QStringLiteral("encoding")},
                                      Text::tr("Encoding of input and output: utf-8 (default), windows-1252, latin1, "
                                         "cp850, iso-8859-15, utf-16, ..."),
                                      QStringLiteral("NAME"), QStringLiteral("utf-8"));
    const QCommandLineOption quiet({QStringLiteral("q"), QStringLiteral("quiet")}, Text::tr("No warnings."));
    const QCommandLineOption strict(QStringLiteral("strict"), Text::tr("A file with warnings fails: nothing written for it, exit 1."));
    const QCommandLineOption jobs({QStringLiteral("j"), QStringLiteral("jobs")},
                                  Text::tr("Threads at once: inputs converted side by side, or the pieces of one large input (default and most: the number of cores)."), QStringLiteral("N"));
    const QCommandLineOption maxInputSize(QStringLiteral("max-input-size"),
                                          Text::tr("Refuse an input of more than SIZE bytes; K, M and G mean KiB, MiB and GiB (default: 2G)."),
                                          QStringLiteral("SIZE"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, Text::tr("Displays this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, Text::tr("Displays version information."));
    parser.addOptions({output, outputDir, encoding, quiet, strict, jobs, maxInputSize, help, version});
    parser.addPositionalArgument(QStringLiteral("FILE"), Text::tr("Pseudo-code files to convert."), QStringLiteral("[FILE...]"));

    QStringList disabled;
    // parse() reports an error instead of exiting as process() would, so the message and exit
    // status come from usageError.
    if (!parser.parse(takeWarningOptions(arguments, &disabled)))
        usageError(parser.errorText());
    // Asked before the checks below, so help is shown even beside options that contradict each
    // other.
    if (parser.isSet(help))
        printAndExit(helpText(parser, QString()));
    if (parser.isSet(version))
        printAndExit(QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion()));

    Options o;
    o.inputs = parser.positionalArguments();
    if (o.inputs.isEmpty())
        o.inputs << QStringLiteral("-");
    o.encoding = parser.value(encoding);
    o.disabledWarnings = disabled;
    o.quiet = parser.isSet(quiet);
    o.strict = parser.isSet(strict);
    if (parser.isSet(output)) {
        o.output = parser.value(output);
        if (o.output.isEmpty())
            usageError(Text::tr("--output needs a file name"));
        // "-o -" means standard output, which an empty name stands for. The option still counts as
        // set, so the checks below refuse it together with --output-dir.
        if (o.output == QLatin1String("-"))
            o.output.clear();
    }
    if (parser.isSet(outputDir)) {
        o.outputDir = parser.value(outputDir);
        if (o.outputDir.isEmpty())
            usageError(Text::tr("--output-dir needs a directory name"));
    }
    if (parser.isSet(jobs)) {
        bool ok = false;
        o.jobs = parser.value(jobs).toInt(&ok);
        // Zero is refused here, since allowedJobs would take it for no request.
        if (!ok || o.jobs < 1)
            usageError(Text::tr("--jobs needs a positive number, not '%1'").arg(parser.value(jobs)));
    }
    if (parser.isSet(maxInputSize)) {
        o.maxInputSize = parseSize(parser.value(maxInputSize));
        // parseSize gives 0 for text that is not a size as well as for one too large for 64 bits.
        if (o.maxInputSize < 1)
            usageError(Text::tr("--max-input-size needs a size such as 500M or 4G, not '%1'").arg(parser.value(maxInputSize)));
    }
    if (parser.isSet(output) && parser.isSet(outputDir))
        usageError(Text::tr("--output and --output-dir cannot be used together"));
    if (o.inputs.size() > 1 && parser.isSet(output))
        usageError(Text::tr("--output takes one input; use --output-dir for several"));
    if (o.inputs.size() > 1 && !parser.isSet(outputDir)) {
        // A mistyped command ("quendorak tset prog.txt"): a first word of
        // small letters that names no file.
        const QString &first = o.inputs.first();
        static const QRegularExpression word(QStringLiteral("^[a-z]+$"));
        // If a file of that name exists, the word was probably meant as an input and the general
        // message applies.
        if (word.match(first).hasMatch() && !QFileInfo::exists(first))
            usageError(Text::tr("'%1' is neither a command (run, build, trace, test, flowchart, serve) nor a file").arg(first));
        usageError(Text::tr("several inputs need --output-dir"));
    }
    return o;
}
