// A pseudo-terminal: a program on its slave side sees a real terminal
// (isatty, one key at a time, its window size); this process reads and
// writes the master side. The run library's programs on a terminal of their
// own (the debugger's, the studio's console) start on one.
#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace quendorak::run {

class Pty {
public:
    Pty() = default;
    ~Pty();
    Pty(const Pty &) = delete;
    Pty &operator=(const Pty &) = delete;

    // Opens a pair; `quiet`: no echo and no output translation, for a
    // program fed and read by another program (lines are still edited, so
    // that writeEnd() ends its input).
    bool open(bool quiet, QString *error);
    int master() const { return m_master; }
    QString slaveName() const { return m_slaveName; }
    // The window size; the program's foreground group gets SIGWINCH.
    void setSize(int rows, int columns);

    // Starts `executable` with `arguments` (no shell) on the slave: its
    // standard input, output and error, its controlling terminal, in a
    // session and process group of its own whose id is the returned pid
    // (so kill(-pid) reaches what it forks). `environment` holds NAME=value
    // entries. This process's copy of the slave is closed afterwards, so
    // that the master sees the end when the program's side is gone.
    // Returns -1 with `error` set when it could not be started.
    pid_t startProgram(const QString &executable, const QStringList &arguments, const QStringList &environment, QString *error);

    // What the program wrote so far (at most `limit` bytes), without
    // waiting; `closed` tells that the program's side is gone.
    QByteArray readAvailable(qsizetype limit = -1, bool *closed = nullptr);
    // Writes as much of `pending` as the terminal takes now, and removes it.
    void writeSome(QByteArray &pending);
    // The end of input, as Ctrl+D at the start of a line.
    void writeEnd();

private:
    int m_master = -1, m_slave = -1;
    QString m_slaveName;
};

} // namespace quendorak::run
