#include "interruptions.h"

#ifdef Q_OS_WIN

#include <cstdlib>

namespace quendorak::run {

Interruptions::Interruptions() = default;
Interruptions::~Interruptions() = default;
int Interruptions::received() { return 0; }
void Interruptions::endAs(int signal) { std::_Exit(128 + signal); }

namespace detail {
int wakeDescriptor() { return -1; }
void resetInChild() {}
bool setCloseOnExec(int, bool) { return true; }
} // namespace detail

} // namespace quendorak::run

#else

#include <atomic>
#include <cerrno>
#include <csignal>
#include <vector>
#include <fcntl.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace quendorak::run {

namespace {

// The signals whose default is to end the process, and that a user or the
// system sends to ask for it.
constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGXCPU};
// Ignored meanwhile: the failing write reports them (EPIPE, EFBIG).
constexpr int ignoredSignals[] = {SIGPIPE, SIGXFSZ};

std::atomic<int> receivedSignal {0};
std::atomic<bool> active {false};
int wakePipe[2] = {-1, -1}; // a byte for every signal, so that a wait can poll for them
struct sigaction previousChild {};

void wake()
{
    const int saved = errno;
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
    errno = saved;
}

extern "C" void noteSignal(int signal)
{
    int none = 0;
    receivedSignal.compare_exchange_strong(none, signal);
    wake();
}

// Wakes the wait, and lets whoever watched children before see them too.
extern "C" void noteChild(int signal, siginfo_t *info, void *context)
{
    wake();
    if (previousChild.sa_flags & SA_SIGINFO)
        previousChild.sa_sigaction(signal, info, context);
    else if (previousChild.sa_handler != SIG_DFL && previousChild.sa_handler != SIG_IGN)
        previousChild.sa_handler(signal);
}

struct Saved {
    int signal;
    struct sigaction action;
};
std::vector<Saved> savedActions;
int savedReaper = 0;

} // namespace

namespace detail {

bool setCloseOnExec(int fd, bool nonBlocking)
{
    return ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0 && (!nonBlocking || ::fcntl(fd, F_SETFL, O_NONBLOCK) == 0);
}

int wakeDescriptor()
{
    return active ? wakePipe[0] : -1;
}

void resetInChild()
{
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    for (int signal : ignoredSignals)
        ::sigaction(signal, &byDefault, nullptr);
}

} // namespace detail

Interruptions::Interruptions()
{
    if (::pipe(wakePipe) != 0)
        return;
    detail::setCloseOnExec(wakePipe[0], true);
    detail::setCloseOnExec(wakePipe[1], true);
    receivedSignal = 0;
    for (int signal : endingSignals) {
        Saved saved {signal, {}};
        ::sigaction(signal, nullptr, &saved.action);
        if (saved.action.sa_handler == SIG_IGN)
            continue; // what this process was started to ignore stays ignored
        // Not restarted: a call that blocks (opening a FIFO no one reads)
        // fails with EINTR, and the caller ends.
        struct sigaction action {};
        action.sa_handler = noteSignal;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
        savedActions.push_back(saved);
    }
    for (int signal : ignoredSignals) {
        Saved saved {signal, {}};
        struct sigaction action {};
        action.sa_handler = SIG_IGN;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, &saved.action);
        savedActions.push_back(saved);
    }
    struct sigaction child {};
    child.sa_sigaction = noteChild;
    sigemptyset(&child.sa_mask);
    child.sa_flags = SA_RESTART | SA_SIGINFO;
    ::sigaction(SIGCHLD, &child, &previousChild);
#ifdef Q_OS_LINUX
    ::prctl(PR_GET_CHILD_SUBREAPER, &savedReaper);
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
    active = true;
}

Interruptions::~Interruptions()
{
    if (!active)
        return;
    active = false;
    ::sigaction(SIGCHLD, &previousChild, nullptr);
    for (const Saved &saved : savedActions)
        ::sigaction(saved.signal, &saved.action, nullptr);
    savedActions.clear();
#ifdef Q_OS_LINUX
    ::prctl(PR_SET_CHILD_SUBREAPER, savedReaper);
#endif
    ::close(wakePipe[0]);
    ::close(wakePipe[1]);
    wakePipe[0] = wakePipe[1] = -1;
}

int Interruptions::received()
{
    return receivedSignal;
}

void Interruptions::endAs(int signal)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

} // namespace quendorak::run

#endif
