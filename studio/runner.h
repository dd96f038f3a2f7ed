// Run and Stop: builds a document's program with the run machinery (on a
// worker thread, the window stays responsive) and runs it on a
// pseudo-terminal of its own, whose screen is the console pane's.
#pragma once

#include "debugbuild.h"
#include "terminalprogram.h"

#include <QFutureWatcher>
#include <QObject>
#include <QTemporaryDir>

#include <memory>

class Runner : public QObject
{
    Q_OBJECT
public:
    explicit Runner(QObject *parent = nullptr);
    ~Runner() override;

    bool busy() const { return m_building || m_program.running(); }
    bool programRunning() const { return m_program.running(); }
    qint64 processId() const { return m_program.processId(); }

    // The compiler to build with (Settings > Compiler); empty for the first
    // one found.
    void setCompiler(const QString &compiler) { m_compiler = compiler; }
    // Builds and runs `pseudo`; `name` is how messages name it.
    void start(const QString &pseudo, const QString &name);
    // Ends the program and everything it started (or forgets the build).
    void stop();
    // Typed into the console: goes to the program's terminal.
    void write(const QByteArray &bytes);
    // The console's size, for the program's terminal (now and at start).
    void setTerminalSize(int rows, int columns);

Q_SIGNALS:
    void output(const QByteArray &bytes);
    void compilerMessages(const QList<quendorak::run::CompilerMessage> &messages);
    void programStarted();
    // The program (or its build) is over; `message` says how.
    void finished(const QString &message);
    void busyChanged(bool busy);

private:
    void built(const quendorak::run::DebugBuild &build);
    void ended(const quendorak::run::Outcome &outcome);

    QString m_name;
    QString m_compiler;
    std::unique_ptr<QTemporaryDir> m_folder;
    QFutureWatcher<quendorak::run::DebugBuild> m_build;
    bool m_building = false;
    bool m_stopped = false;
    int m_rows = 24, m_columns = 80;
    quendorak::run::TerminalProgram m_program;
};
