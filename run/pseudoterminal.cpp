/*
 * Opens a master and slave terminal pair, moves bytes through the master, and closes both ends in
 * the destructor. The master is non-blocking, which lets the read and write loops stop when the
 * terminal has nothing more to give or no room left, instead of waiting. open() has to succeed
 * before the other calls have a descriptor to work on.
 */
#include "pseudoterminal.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace quendorak::run {

Pty::~Pty()
{
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
}

bool Pty::open(bool quiet, QString *error)
{
    char name[256] = {};
    struct termios mode {};
    struct winsize size {};
    size.ws_row = 24;
    size.ws_col = 80;
    if (::openpty(&m_master, &m_slave, name, nullptr, &size) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    if (quiet && ::tcgetattr(m_slave, &mode) == 0) {
        mode.c_lflag &= ~tcflag_t(ECHO | ECHOE | ECHOK | ECHONL | ECHOCTL);
        // Without OPOST a newline reaches the reader as it was written, not as carriage return and
        // newline.
        mode.c_oflag &= ~tcflag_t(OPOST);
        ::tcsetattr(m_slave, TCSANOW, &mode);
    }
    m_slaveName = QString::fromLocal8Bit(name);
    return true;
}

void Pty::setSize(int rows, int columns)
{
    struct winsize size {};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(m_master, TIOCSWINSZ, &size);
}

QByteArray Pty::readAvailable()
{
    QByteArray out;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0)
            out.append(buffer, int(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    return out;
}

void Pty::writeSome(QByteArray &pending)
{
    // A full terminal gives EAGAIN, which leaves the rest in `pending` for a later call.
    while (!pending.isEmpty()) {
        const ssize_t n = ::write(m_master, pending.constData(), size_t(pending.size()));
        if (n > 0)
            pending.remove(0, int(n));
        else if (!(n < 0 && errno == EINTR))
            return;
    }
}

void Pty::writeEnd()
{
    // Byte 4 is the terminal's usual end-of-file character; it works because quiet mode leaves
    // line editing on.
    QByteArray end(1, '\x04');
    writeSome(end);
}

} // namespace quendorak::run
