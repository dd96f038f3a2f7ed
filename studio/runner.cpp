#include "runner.h"

#include "compiler.h"
#include "linemap.h"
#include "program.h"

#include <QtConcurrent/QtConcurrentRun>

Runner::Runner(QObject *parent) : QObject(parent)
{
    connect(&m_build, &QFutureWatcher<Build>::finished, this, [this] { built(m_build.result()); });
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // Output as the program writes it, not when its buffer fills.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUENDORAK_UNBUFFERED"), QStringLiteral("1"));
    m_process.setProcessEnvironment(environment);
    connect(&m_process, &QProcess::readyRead, this, [this] { Q_EMIT output(QString::fromLocal8Bit(m_process.readAll())); });
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            quendorak::run::Outcome outcome;
            outcome.detail = m_process.errorString();
            Q_EMIT finished(quendorak::run::describeEnd(outcome, m_name, 0));
            Q_EMIT busyChanged(false);
        }
    });
    connect(&m_process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this, [this](int code, QProcess::ExitStatus status) {
        Q_EMIT output(QString::fromLocal8Bit(m_process.readAll()));
        quendorak::run::Outcome outcome;
        outcome.kind = status == QProcess::NormalExit ? quendorak::run::Outcome::Exited : quendorak::run::Outcome::Crashed;
        outcome.code = code;
        QString message = m_stopped ? tr("%1: stopped").arg(m_name) : quendorak::run::describeEnd(outcome, m_name, 0);
        if (message.isEmpty())
            message = tr("%1: the program ended with status %2").arg(m_name).arg(code);
        Q_EMIT finished(message);
        Q_EMIT busyChanged(false);
    });
}

Runner::~Runner()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.killGroup();
        m_process.waitForFinished();
    }
    m_build.waitForFinished();
}

void Runner::start(const QString &pseudo, const QString &name)
{
    if (busy())
        return;
    m_name = name;
    m_stopped = false;
    m_building = true;
    Q_EMIT busyChanged(true);
    m_folder = std::make_unique<QTemporaryDir>();
    const QString folder = m_folder->path();
    const QString asked = m_compiler.isEmpty() ? QString() : m_compiler;
    m_build.setFuture(QtConcurrent::run([pseudo, name, folder, asked] {
        Build b;
        const quendorak::run::CompilerChoice choice = quendorak::run::findCompiler(asked, QProcessEnvironment::systemEnvironment());
        if (!choice.error.isEmpty()) {
            b.error = choice.error;
            return b;
        }
        b.executable = QDir(folder).filePath(quendorak::run::executableName(QStringLiteral("program"), choice.compiler.target));
        const quendorak::run::MappedSource source = quendorak::run::mappedSource(pseudo, name, true);
        const quendorak::run::BuildResult result =
            quendorak::run::compile(choice.compiler, source.c, folder, b.executable, QProcess::MergedChannels);
        b.ok = result.ok;
        b.report = quendorak::run::readCompilerOutput(result, source);
        b.error = result.error;
        return b;
    }));
}

void Runner::built(const Build &build)
{
    m_building = false;
    Q_EMIT compilerMessages(build.report.messages);
    if (!build.report.text.isEmpty())
        Q_EMIT output(build.report.text + QLatin1Char('\n'));
    if (m_stopped || !build.ok) {
        Q_EMIT finished(m_stopped ? tr("%1: stopped").arg(m_name) : tr("%1: %2").arg(m_name, build.error));
        Q_EMIT busyChanged(false);
        return;
    }
    m_process.start(build.executable, QStringList());
}

void Runner::stop()
{
    m_stopped = true;
    if (m_process.state() != QProcess::NotRunning)
        m_process.killGroup();
}

void Runner::write(const QString &text)
{
    if (m_process.state() == QProcess::Running)
        m_process.write(text.toLocal8Bit());
}
