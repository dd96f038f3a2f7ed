/*
 * Builds a pupil's program, runs it under gdb on a pseudo-terminal and reports its stops as JSON.
 * start() builds, opens the terminal, launches gdb and asks it to run to the entry; from then on
 * the debugger's signal drives stopped(), the terminal's notifier drives readOutput(), and move()
 * asks for the next stop. `last` holds the previous stop, which paired with the new one makes a
 * trace row. Exit, crash, limits and failures all go through end(), which acts once; finish()
 * calls it too, then removes the folder and ends the thread.
 */
#include "stepworker.h"
#include "programrun.h"
#include "sandboxwords.h"
#include "servetext.h"

#include "containment.h"
#include "debugger.h"
#include "pseudoterminal.h"
#include "trace.h"

#include <QDir>
#include <QJsonArray>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <unistd.h>

namespace quendorak::serve {

namespace {

const QString sourceName = QStringLiteral("programme.qdk");
// Where gdb, inside the sandbox, finds the program's terminal.
const QString sandboxTerminal = QStringLiteral("/dev/quendorak-terminal");
// gdb is started with 1 GiB; stopped() holds the program itself to 256 MiB from its first stop.
constexpr qint64 gdbMemory = 1024LL * 1024 * 1024;
constexpr qint64 programMemory = 256LL * 1024 * 1024;
constexpr int outputKeptPerRow = 4096;

QJsonObject rowJson(const run::TraceRow &row)
{
    QJsonObject values;
    for (auto it = row.values.cbegin(); it != row.values.cend(); ++it)
        values.insert(it.key(), it.value());
    return {{QStringLiteral("step"), row.step}, {QStringLiteral("line"), row.line}, {QStringLiteral("text"), row.text},
            {QStringLiteral("values"), values}, {QStringLiteral("changed"), QJsonArray::fromStringList(row.changed)},
            {QStringLiteral("output"), row.output}};
}

QJsonArray framesJson(const run::Stop &stop)
{
    QJsonArray frames;
    for (const run::Frame &f : stop.frames) {
        QJsonArray variables;
        for (const run::Variable &v : f.variables)
            variables.append(QJsonObject{{QStringLiteral("name"), v.name}, {QStringLiteral("type"), v.type},
                                         {QStringLiteral("value"), v.value}});
        frames.append(QJsonObject{{QStringLiteral("function"), f.function}, {QStringLiteral("line"), f.line},
                                  {QStringLiteral("variables"), variables}});
    }
    return frames;
}

} // namespace

StepWorker::StepWorker(QString bubblewrap_, StepLimits limits_, const QTranslator *language_)
    : bubblewrap(std::move(bubblewrap_)), limits(limits_), language(language_)
{
    clock.setSingleShot(true);
    connect(&clock, &QTimer::timeout, this, [this] {
        const LanguageScope scope(language);
        end(QStringLiteral("timeout"), 0, ServeText::tr("the step-by-step session lasted more than %1 minutes").arg(limits.sessionSeconds / 60));
    });
}

StepWorker::~StepWorker()
{
    if (debugger)
        debugger->stop();
}

void StepWorker::start(const QString &pseudo_, int columns, int rows)
{
    const LanguageScope scope(language);
    pseudo = pseudo_;
    clock.start(limits.sessionSeconds * 1000);
    const QString unavailable = run::Debugger::unavailable();
    if (!unavailable.isEmpty()) {
        emit built(false, QString(), unavailable);
        end(QStringLiteral("not-started"), 0, unavailable);
        return;
    }
    folder = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("quendorak-step-XXXXXX")));
    if (!folder->isValid()) {
        end(QStringLiteral("not-started"), 0, folder->errorString());
        return;
    }
    if (geteuid() == 0) // gdb runs as a user of its own, who must reach the program
        QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    const BuildOutcome outcome = buildInSandbox(pseudo, folder->path(), bubblewrap);
    emit built(outcome.ok, outcome.messages, outcome.error);
    if (!outcome.ok) {
        end(QStringLiteral("not-started"), 0, outcome.error);
        return;
    }
    QString error;
    pty = std::make_unique<run::Pty>();
    // The terminal is opened first, because launch() needs its slave's name.
    if (!pty->open(false, &error) || !launch(QDir(folder->path()).filePath(QStringLiteral("programme")), &error)) {
        end(QStringLiteral("not-started"), 0, error);
        return;
    }
    pty->setSize(rows, columns);
    notifier = new QSocketNotifier(pty->master(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &StepWorker::readOutput);
    connect(debugger.get(), &run::Debugger::stopped, this, &StepWorker::stopped);
    trace = std::make_unique<run::TraceTable>(pseudo);
    // Asked for last, once `stopped` is connected and the trace exists, so that no stop is missed
    // or finds no table.
    debugger->request(run::Debugger::RunToEntry);
}

