/*
 * Builds a pupil's program on a pool thread, then runs it on a pseudo-terminal and reports through
 * signals. start() makes a temporary folder and gives its path to build(); when the future
 * finishes, launch() announces the outcome and starts the process. What goes wrong before the
 * program starts is reported through the same ended signal as the program's own end, so a listener
 * has one place to clean up.
 */
#include "programrun.h"
#include "servetext.h"

#include "debugbuild.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QtConcurrent>

#include <unistd.h>

namespace quendorak::serve {

namespace {

constexpr int cpuSeconds = 10;
constexpr int wallSeconds = 600;
constexpr qint64 outputLimit = 2 * 1024 * 1024;
const QString sourceName = QStringLiteral("programme.qdk");

BuildOutcome build(const QString &pseudo, const QString &folder, const QString &bubblewrap)
{
    run::BuildOptions options;
    options.bubblewrap = bubblewrap;
    options.programName = QStringLiteral("programme");
    BuildOutcome outcome;
    run::DebugBuild built;
    // Caught on the worker thread, so that it becomes an ordinary outcome with ok still false
    // instead of coming out of watcher.result() in launch().
    try {
        built = run::buildProgram(pseudo, sourceName, QString(), folder, options);
    } catch (const std::bad_alloc &) {
        outcome.error = ServeText::tr("the program is too large to convert");
        return outcome;
    }
    outcome.ok = built.ok;
    outcome.error = built.error;
    // In the pupil's words, at the pseudo-code's lines; the build folder's
    // path means nothing to the pupil.
    outcome.messages = built.report.text.replace(folder + QLatin1Char('/'), QString());
    return outcome;
}

QString endName(run::PtyProcess::End end)
{
    switch (end) {
    case run::PtyProcess::Exited: return QStringLiteral("exited");
    case run::PtyProcess::Crashed: return QStringLiteral("crashed");
    case run::PtyProcess::TimedOut: return QStringLiteral("timeout");
    case run::PtyProcess::OutputLimit: return QStringLiteral("output-limit");
    case run::PtyProcess::Stopped: return QStringLiteral("stopped");
    }
    return QString();
}

} // namespace

ProgramRun::ProgramRun(QString bubblewrap, QObject *parent)
    : QObject(parent), bubblewrap(std::move(bubblewrap))
{
    // The watcher belongs to this object's thread, so launch() runs there and may touch the
    // members freely, which build() must not do.
    connect(&watcher, &QFutureWatcher<BuildOutcome>::finished, this, [this] { launch(watcher.result()); });
    connect(&process, &run::PtyProcess::output, this, &ProgramRun::output);
    connect(&process, &run::PtyProcess::finished, this, [this](run::PtyProcess::End end, int code) {
        emit ended(endName(end), code, QString());
    });
}

ProgramRun::~ProgramRun()
{
    // The build's thread works on the folder: it ends before the folder goes.
    watcher.waitForFinished();
}

void ProgramRun::start(const QString &pseudo, int columns_, int rows_)
{
    columns = columns_;
    rows = rows_;
    stopping = false;
    // Replacing the pointer deletes the previous folder with its contents, so start() must not be
    // called while an earlier build or program still uses it.
    folder = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("quendorak-serve-XXXXXX")));
    if (!folder->isValid()) {
        emit ended(QStringLiteral("not-started"), 0, folder->errorString());
        return;
    }
    // Mode 0711: others may pass through the folder to a path they know, but cannot list it.
    if (geteuid() == 0) // the program runs as a user of its own, who must reach it
        QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    watcher.setFuture(QtConcurrent::run(build, pseudo, folder->path(), bubblewrap));
}

void ProgramRun::stop()
{
    // Three cases: a running program is stopped, a build is left to finish and launch() then gives
    // up, and with neither there is nothing to do and no signal.
    if (process.running()) {
        process.stop();
    } else if (watcher.isRunning()) {
        stopping = true; // once built, it is not started
    }
}

void ProgramRun::launch(const BuildOutcome &outcome)
{
    // Sent before the stopping test: a stop during a successful build gives built with ok true,
    // then ended with "stopped".
    emit built(outcome);
    if (!outcome.ok) {
        emit ended(QStringLiteral("not-started"), 0, outcome.error);
        return;
    }
    if (stopping) {
        emit ended(QStringLiteral("stopped"), 0, QString());
        return;
    }
    const QString work = QDir(folder->path()).filePath(QStringLiteral("work"));
    QDir().mkpath(work);
    run::ContainedRun request;
    request.executable = QDir(folder->path()).filePath(QStringLiteral("programme"));
    request.folder = work;
    request.limits.seconds = cpuSeconds;
    request.limits.output = outputLimit;
    request.bubblewrap = bubblewrap;
    QString error;
    if (!process.start(request, columns, rows, wallSeconds, &error))
        emit ended(QStringLiteral("not-started"), 0, error);
}

} // namespace quendorak::serve
