// One debugging session of the Debug Adapter Protocol: the client's
// requests answered from a Debugger on the pupil's program, and its events
// (stopped, output, exited, terminated) sent as they happen. Messages are
// JSON objects; the framing is the caller's (serve.cpp).
#pragma once

#include "engine.h"
#include "pseudoterminal.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace dap {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Dap)
};

// A request that cannot be carried out: its error response says why.
struct Refused {
    QString why;
};

class Session : public QObject {
    Q_OBJECT
public:
    using Sink = std::function<void(const QJsonObject &)>;
    // `selfProgram`: this adapter's executable, which runInTerminal starts
    // as the program's terminal holder. The program runs under `engine`
    // (gdb unless told otherwise).
    Session(Sink sink, const QString &selfProgram, std::unique_ptr<Engine> engine = gdbEngine(), QObject *parent = nullptr);
    ~Session() override;

    // One message's body, as it came; a malformed one gets an error response.
    void receive(const QByteArray &body);
    bool ended() const { return m_ended; }

Q_SIGNALS:
    void finished(); // after the response to disconnect

private:
    using Handler = std::optional<QJsonObject> (Session::*)(const QJsonObject &arguments);
    void dispatch(const QJsonObject &message);
    void respond(int requestSeq, const QString &command, const QJsonObject &body);
    void refuse(int requestSeq, const QString &command, const QString &why);
    void sendEvent(const QString &name, const QJsonObject &body = QJsonObject());
    void write(QJsonObject message);
    void flushEvents();
    void output(const QString &text, const QString &category);

    // lifecycle.cpp
    std::optional<QJsonObject> initialize(const QJsonObject &arguments);
    std::optional<QJsonObject> configurationDone(const QJsonObject &arguments);
    std::optional<QJsonObject> disconnect(const QJsonObject &arguments);
    std::optional<QJsonObject> terminate(const QJsonObject &arguments);
    std::optional<QJsonObject> evaluate(const QJsonObject &arguments);
    void endProgram();

    // launch.cpp
    std::optional<QJsonObject> launch(const QJsonObject &arguments);
    void askForTerminal();
    void terminalAnswered(const QJsonObject &response);
    void terminalReported();
    bool startDebugger(const QString &tty, QString *error);
    void finishLaunch(const QString &error);
    void readProgramOutput();

    // execution.cpp
    std::optional<QJsonObject> next(const QJsonObject &arguments);
    std::optional<QJsonObject> stepIn(const QJsonObject &arguments);
    std::optional<QJsonObject> stepOut(const QJsonObject &arguments);
    std::optional<QJsonObject> continueRequest(const QJsonObject &arguments);
    std::optional<QJsonObject> pause(const QJsonObject &arguments);
    void resume(Engine::Command command);
    void stopped(const quendorak::run::Stop &stop);
    void programEnded(int exitCode);

    // inspection.cpp
    std::optional<QJsonObject> setBreakpoints(const QJsonObject &arguments);
    std::optional<QJsonObject> setExceptionBreakpoints(const QJsonObject &arguments);
    std::optional<QJsonObject> threads(const QJsonObject &arguments);
    std::optional<QJsonObject> stackTrace(const QJsonObject &arguments);
    std::optional<QJsonObject> scopes(const QJsonObject &arguments);
    std::optional<QJsonObject> variables(const QJsonObject &arguments);
    QJsonObject source() const;
    int line(int pseudoLine) const { return pseudoLine - (m_linesStartAt1 ? 0 : 1); }
    int reference(const QVector<quendorak::run::Variable> *variables);
    const quendorak::run::Stop &suspended() const;

    Sink m_sink;
    QString m_self;
    int m_seq = 1;
    int m_lastRequest = 0; // the seq of the request being handled
    bool m_handling = false, m_ended = false;
    std::vector<QJsonObject> m_events; // held back until the response is out

    // The client.
    bool m_linesStartAt1 = true, m_clientTerminal = false;

    // The program.
    QString m_program, m_sourceName, m_pseudo, m_folderToWorkIn;
    QStringList m_arguments;
    bool m_stopOnEntry = false, m_configured = false, m_started = false, m_exited = false;
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_executable;
    std::unique_ptr<Engine> m_engine;
    Engine *m_debugger = nullptr; // the engine once the program is loaded
    std::unique_ptr<quendorak::run::Pty> m_pty;
    std::unique_ptr<QSocketNotifier> m_outputNotifier, m_terminalNotifier;
    int m_terminalFifo = -1, m_holdFifo = -1;
    // The launch request's seq while a terminal is awaited (a client's seq
    // may be 0).
    std::optional<int> m_pendingLaunch;
    int m_terminalRequest = 0;
    QList<int> m_breakpointLines; // asked before the program was loaded
    QByteArray m_printed; // the program's output not yet sent

    // The last stop, and the variable lists that references point to.
    quendorak::run::Stop m_stop;
    bool m_suspended = false, m_enteredOnce = false;
    std::vector<const QVector<quendorak::run::Variable> *> m_references;
};

} // namespace dap
