// A program running on a pseudo-terminal of its own, driven from Qt's event
// loop: what it prints comes as signals, keys go to it as a terminal sends
// them, and its end comes with how it ended. Stop ends the whole process
// group, what the program forked included.
#pragma once

#include "program.h"
#include "pseudoterminal.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <memory>

namespace quendorak::run {

class TerminalProgram : public QObject
{
    Q_OBJECT
public:
    explicit TerminalProgram(QObject *parent = nullptr);
    ~TerminalProgram() override; // a program still running is killed

    // Starts `executable` on a new terminal of `rows` x `columns`, with this
    // process's environment and TERM naming what the terminal understands.
    bool start(const QString &executable, const QStringList &arguments, int rows, int columns, QString *error);
    bool running() const { return m_pid > 0; }
    qint64 processId() const { return m_pid; }

    // Bytes typed, as the terminal's keyboard sends them.
    void write(const QByteArray &bytes);
    void setSize(int rows, int columns);
    // Kills the program's process group; finished() follows.
    void stop();

Q_SIGNALS:
    void output(const QByteArray &bytes);
    // Exited with its status, or Crashed with the signal (signalName names it).
    void finished(const quendorak::run::Outcome &outcome);

private:
    void readOutput();
    void checkEnd();
    void flushInput();

    std::unique_ptr<Pty> m_pty;
    std::unique_ptr<QSocketNotifier> m_readable, m_writable;
    QTimer m_poll;
    QByteArray m_pending;
    qint64 m_pid = -1;
};

} // namespace quendorak::run
