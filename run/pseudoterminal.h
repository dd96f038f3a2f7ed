// A pseudo-terminal: a program on its slave side sees a real terminal
// (isatty, one key at a time, its window size); this process reads and
// writes the master side. The run library's programs on a terminal of their
// own (the debugger's, the studio's console) start on one.
#pragma once

#include <QString>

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
    void setSize(int rows, int columns);

    // Everything the program wrote so far, without waiting.
    QByteArray readAvailable();
    // Writes as much of `pending` as the terminal takes now, and removes it.
    void writeSome(QByteArray &pending);
    // The end of input, as Ctrl+D at the start of a line.
    void writeEnd();

private:
    int m_master = -1, m_slave = -1;
    QString m_slaveName;
};

} // namespace quendorak::run
