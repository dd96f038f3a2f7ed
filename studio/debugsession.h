// Debugging one document step by step: its program built with debug
// information, run under gdb on a terminal of its own, every stop recorded
// so that the pupil can go back over the steps already made and forward
// again; going forward past the last one runs the live program on.
#pragma once

#include "compilermessages.h"
#include "debugbuild.h"
#include "debugger.h"
#include "pseudoterminal.h"
#include "trace.h"

#include <QFutureWatcher>
#include <QObject>
#include <QTemporaryDir>

#include <memory>

class QSocketNotifier;

class DebugSession : public QObject
{
    Q_OBJECT
public:
    struct Snapshot {
        quendorak::run::Stop stop;
        QString output; // everything the program printed up to this stop
    };

    explicit DebugSession(QObject *parent = nullptr);
    ~DebugSession() override;

    bool active() const { return m_debugger != nullptr || m_building; }
    // Builds and starts `pseudo`, stopping at the first line of the main
    // program, or at the first of `breakpoints` when `toEntry` is false.
    void start(const QString &pseudo, const QString &name, const QString &compiler, const QList<int> &breakpoints,
               bool toEntry);
    void setBreakpoints(const QList<int> &lines);
    enum Move { Next, StepIn, StepOut, Continue };
    // Back over the recorded stops, and forward: live once past the last.
    void move(Move move);
    bool back();
    void stop();
    void write(const QString &text);

    const QVector<Snapshot> &history() const { return m_history; }
    int position() const { return m_position; }
    const quendorak::run::TraceTable *trace() const { return m_trace.get(); }

Q_SIGNALS:
    void compilerMessages(const QList<quendorak::run::CompilerMessage> &messages);
    // A stop to show: the live one (`live`) or a recorded one.
    void showing(const DebugSession::Snapshot &snapshot, bool live);
    void output(const QString &text);
    void ended(const QString &message);
    void activeChanged(bool active);

private:
    void built(const quendorak::run::DebugBuild &build);
    void stopped(const quendorak::run::Stop &stop);
    void readOutput();
    void finish(const QString &message);

    QString m_pseudo, m_name;
    QList<int> m_breakpoints;
    bool m_toEntry = true, m_building = false;
    std::unique_ptr<QTemporaryDir> m_folder;
    QFutureWatcher<quendorak::run::DebugBuild> m_build;
    std::unique_ptr<quendorak::run::Pty> m_pty;
    std::unique_ptr<quendorak::run::Debugger> m_debugger;
    std::unique_ptr<quendorak::run::TraceTable> m_trace;
    QSocketNotifier *m_notifier = nullptr;
    QVector<Snapshot> m_history;
    int m_position = -1;
    QString m_printed, m_sinceStop;
};
