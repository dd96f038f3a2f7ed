// What would end this process while it waits for a compiler or a program.
#pragma once

#include <QtGlobal>

namespace quendorak::run {

// While one exists, the signals that would end this process (interrupt,
// hang-up, termination, quit, ...) are noted instead, so that the child is
// stopped and the build folder removed first; a write to a closed pipe is an
// error, not a signal. On Linux this process also becomes the reaper of the
// children's children, so that none is left unwaited. One at a time.
class Interruptions
{
public:
    Interruptions();
    ~Interruptions();
    Interruptions(const Interruptions &) = delete;
    Interruptions &operator=(const Interruptions &) = delete;

    // The first such signal received so far, or 0.
    static int received();
    // Ends this process as `signal` would have, with its default action.
    [[noreturn]] static void endAs(int signal);
};

namespace detail {
// For runChild: readable after each noted signal and each child's end while
// an Interruptions exists; -1 otherwise.
int wakeDescriptor();
// In a new child, before exec: the signals Interruptions ignores back to
// their default (exec keeps what is ignored). Safe after fork.
void resetInChild();
bool setCloseOnExec(int fd, bool nonBlocking);
} // namespace detail

} // namespace quendorak::run
