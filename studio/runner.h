// Run and Stop: builds a document's program with the run machinery (on a
// worker thread, the window stays responsive) and runs it in a QProcess
// whose output and input are the console pane's.
#pragma once

#include "child.h"
#include "compilermessages.h"

#include <QFutureWatcher>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

class Runner : public QObject
{
    Q_OBJECT
public:
    explicit Runner(QObject *parent = nullptr);
    ~Runner() override;

    bool busy() const { return m_building || m_process.state() != QProcess::NotRunning; }
    bool programRunning() const { return m_process.state() == QProcess::Running; }

    // The compiler to build with (Settings > Compiler); empty for the first
    // one found.
    void setCompiler(const QString &compiler) { m_compiler = compiler; }
    // Builds and runs `pseudo`; `name` is how messages name it.
    void start(const QString &pseudo, const QString &name);
    // Ends the program (or forgets the build under way).
    void stop();
    // Typed into the console: goes to the program's standard input.
    void write(const QString &text);

Q_SIGNALS:
    void output(const QString &text);
    void compilerMessages(const QList<quendorak::run::CompilerMessage> &messages);
    // The program (or its build) is over; `message` says how, if not well.
    void finished(const QString &message);
    void busyChanged(bool busy);

private:
    struct Build {
        bool ok = false;
        QString executable, error;
        quendorak::run::CompilerReport report;
    };
    void built(const Build &build);

    QString m_name;
    QString m_compiler;
    std::unique_ptr<QTemporaryDir> m_folder;
    QFutureWatcher<Build> m_build;
    bool m_building = false;
    bool m_stopped = false;
    quendorak::run::GroupProcess m_process; // Stop ends the program and what it started
};
