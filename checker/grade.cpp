/*
 * Takes a pupil's program from its path to a verdict for each case. gradePupil finds the file,
 * decodes it, counts its warnings and builds it once in a temporary folder; runCase then runs that
 * executable and lets compareOutputs judge what it printed. If a step before the runs fails, every
 * case gets CompileError with the same reason, so the results hold one entry per case either way.
 */
#include "grade.h"

#include "checkertext.h"

#include "codec.h"
#include "debugbuild.h"
#include "program.h"

#include <quendorak/diagnostics.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace quendorak::checker {

namespace {

// 16 MiB; a file of exactly this size is still accepted.
constexpr qint64 largestProgram = 16 * 1024 * 1024;

// Picks the one line worth showing. A warning printed before "x.cpp:7:1: error: ..." is passed
// over; when no line carries the marker, the first non-empty line stands in, and empty messages
// give an empty string.
QString firstError(const QString &messages)
{
    // gcc's and clang's "error:", in English or French.
    static const QRegularExpression error(QStringLiteral(":\\s*(fatal )?(error|erreur)( fatale)?\\s*:"));
    const QStringList lines = messages.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines)
        if (line.contains(error))
            return line.trimmed();
    return lines.isEmpty() ? QString() : lines.first().trimmed();
}

CaseResult runCase(const QString &executable, const Case &c, const GradeOptions &options)
{
    CaseResult r;
    r.name = c.name;
    QFile expected(c.expected);
    // Opened before the run, so an unreadable file costs no execution. The verdict then stays at
    // its default, Fail.
    if (!expected.open(QIODevice::ReadOnly)) {
        r.detail = CheckerText::tr("cannot read %1: %2").arg(c.expected, expected.errorString());
        return r;
    }
    // A fresh folder per case: what one run writes, the next does not see.
    QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("quendorak-case-XXXXXX")));
    run::ContainedRun request{executable, c.arguments, c.input, folder.path(), options.limits, options.bubblewrap};
    const run::ContainedResult ran = run::runContained(request);
    // Only a normal exit goes on to the comparison. The other endings return here with `expected`
    // and `output` left empty, and an exit code is not looked at: the printed text alone decides.
    switch (ran.kind) {
    case run::ContainedResult::NotStarted:
        r.verdict = Verdict::Crash;
        r.detail = CheckerText::tr("the program could not be started: %1").arg(ran.detail);
        return r;
    case run::ContainedResult::TimedOut:
        r.verdict = Verdict::Timeout;
        r.detail = CheckerText::tr("still running after %1 s").arg(options.limits.seconds);
        return r;
    case run::ContainedResult::OutputLimit:
        r.verdict = Verdict::OutputLimit;
        r.detail = CheckerText::tr("printed more than %1 bytes; the rest was dropped").arg(options.limits.output);
        return r;
    case run::ContainedResult::Crashed:
        r.verdict = Verdict::Crash;
        r.detail = CheckerText::tr("stopped on signal %1 (%2)").arg(ran.code).arg(run::signalName(ran.code));
        return r;
    case run::ContainedResult::Exited:
        break;
    }
    r.expected = QString::fromUtf8(expected.readAll());
    r.output = QString::fromUtf8(ran.output);
    const Difference d = compareOutputs(r.expected, r.output, options.comparison);
    if (d.same) {
        r.verdict = Verdict::Pass;
        return r;
    }
    r.verdict = Verdict::Fail;
    // Both lines go into one arg() call, which substitutes them in a single pass. With chained
    // calls, a "%3" printed by the program would be taken for a placeholder.
    r.detail = CheckerText::tr("line %1: expected %2, got %3").arg(d.line).arg(visible(d.expected), visible(d.got));
    return r;
}

} // namespace

int PupilResult::passed() const
{
    return int(std::count_if(results.begin(), results.end(), [](const CaseResult &r) { return r.verdict == Verdict::Pass; }));
}

// Fixed words, not translated: the reports use them as JSON and CSV values and as CSS class names,
// so a change here must also reach the style sheet in html().
QString verdictName(Verdict verdict)
{
    // Having no default label lets a compiler warn when a new Verdict is not handled; verdictText
    // does the same.
    switch (verdict) {
    case Verdict::Pass: return QStringLiteral("pass");
    case Verdict::Fail: return QStringLiteral("fail");
    case Verdict::Timeout: return QStringLiteral("timeout");
    case Verdict::Crash: return QStringLiteral("crash");
    case Verdict::OutputLimit: return QStringLiteral("output-limit");
    case Verdict::CompileError: return QStringLiteral("compile-error");
    }
    return QString();
}

