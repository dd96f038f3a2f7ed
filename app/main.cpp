// quendorak: converts pseudo-code files to C with the Quendorak library.
#include "codec.h"
#include "convert.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QThreadPool>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#ifdef Q_OS_WIN
#include <io.h>
#define isatty _isatty
#define STDERR_FILENO 2
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

enum ExitCode { Success = 0, Failure = 1, UsageError = 2 };

const QString stdinName = QStringLiteral("-");

struct Job {
    QString input;  // a path, or "-" for standard input
    QString output; // a path, or empty for standard output
    QString name() const { return input == stdinName ? QStringLiteral("<stdin>") : input; }
};

struct Outcome {
    bool ok = true;
    QStringList messages; // already formatted, in order
    qsizetype warnings = 0;
    QByteArray toStdout;
};

void printErr(const QString &line)
{
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
}

[[noreturn]] void usageError(const QString &reason)
{
    printErr(QStringLiteral("quendorak: %1").arg(reason));
    printErr(QStringLiteral("Try 'quendorak --help' for more information."));
    std::exit(UsageError);
}

// Whether two paths name one file, after resolving symbolic links (and, on
// Unix, hard links too). `output` need not exist yet.
bool sameFile(const QString &input, const QString &output)
{
#ifndef Q_OS_WIN
    struct stat a, b;
    if (::stat(QFile::encodeName(input).constData(), &a) == 0 && ::stat(QFile::encodeName(output).constData(), &b) == 0)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
#endif
    const QFileInfo out(output);
    const QString in = QFileInfo(input).canonicalFilePath();
    const QString dir = QFileInfo(out.absolutePath()).canonicalFilePath();
    return !in.isEmpty() && !dir.isEmpty() && in == dir + QLatin1Char('/') + out.fileName();
}

QString warningCount(qsizetype n)
{
    return n == 1 ? QStringLiteral("1 warning") : QStringLiteral("%1 warnings").arg(n);
}

Outcome convertOne(const Job &job, const Codec &codec, bool strict, bool quiet)
{
    Outcome outcome;
    auto fail = [&](const QString &why) {
        outcome.ok = false;
        outcome.messages << QStringLiteral("%1: %2").arg(job.name(), why);
        return outcome;
    };

    QByteArray bytes;
    if (job.input == stdinName) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read standard input"));
        bytes = in.readAll();
    } else {
        const QFileInfo info(job.input);
        if (!info.exists())
            return fail(QStringLiteral("no such file"));
        if (info.isDir())
            return fail(QStringLiteral("is a directory"));
        if (!job.output.isEmpty() && sameFile(job.input, job.output))
            return fail(QStringLiteral("the output '%1' is the input itself; nothing written").arg(job.output));
        QFile in(job.input);
        if (!in.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read: %1").arg(in.errorString()));
        bytes = in.readAll();
        if (in.error() != QFileDevice::NoError)
            return fail(QStringLiteral("cannot read: %1").arg(in.errorString()));
    }

    // Quiet and not strict: no one will see or count the warnings.
    Converted converted = convertBytes(std::move(bytes), codec, strict || !quiet);
    if (!converted.error.isEmpty())
        return fail(converted.error);

    const Diagnostics &found = converted.diagnostics;
    outcome.warnings = found.total;
    if (!quiet) {
        for (const Diagnostic &d : found.kept)
            outcome.messages << QStringLiteral("%1:%2:%3: warning: %4").arg(job.name()).arg(d.line).arg(d.column).arg(d.message);
        if (found.total > found.kept.size())
            outcome.messages << QStringLiteral("%1: %2 more warnings not shown").arg(job.name()).arg(found.total - found.kept.size());
    }
    if (strict && outcome.warnings > 0)
        return fail(QStringLiteral("%1 with --strict; nothing written").arg(warningCount(outcome.warnings)));

    if (job.output.isEmpty()) {
        outcome.toStdout = std::move(converted.output);
        return outcome;
    }
    // Written whole or not at all: an existing file is replaced only by a
    // complete one.
    QSaveFile out(job.output);
    if (!out.open(QIODevice::WriteOnly) || out.write(converted.output) != converted.output.size() || !out.commit()) {
        outcome.ok = false;
        outcome.messages << QStringLiteral("%1: cannot write: %2").arg(job.output, out.errorString());
    }
    return outcome;
}

// One input, with running out of memory reported as that input's failure:
// nothing is written for it, and the other inputs go on.
Outcome run(const Job &job, const Codec &codec, bool strict, bool quiet)
{
    try {
        return convertOne(job, codec, strict, quiet);
    } catch (const std::bad_alloc &) {
        Outcome outcome;
        outcome.ok = false;
        outcome.messages << QStringLiteral("%1: out of memory").arg(job.name());
        return outcome;
    }
}

