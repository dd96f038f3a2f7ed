/*
 * Grades pupils' programs against a set of cases and prints the results or writes them to a
 * report. The arguments become a Request, the cases are found once, and then threads share the
 * pupils through one atomic counter, each result being stored at its pupil's own index. Printing
 * starts after the threads have been joined, so the lines follow the order of the command line
 * however the grading was spread. The exit status is Success only when each pupil passed as many
 * cases as there are and the output could be written.
 */
#include "testcommand.h"

#include "options.h"
#include "paths.h"
#include "text.h"

#include "report.h"
#include "tasks.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace ck = quendorak::checker;

namespace {

// What the command line asked for. The defaults in options hold unless an option replaces them,
// and jobs stays 0 when the number of threads is left to the machine.
struct Request {
    QStringList pupils;
    QString casesFolder, report;
    ck::GradeOptions options;
    bool requireSandbox = false;
    int jobs = 0;
};

// Reads an option's value as a decimal number no smaller than `least`. The message takes the last
// of the option's names, which is the long one: for {"j", "jobs"} it says --jobs.
double number(const QCommandLineParser &parser, const QCommandLineOption &option, double least)
{
    bool ok = false;
    const double value = parser.value(option).toDouble(&ok);
    if (!ok || value < least)
        usageError(Text::tr("--%1 needs a number of at least %2, not '%3'").arg(option.names().last()).arg(least).arg(parser.value(option)));
    return value;
}

Request parseRequest(const QStringList &arguments)
{
    Request r;
    QStringList rest = takeWarningOptions(arguments, &r.options.disabledWarnings);
    // Drops the word "test". The program's name stays in front, because QCommandLineParser::parse
    // skips the first entry and would otherwise lose a real argument.
    rest.removeAt(1);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        Text::tr("Converts, builds and runs each program once per case (NAME.input, NAME.expected, NAME.args),\n"
                 "contained, and compares its output with the expected one."));
    const QCommandLineOption cases(QStringLiteral("cases"), Text::tr("The folder of the cases (default: the folder named after FILE, else FILE's folder)."), QStringLiteral("DIR"));
    const QCommandLineOption report(QStringLiteral("report"), Text::tr("Write the class's results to FILE (.html, .csv or .json)."), QStringLiteral("FILE"));
    const QCommandLineOption ignoreCase(QStringLiteral("ignore-case"), Text::tr("Letter case does not count."));
    const QCommandLineOption ignoreSpace(QStringLiteral("ignore-space"), Text::tr("Spacing within lines does not count."));
    const QCommandLineOption tolerance(QStringLiteral("tolerance"), Text::tr("Numbers are equal within X (12.500000 and 12.5)."), QStringLiteral("X"));
    const QCommandLineOption timeout(QStringLiteral("timeout"), Text::tr("Stop a case after SECONDS, wall and CPU (default 5)."), QStringLiteral("SECONDS"));
    const QCommandLineOption memory(QStringLiteral("memory"), Text::tr("Memory of a program, in MB (default 256)."), QStringLiteral("MB"));
    const QCommandLineOption output(QStringLiteral("output-limit"), Text::tr("Output kept of a case, in KB (default 1024)."), QStringLiteral("KB"));
    const QCommandLineOption cc(QStringLiteral("cc"), Text::tr("The C compiler (default: $CC, else cc, gcc or clang)."), QStringLiteral("PATH"));
    const QCommandLineOption encoding({QStringLiteral("e"), QStringLiteral("encoding")}, Text::tr("Encoding of the programs (default utf-8)."), QStringLiteral("NAME"), QStringLiteral("utf-8"));
    const QCommandLineOption jobs({QStringLiteral("j"), QStringLiteral("jobs")}, Text::tr("Pupils graded at once (default: all cores)."), QStringLiteral("N"));
    const QCommandLineOption sandbox(QStringLiteral("require-sandbox"), Text::tr("Refuse to run without bubblewrap."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, Text::tr("Displays this help."));
    parser.addOptions({cases, report, ignoreCase, ignoreSpace, tolerance, timeout, memory, output, cc, encoding, jobs, sandbox, help});
    parser.addPositionalArgument(QStringLiteral("FILE"), Text::tr("A pupil's program, or a folder holding one; several with --report."),
                                 QStringLiteral("FILE..."));
    if (!parser.parse(rest))
        usageError(parser.errorText());
    // Help is answered before the checks below, so that `test --help` works without a FILE.
    if (parser.isSet(help))
        printAndExit(helpText(parser, arguments.at(1)));
    r.pupils = parser.positionalArguments();
    if (r.pupils.isEmpty())
        usageError(Text::tr("test needs a FILE"));
    r.casesFolder = parser.value(cases);
    r.report = parser.value(report);
    if (parser.isSet(report)) {
        const QString suffix = QFileInfo(r.report).suffix().toLower();
        if (suffix != QLatin1String("html") && suffix != QLatin1String("csv") && suffix != QLatin1String("json"))
            usageError(Text::tr("--report writes .html, .csv or .json, not '%1'").arg(r.report));
    }
    // Without --cases the cases are looked for beside the first program only, which would be wrong
    // for the others.
    if (r.pupils.size() > 1 && r.casesFolder.isEmpty())
        usageError(Text::tr("several programs need --cases DIR"));
    r.options.comparison.ignoreCase = parser.isSet(ignoreCase);
    r.options.comparison.ignoreSpace = parser.isSet(ignoreSpace);
    if (parser.isSet(tolerance))
        r.options.comparison.tolerance = number(parser, tolerance, 0);
    // An option left out keeps the default of GradeOptions. Fractions are accepted but cut:
    // --timeout 2.9 gives 2 seconds, and the least value of 1 keeps the cut from reaching 0.
    if (parser.isSet(timeout))
        r.options.limits.seconds = int(number(parser, timeout, 1));
    // Made 64-bit before it is multiplied: 4096 MB is 4294967296 bytes, which an int cannot hold.
    // A fraction of a megabyte is dropped first, so 16.5 counts as 16.
    if (parser.isSet(memory))
        r.options.limits.memory = qint64(number(parser, memory, 16)) * 1024 * 1024;
    if (parser.isSet(output))
        r.options.limits.output = qint64(number(parser, output, 1)) * 1024;
    if (parser.isSet(jobs))
        r.jobs = int(number(parser, jobs, 1));
    r.options.compiler = parser.value(cc);
    r.options.encoding = parser.value(encoding);
    r.requireSandbox = parser.isSet(sandbox);
    return r;
}

// A progress bar on a terminal: "[#####.....] 12/150".
class Progress {
public:
    // Nothing is drawn when standard error is not a terminal or there is at most one step. This
    // also keeps a total of 0 from reaching the division in step().
    explicit Progress(int total) : m_total(total), m_shown(isatty(2) && total > 1) {}
    void step()
    {
        // The grading threads call this at the same time. The lock covers the drawing as well as
        // the count, so bars are neither mixed nor drawn out of order.
        const QMutexLocker lock(&m_mutex);
        ++m_done;
        if (!m_shown)
            return;
        // Whole-number division rounds down, so the bar is full only at the last step: 75 of 150
        // fills 15 places, 149 of 150 fills 29.
        const int width = 30, filled = m_done * width / m_total;
        std::fprintf(stderr, "\r[%s%s] %d/%d", QByteArray(filled, '#').constData(),
                     QByteArray(width - filled, '.').constData(), m_done, m_total);
        // The carriage return keeps redrawing the same line; the last step leaves it, so that what
        // is printed next starts on a line of its own.
        if (m_done == m_total)
            std::fputc('\n', stderr);
        std::fflush(stderr);
    }

private:
    QMutex m_mutex;
    int m_total, m_done = 0;
    bool m_shown;
};

bool writeReport(const ck::Report &report, const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    // HTML needs no test of its own: parseRequest has refused any suffix but the three, with
    // letter case ignored as it is here.
    const QByteArray bytes = suffix == QLatin1String("csv") ? ck::csv(report, ck::csvSeparator())
        : suffix == QLatin1String("json")                  ? ck::json(report)
                                                           : ck::html(report);
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed write
    // leaves an earlier report as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        printError(Text::tr("quendorak: cannot write %1: %2").arg(paths::display(path), file.errorString()));
        return false;
    }
    return true;
}

