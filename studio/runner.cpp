/*
 * Builds one program at a time on a worker thread, then runs it on a terminal. start() refuses
 * while busy(); the watcher hands the build to built(), which starts m_program or reports why not,
 * and ended() reports a run that did start. Both endings emit finished() and then
 * busyChanged(false), with m_stopped choosing the wording.
 */
#include "runner.h"

#include "program.h"

#include <QtConcurrent/QtConcurrentRun>

Runner::Runner(QObject *parent) : QObject(parent)
{
    connect(&m_build, &QFutureWatcher<quendorak::run::DebugBuild>::finished, this, [this] { built(m_build.result()); });
    connect(&m_program, &quendorak::run::TerminalProgram::output, this, &Runner::output);
    connect(&m_program, &quendorak::run::TerminalProgram::finished, this, &Runner::ended);
}

Runner::~Runner()
{
    // A build still going works in the directory that m_folder removes when destroyed, so it must
    // end first; this can block.
    m_build.waitForFinished();
}

void Runner::ended(const quendorak::run::Outcome &outcome)
{
    QString message = m_stopped ? tr("%1: stopped").arg(m_name) : quendorak::run::describeEnd(outcome, m_name, 0);
    if (message.isEmpty())
        message = tr("%1: the program ended with status %2").arg(m_name).arg(outcome.code);
    Q_EMIT finished(message);
    Q_EMIT busyChanged(false);
}

void Runner::start(const QString &pseudo, const QString &name)
{
    if (busy())
        return;
    m_name = name;
    m_stopped = false;
    m_building = true;
    Q_EMIT busyChanged(true);
    // Replacing the object deletes the last program's directory, which the busy() test above makes
    // possible: that program is no longer running.
    m_folder = std::make_unique<QTemporaryDir>();
    const QString folder = m_folder->path();
    const QString asked = m_compiler.isEmpty() ? QString() : m_compiler;
    // The worker gets copies, so a later setCompiler() cannot touch a build under way.
    m_build.setFuture(QtConcurrent::run([pseudo, name, folder, asked] {
        return quendorak::run::buildProgram(pseudo, name, asked, folder);
    }));
}

void Runner::built(const quendorak::run::DebugBuild &build)
{
    m_building = false;
    Q_EMIT compilerMessages(build.report.messages);
    // On a terminal a bare line feed moves down without going back to the first column.
    if (!build.report.text.isEmpty())
        Q_EMIT output((build.report.text + QLatin1Char('\n')).toUtf8().replace('\n', "\r\n"));
    // stop() does not interrupt a build: it runs to its end and the result is dropped here.
    if (m_stopped || !build.ok) {
        Q_EMIT finished(m_stopped ? tr("%1: stopped").arg(m_name) : tr("%1: %2").arg(m_name, build.error));
        Q_EMIT busyChanged(false);
        return;
    }
    QString error;
    if (!m_program.start(build.executable, QStringList(), m_rows, m_columns, &error)) {
        quendorak::run::Outcome outcome;
        outcome.detail = error;
        Q_EMIT finished(quendorak::run::describeEnd(outcome, m_name, 0));
        Q_EMIT busyChanged(false);
        return;
    }
    Q_EMIT programStarted();
}

void Runner::stop()
{
    m_stopped = true;
    m_program.stop();
}

void Runner::write(const QByteArray &bytes)
{
    m_program.write(bytes);
}

void Runner::setTerminalSize(int rows, int columns)
{
    m_rows = rows;
    m_columns = columns;
    m_program.setSize(rows, columns);
}