bool StepWorker::launch(const QString &executable, QString *error)
{
    const QString work = QDir(folder->path()).filePath(QStringLiteral("work"));
    QDir().mkpath(work);
    run::ContainedRun request;
    request.executable = executable;
    request.folder = work;
    request.limits.seconds = limits.sessionSeconds;
    request.limits.memory = gdbMemory;
    request.bubblewrap = bubblewrap;
    run::PreparedChild child;
    if (!run::prepareChild(request, &child, error))
        return false;
    QString terminal = pty->slaveName();
    // When the child runs as another user, the terminal is made that user's, so that the program
    // can open it.
    if (child.user != 0 && chown(QFile::encodeName(terminal).constData(), child.user, child.user) != 0) {
        *error = ServeText::tr("cannot give the program its terminal");
        return false;
    }
    debugger = std::make_unique<run::Debugger>();
    if (!bubblewrap.isEmpty()) {
        // The working folder, the program read-only, its terminal, and nothing else of this machine.
        debugger->setLauncher(sandboxWords(bubblewrap, work, {QStringLiteral("--ro-bind"), executable, executable,
                                                              QStringLiteral("--dev-bind"), terminal, sandboxTerminal}));
        // gdb is given the name inside the sandbox; the bind above needed the one outside, so this
        // comes after it.
        terminal = sandboxTerminal;
    }
    const run::Limits gdbLimits = request.limits;
    debugger->setChildSetup([child, gdbLimits] {
        if (!run::containChild(child.folder.constData(), gdbLimits, child.processes, child.user))
            _exit(127); // never gdb without its limits
    });
    debugger->setPupilText(pseudo);
    return debugger->start(executable, {}, sourceName, terminal, error);
}

void StepWorker::stopped(const run::Stop &stop)
{
    const LanguageScope scope(language);
    // Text still waiting on the terminal was printed before this stop and belongs to its row.
    // Reading it may pass the output limit and end the session, hence the check of `over`.
    readOutput();
    if (over)
        return;
    // `last` is null only at the first stop, so the limits are set once, before the pupil's first
    // step. A program that has exited or been lost has nothing left to limit.
    if (!last && stop.reason != run::Stop::Exited && stop.reason != run::Stop::Lost
        && !debugger->limitProgram(limits.programSeconds, programMemory)) {
        end(QStringLiteral("not-started"), 0, ServeText::tr("the program's limits could not be set"));
        return;
    }
    QJsonObject step{{QStringLiteral("line"), stop.line}, {QStringLiteral("frames"), framesJson(stop)}};
    // A row needs two stops, the line left and the state reached: the entry stop adds none, and
    // three stops make two rows.
    if (last) {
        trace->add(*last, stop, sinceStop);
        step.insert(QStringLiteral("row"), rowJson(trace->rows().last()));
        step.insert(QStringLiteral("columns"), QJsonArray::fromStringList(trace->columns()));
    }
    sinceStop.clear();
    last = std::make_unique<run::Stop>(stop);
    switch (stop.reason) {
    case run::Stop::Exited:
        emit at(step);
        end(QStringLiteral("exited"), stop.exitCode, QString());
        return;
    case run::Stop::Crashed:
        emit at(step);
        // For a crash, exitCode is compared with a signal's number: the kernel sends SIGXCPU when
        // the CPU time runs out, so that case is reported as a timeout.
        if (stop.exitCode == SIGXCPU)
            end(QStringLiteral("timeout"), 0, QString());
        else
            end(QStringLiteral("crashed"), stop.exitCode, stop.detail);
        return;
    case run::Stop::Lost:
        end(QStringLiteral("crashed"), 0, stop.detail);
        return;
    default:
        emit at(step);
        break;
    }
    if (trace->rows().size() >= limits.steps)
        end(QStringLiteral("step-limit"), 0, ServeText::tr("more than %1 steps: the session stops here").arg(limits.steps));
}

void StepWorker::move(StepMove how)
{
    // Moves are dropped until the entry stop has come and while the program runs, so they do not
    // pile up.
    if (over || !debugger || !last || debugger->isRunning())
        return;
    // In the order of StepMove, whose value is the index: In is 1 and picks StepIn. A change to
    // one list must be made in the other.
    static constexpr run::Debugger::Command commands[] = {run::Debugger::Next, run::Debugger::StepIn, run::Debugger::StepOut,
                                                           run::Debugger::Continue};
    debugger->request(commands[int(how)]);
}

void StepWorker::write(const QByteArray &keys)
{
    if (!pty || over)
        return;
    QByteArray bytes = keys;
    pty->writeSome(bytes); // past what the terminal holds, keys are dropped
}

void StepWorker::resize(int columns, int rows)
{
    if (pty && !over)
        pty->setSize(rows, columns);
}

void StepWorker::readOutput()
{
    if (!pty || over)
        return;
    // One byte more than is left is asked for, so that going over shows: with a limit of 100 and
    // 98 printed, 3 are asked for; a total of 101 ends the session, while exactly 100 does not.
    const QByteArray bytes = pty->readAvailable(limits.output - printed + 1);
    if (bytes.isEmpty())
        return;
    printed += bytes.size();
    emit output(bytes);
    // The size is checked before adding: 4000 characters held and 5000 new make 8096, and nothing
    // more is kept until the next stop.
    if (sinceStop.size() < outputKeptPerRow)
        sinceStop += QString::fromUtf8(bytes).left(outputKeptPerRow);
    if (printed > limits.output)
        end(QStringLiteral("output-limit"), 0, QString());
}

void StepWorker::end(const QString &how, int code, const QString &detail)
{
    if (over)
        return;
    // Set before the rest is torn down, so that a call arriving meanwhile does nothing and `ended`
    // is emitted once.
    over = true;
    clock.stop();
    delete notifier;
    notifier = nullptr;
    // This may run inside the debugger's own signal: it goes once that returns.
    if (debugger) {
        debugger->stop();
        debugger.release()->deleteLater();
    }
    pty.reset();
    emit ended(how, code, detail);
}

void StepWorker::finish()
{
    const LanguageScope scope(language);
    end(QStringLiteral("stopped"), 0, QString());
    // Comes after end(), which has stopped the debugger, so the folder is not removed while gdb
    // still works in it.
    folder.reset();
    thread()->quit();
}

} // namespace quendorak::serve