QString verdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Pass: return CheckerText::tr("passed");
    case Verdict::Fail: return CheckerText::tr("wrong output");
    case Verdict::Timeout: return CheckerText::tr("too long");
    case Verdict::Crash: return CheckerText::tr("crashed");
    case Verdict::OutputLimit: return CheckerText::tr("too much output");
    case Verdict::CompileError: return CheckerText::tr("does not compile");
    }
    return QString();
}

QString passedText(int passed, qsizetype cases)
{
    // tr() fills %n from `passed` and chooses the plural form by it; %1 is left for arg().
    return CheckerText::tr("%n of %1 cases passed", nullptr, passed).arg(cases);
}

QString pupilProgram(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (info.isFile())
        return path;
    if (!info.isDir()) {
        *error = CheckerText::tr("%1: no such file or folder").arg(path);
        return QString();
    }
    const QStringList found = QDir(path).entryList({QStringLiteral("*.qdk"), QStringLiteral("*.algo"), QStringLiteral("*.txt")},
                                                   QDir::Files, QDir::Name);
    // None and several are both errors, since nothing would tell which file to grade.
    if (found.size() != 1) {
        *error = found.isEmpty() ? CheckerText::tr("%1: no pseudo-code file (.qdk, .algo or .txt) in this folder").arg(path)
                                 : CheckerText::tr("%1: several pseudo-code files in this folder: %2").arg(path, found.join(QStringLiteral(", ")));
        return QString();
    }
    return QDir(path).filePath(found.first());
}

QString pupilName(const QString &path)
{
    const QFileInfo info(path);
    return info.isDir() ? QDir(path).dirName() : info.completeBaseName();
}

PupilResult gradePupil(const QString &path, const QVector<Case> &cases, const GradeOptions &options,
                       const std::function<void()> &progress)
{
    PupilResult result;
    result.pupil = pupilName(path);
    // Ends the grading early. Progress is still called once per case, so a caller that counts the
    // calls reaches the same total as after real runs.
    const auto failAll = [&](const QString &why) {
        result.compileError = why;
        for (const Case &c : cases) {
            result.results << CaseResult{c.name, Verdict::CompileError, why, QString(), QString()};
            if (progress)
                progress();
        }
        return result;
    };
    QString error;
    result.file = pupilProgram(path, &error);
    if (result.file.isEmpty())
        return failAll(error);

    QFile file(result.file);
    // The size is checked only once the file is open, which is why isOpen() can tell the two
    // failures apart in the message.
    if (!file.open(QIODevice::ReadOnly) || file.size() > largestProgram)
        return failAll(CheckerText::tr("cannot read %1: %2").arg(result.file, file.isOpen() ? CheckerText::tr("too large") : file.errorString()));
    // forName may yield no codec, so decoding is conditional and the test below has to tell an
    // unknown encoding from text that failed to decode.
    const std::unique_ptr<Codec> codec = Codec::forName(options.encoding);
    const Codec::Decoded decoded = codec ? codec->decode(file.readAll()) : Codec::Decoded{};
    if (!codec || !decoded.error.isEmpty())
        return failAll(codec ? decoded.error : CheckerText::tr("unknown encoding '%1'").arg(options.encoding));
    // Only the number of findings is kept, for the reports; they do not stop the build.
    qsizetype total = 0;
    quendorak::diagnose(decoded.text, options.disabledWarnings, 0, &total);
    result.warnings = int(total);

    const run::CompilerChoice choice = run::findCompiler(options.compiler, QProcessEnvironment::systemEnvironment());
    if (!choice.error.isEmpty())
        return failAll(choice.error);
    // Holds the executable that every case runs, so it has to live until the loop below is done;
    // it is deleted when this function returns.
    QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("quendorak-XXXXXX")));
    if (!folder.isValid())
        return failAll(CheckerText::tr("cannot create a build folder: %1").arg(folder.errorString()));
    const run::DebugBuild build = run::buildProgram(decoded.text, QFileInfo(result.file).fileName(), choice.compiler, folder.path());
    if (!build.ok) {
        // The compiler's own message is preferred; build.error serves when the report has no text.
        const QString said = firstError(build.report.text);
        return failAll(said.isEmpty() ? build.error : said);
    }
    // A program run as another user (when grading as root) must reach it.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    for (const Case &c : cases) {
        result.results << runCase(build.executable, c, options);
        if (progress)
            progress();
    }
    return result;
}

} // namespace quendorak::checker