// A one-line count of finished inputs on a terminal's standard error.
class Progress
{
public:
    Progress(int total, bool enabled) : m_total(total), m_enabled(enabled) {}
    void step()
    {
        const int done = ++m_done;
        if (!m_enabled)
            return;
        QMutexLocker lock(&m_mutex);
        std::fprintf(stderr, "\r[%d/%d] converting", done, m_total);
        std::fflush(stderr);
    }
    void clear()
    {
        if (m_enabled) {
            std::fputs("\r\033[K", stderr);
            std::fflush(stderr);
        }
    }

private:
    const int m_total;
    const bool m_enabled;
    std::atomic<int> m_done {0};
    QMutex m_mutex;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quendorak"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUENDORAK_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Converts programs written in the French-keyword pseudo-language to C.\n"
        "With no FILE, or with -, reads standard input and writes standard output.\n"
        "Exit status: 0 all converted, 1 some input failed, 2 usage error."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("Write the C text to FILE (only with one input)."), QStringLiteral("FILE"));
    const QCommandLineOption outputDir({QStringLiteral("d"), QStringLiteral("output-dir")},
                                       QStringLiteral("Write each input's C text to DIR/NAME.c (DIR is created if missing)."),
                                       QStringLiteral("DIR"));
    const QCommandLineOption encoding({QStringLiteral("e"), QStringLiteral("encoding")},
                                      QStringLiteral("Encoding of input and output: utf-8 (default), windows-1252, latin1, "
                                                     "cp850, iso-8859-15, ..."),
                                      QStringLiteral("NAME"), QStringLiteral("utf-8"));
    const QCommandLineOption quiet({QStringLiteral("q"), QStringLiteral("quiet")}, QStringLiteral("No warnings."));
    const QCommandLineOption strict(QStringLiteral("strict"),
                                    QStringLiteral("A file with warnings fails: nothing written for it, exit 1."));
    const QCommandLineOption jobs({QStringLiteral("j"), QStringLiteral("jobs")},
                                  QStringLiteral("Conversions at once (default: all cores)."), QStringLiteral("N"));
    parser.addOptions({output, outputDir, encoding, quiet, strict, jobs});
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Pseudo-code files to convert."), QStringLiteral("[FILE...]"));

    if (!parser.parse(QCoreApplication::arguments()))
        usageError(parser.errorText());
    if (parser.isSet(help))
        parser.showHelp(Success);
    if (parser.isSet(version))
        parser.showVersion();

    const std::unique_ptr<Codec> codec = Codec::forName(parser.value(encoding));
    if (!codec)
        usageError(QStringLiteral("unknown encoding '%1'").arg(parser.value(encoding)));

    int threads = QThread::idealThreadCount();
    if (parser.isSet(jobs)) {
        bool ok = false;
        threads = parser.value(jobs).toInt(&ok);
        if (!ok || threads < 1)
            usageError(QStringLiteral("--jobs needs a positive number, not '%1'").arg(parser.value(jobs)));
    }

    QStringList inputs = parser.positionalArguments();
    if (inputs.isEmpty())
        inputs << stdinName;
    if (parser.isSet(output) && parser.isSet(outputDir))
        usageError(QStringLiteral("--output and --output-dir cannot be used together"));
    if (inputs.size() > 1 && parser.isSet(output))
        usageError(QStringLiteral("--output takes one input; use --output-dir for several"));
    if (inputs.size() > 1 && !parser.isSet(outputDir))
        usageError(QStringLiteral("several inputs need --output-dir"));

    std::vector<Job> work;
    if (parser.isSet(outputDir)) {
        const QString dir = parser.value(outputDir);
        const QFileInfo dirInfo(dir);
        if (dirInfo.exists() && !dirInfo.isDir())
            usageError(QStringLiteral("'%1' is not a directory").arg(dir));
        // Output names come only from the inputs' file names, so no input
        // path can lead a write outside DIR.
        QHash<QString, QString> taken;
        for (const QString &input : inputs) {
            if (input == stdinName)
                usageError(QStringLiteral("standard input cannot be converted with --output-dir"));
            const QFileInfo info(input);
            QString name = info.completeBaseName();
            if (name.isEmpty())
                name = info.fileName();
            const QString target = QDir(dir).filePath(name + QStringLiteral(".c"));
            if (taken.contains(name))
                usageError(QStringLiteral("'%1' and '%2' would both write '%3'").arg(taken.value(name), input, target));
            taken.insert(name, input);
            work.push_back({input, target});
        }
        if (!dirInfo.exists() && !QDir().mkpath(dir)) {
            printErr(QStringLiteral("quendorak: cannot create directory '%1'").arg(dir));
            return Failure;
        }
    } else {
        const QString target = parser.value(output);
        work.push_back({inputs.first(), target == stdinName ? QString() : target});
    }

    const bool beQuiet = parser.isSet(quiet);
    const bool beStrict = parser.isSet(strict);
    std::vector<Outcome> outcomes(work.size());
    if (work.size() == 1) {
        outcomes[0] = run(work[0], *codec, beStrict, beQuiet);
    } else {
        Progress progress(int(work.size()), !beQuiet && isatty(STDERR_FILENO));
        QThreadPool pool;
        pool.setMaxThreadCount(threads);
        for (std::size_t i = 0; i < work.size(); ++i) {
            pool.start([&, i] {
                outcomes[i] = run(work[i], *codec, beStrict, beQuiet);
                progress.step();
            });
        }
        pool.waitForDone();
        progress.clear();
    }

    int status = Success;
    qsizetype warnings = 0;
    for (const Outcome &o : outcomes) {
        if (!o.toStdout.isEmpty()) {
            std::fwrite(o.toStdout.constData(), 1, std::size_t(o.toStdout.size()), stdout);
            std::fflush(stdout);
            if (std::ferror(stdout)) {
                printErr(QStringLiteral("quendorak: cannot write standard output"));
                status = Failure;
            }
        }
        for (const QString &m : o.messages)
            printErr(m);
        warnings += o.warnings;
        if (!o.ok)
            status = Failure;
    }
    if (warnings > 0 && !beQuiet)
        printErr(warningCount(warnings));
    return status;
}
