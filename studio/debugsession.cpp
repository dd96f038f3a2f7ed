/*
 * Builds a program on a worker thread, then drives it in the debugger and records its stops with
 * the output so far. The order is start(), built(), then move() and stopped() in turn, until
 * finish() takes it all down. m_position is the recorded stop on display, and a single step
 * reaches the live program only from the last one. History and trace outlive finish(), so they can
 * still be read; start() replaces them.
 */
#include "debugsession.h"

#include "program.h"

#include <QSocketNotifier>
#include <QtConcurrent/QtConcurrentRun>

namespace run = quendorak::run;

DebugSession::DebugSession(QObject *parent) : QObject(parent)
{
    connect(&m_build, &QFutureWatcher<quendorak::run::DebugBuild>::finished, this, [this] { built(m_build.result()); });
}

DebugSession::~DebugSession()
{
    // A running build cannot be cancelled, so it is waited for before its folder is removed.
    m_build.waitForFinished();
    stop();
}

void DebugSession::start(const QString &pseudo, const QString &name, const QString &compiler, const QList<int> &breakpoints,
                         bool toEntry)
{
    if (active())
        return;
    const QString unavailable = run::Debugger::unavailable();
    if (!unavailable.isEmpty()) {
        Q_EMIT ended(unavailable);
        return;
    }
    m_pseudo = pseudo;
    m_name = name;
    m_breakpoints = breakpoints;
    m_toEntry = toEntry;
    m_building = true;
    m_history.clear();
    m_position = -1;
    m_printed.clear();
    m_sinceStop.clear();
    m_trace = std::make_unique<run::TraceTable>(pseudo);
    Q_EMIT activeChanged(true);
    m_folder = std::make_unique<QTemporaryDir>();
    const QString folder = m_folder->path();
    // Runs on a pool thread, so it works on copies and touches no member; `finished` then calls
    // built() on the session's own thread.
    m_build.setFuture(QtConcurrent::run([pseudo, name, folder, compiler] {
        return run::buildForDebugging(pseudo, name, compiler, folder);
    }));
}

void DebugSession::built(const quendorak::run::DebugBuild &build)
{
    m_building = false;
    Q_EMIT compilerMessages(build.report.messages);
    if (!build.ok) {
        finish(tr("%1: %2").arg(m_name, build.error));
        return;
    }
    QString error;
    m_pty = std::make_unique<run::Pty>();
    m_debugger = std::make_unique<run::Debugger>();
    m_debugger->setPupilText(m_pseudo);
    if (!m_pty->open(false, &error) || !m_debugger->start(build.executable, {}, m_name, m_pty->slaveName(), &error)) {
        finish(error);
        return;
    }
    m_notifier = new QSocketNotifier(m_pty->master(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &DebugSession::readOutput);
    connect(m_debugger.get(), &run::Debugger::stopped, this, &DebugSession::stopped);
    m_debugger->setBreakpoints(m_breakpoints);
    // Breakpoints changed during the build are in m_breakpoints by now. If the last one was
    // removed meanwhile, the list is empty though m_toEntry is false, and the program is still run
    // to its entry.
    m_debugger->request(m_toEntry || m_breakpoints.isEmpty() ? run::Debugger::RunToEntry : run::Debugger::Run);
}

void DebugSession::setBreakpoints(const QList<int> &lines)
{
    m_breakpoints = lines;
    if (m_debugger && !m_debugger->isRunning())
        m_debugger->setBreakpoints(lines);
}

void DebugSession::readOutput()
{
    if (!m_pty)
        return;
    const QString text = QString::fromUtf8(m_pty->readAvailable());
    if (text.isEmpty())
        return;
    m_printed += text;
    m_sinceStop += text;
    Q_EMIT output(text);
}

void DebugSession::stopped(const run::Stop &stop)
{
    // The notifier may not have fired yet for the latest text; reading it now credits it to the
    // step that printed it.
    readOutput();
    if (!m_history.isEmpty())
        m_trace->add(m_history.last().stop, stop, m_sinceStop);
    m_sinceStop.clear();
    // A crash that still has frames is recorded and shown like other stops; one without frames
    // ends the session. exitCode holds the status after an exit and the signal number after a
    // crash.
    if (stop.reason == run::Stop::Exited || (stop.reason == run::Stop::Crashed && stop.frames.isEmpty())) {
        finish(stop.reason == run::Stop::Exited ? tr("%1: the program ended with status %2").arg(m_name).arg(stop.exitCode)
                                                : tr("%1: the program stopped on signal %2 (%3)").arg(m_name).arg(stop.exitCode).arg(run::signalName(stop.exitCode)));
        return;
    }
    m_history << Snapshot{stop, m_printed};
    m_position = int(m_history.size() - 1);
    Q_EMIT showing(m_history.last(), true);
}

void DebugSession::move(Move move)
{
    if (!m_debugger || m_debugger->isRunning())
        return;
    // Forward over the steps already recorded first.
    if (move != Continue && m_position + 1 < m_history.size()) {
        // With 5 stops recorded and position 3, this moves to 4, and 4 + 1 == 5 marks it live; the
        // next step goes to the debugger.
        ++m_position;
        Q_EMIT showing(m_history.at(m_position), m_position + 1 == m_history.size());
        return;
    }
    // Continue skips the replay, so the position may lag behind; the live program stands at the
    // last stop.
    m_position = int(m_history.size() - 1);
    switch (move) {
    case Next: m_debugger->request(run::Debugger::Next); break;
    case StepIn: m_debugger->request(run::Debugger::StepIn); break;
    case StepOut: m_debugger->request(run::Debugger::StepOut); break;
    case Continue: m_debugger->request(run::Debugger::Continue); break;
    }
}

bool DebugSession::back()
{
    // Covers both the first stop (0) and no stop yet (-1).
    if (m_position <= 0)
        return false;
    --m_position;
    Q_EMIT showing(m_history.at(m_position), false);
    return true;
}

void DebugSession::write(const QString &text)
{
    if (!m_pty)
        return;
    QByteArray bytes = text.toUtf8();
    m_pty->writeSome(bytes);
}

void DebugSession::stop()
{
    if (!m_debugger && !m_building)
        return;
    finish(tr("%1: stopped").arg(m_name));
}

void DebugSession::finish(const QString &message)
{
    // The notifier watches the terminal's descriptor, so it has to go before m_pty.
    delete m_notifier;
    m_notifier = nullptr;
    // This may run inside the debugger's own signal: it goes once that returns.
    if (m_debugger) {
        m_debugger->stop();
        m_debugger.release()->deleteLater();
    }
    m_pty.reset();
    m_folder.reset();
    m_building = false;
    Q_EMIT ended(message);
    Q_EMIT activeChanged(false);
}