void print(const QString &line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

} // namespace

// The first argument is the program's name, so the command is the second. parseRequest removes
// that second entry unchecked and counts on this test having been made.
bool isTestCommand(const QStringList &arguments)
{
    return arguments.size() > 1 && arguments.at(1) == QLatin1String("test");
}

int runTestCommand(const QStringList &arguments)
{
    Request r = parseRequest(arguments);
    // casesBeside is reached with a single pupil only, since parseRequest demands --cases for
    // several.
    const ck::CaseList list = r.casesFolder.isEmpty() ? ck::casesBeside(r.pupils.first()) : ck::findCases(r.casesFolder);
    if (!list.error.isEmpty()) {
        printError(Text::tr("quendorak: %1").arg(list.error));
        return UsageError;
    }
    r.options.bubblewrap = quendorak::run::findBubblewrap();
    // An empty path means there is no bubblewrap. It ends the command before anything is run if
    // --require-sandbox was given; otherwise the grading goes on after the message.
    if (r.options.bubblewrap.isEmpty()) {
        if (r.requireSandbox) {
            printError(Text::tr("quendorak: bubblewrap is not installed (sudo apt-get install bubblewrap), and --require-sandbox was given"));
            return UsageError;
        }
        printError(Text::tr("quendorak: bubblewrap is not installed: the programs run with time, memory and output limits, "
                            "but files and network are not isolated (sudo apt-get install bubblewrap)"));
    }

    ck::Report report;
    for (const ck::Case &c : list.cases)
        report.cases << c.name;
    // Sized before the threads start: each of them then assigns to an element of its own, without
    // a lock and without moving the others.
    report.pupils.resize(r.pupils.size());
    // One step for each pupil and case: 3 pupils with 50 cases make 150.
    Progress progress(int(r.pupils.size() * list.cases.size()));
    // Each thread takes the next pupil; fewer threads when they cannot be had.
    std::atomic<qsizetype> next{0};
    // More threads than pupils would find nothing to do: 8 jobs for 3 pupils give 3 threads.
    const int threads = std::min<int>(r.jobs > 0 ? r.jobs : QThread::idealThreadCount(), int(r.pupils.size()));
    // The locals can be captured by reference because runOnThreads returns only after its helpers
    // are joined. With 3 pupils and 2 threads the counter hands out 0, 1 and 2; the 3 and 4 that
    // follow end the two loops.
    runOnThreads(threads, [&] {
        for (qsizetype i = next++; i < r.pupils.size(); i = next++)
            report.pupils[i] = ck::gradePupil(r.pupils.at(i), list.cases, r.options, [&] { progress.step(); });
    });

    bool allPassed = true;
    // A single pupil without a report gets a line for each case; otherwise each pupil gets one
    // summary line.
    const bool one = r.pupils.size() == 1 && r.report.isEmpty();
    for (const ck::PupilResult &p : report.pupils) {
        allPassed = allPassed && p.passed() == report.cases.size();
        if (!one) {
            print(QStringLiteral("%1  %2/%3%4").arg(p.pupil).arg(p.passed()).arg(report.cases.size())
                      .arg(p.compileError.isEmpty() ? QString() : QStringLiteral("  ") + p.compileError));
            continue;
        }
        if (p.file.isEmpty()) // no program there: the reason names the path
            printError(Text::tr("quendorak: %1").arg(p.compileError));
        else if (!p.compileError.isEmpty())
            printError(Text::tr("%1: does not compile: %2").arg(paths::display(p.file), p.compileError));
        for (const ck::CaseResult &c : p.results) {
            // Cases with the CompileError verdict are passed over, as the reason was printed once
            // above and would be repeated for each of them.
            if (c.verdict == ck::Verdict::Pass)
                print(QStringLiteral("ok   %1").arg(c.name));
            else if (c.verdict != ck::Verdict::CompileError)
                print(QStringLiteral("FAIL %1: %2").arg(c.name, c.detail));
        }
        print(ck::passedText(p.passed(), report.cases.size()));
    }
    if (!r.report.isEmpty() && !writeReport(report, r.report))
        return Failure;
    // Lines may still be in stdio's buffer. Flushing here lets a failure, such as a full disk,
    // show in the exit status.
    if (std::fflush(stdout) != 0)
        return Failure;
    return allPassed ? Success : Failure;
}
