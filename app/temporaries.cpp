#include "temporaries.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace temporaries {

namespace {

// Each slot holds a heap copy of a temporary file's name while it exists.
constexpr int slotCount = 4096;
std::atomic<char *> names[slotCount];

// Threads between creating a file and registering it; the handler waits for
// them. Once a handler runs, `ending` stops new files from being created and
// registered names from being freed under it.
std::atomic<int> creating {0};
std::atomic<bool> ending {false};

// The signals whose default action ends the process.
sigset_t terminatingSignals()
{
    sigset_t terminating;
    sigemptyset(&terminating);
    for (int s : {SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGSEGV, SIGUSR2,
                  SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS})
        sigaddset(&terminating, s);
#ifdef __linux__
    for (int s : {SIGSTKFLT, SIGIO, SIGPWR})
        sigaddset(&terminating, s);
#endif
#ifdef SIGRTMIN
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s)
        sigaddset(&terminating, s);
#endif
    return terminating;
}

const sigset_t terminating = terminatingSignals();

extern "C" void onTerminatingSignal(int signal)
{
    const int savedErrno = errno;
    ending.store(true);
    // A thread that has created its file registers it in a moment (it
    // blocks these signals meanwhile, so it is never this thread).
    while (creating.load() > 0) {
    }
    for (auto &slot : names)
        if (char *name = slot.load())
            ::unlink(name);
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    errno = savedErrno;
    // Pending until this handler returns and the signal is unblocked; a
    // fault raised again by the instruction that caused it ends it too.
    ::raise(signal);
}

extern "C" void onReportedSignal(int) {}

// Where the next search for a free slot starts: a batch holds up to 2048
// names, and threads that all searched from the first slot would each pass
// every taken one, writing to their shared cache lines as they went.
std::atomic<unsigned> nextSlot {0};

int registerName(char *name)
{
    const unsigned start = nextSlot.fetch_add(1, std::memory_order_relaxed);
    for (int n = 0; n < slotCount; ++n) {
        const int i = int((start + unsigned(n)) % slotCount);
        char *expected = nullptr;
        if (!names[i].load(std::memory_order_relaxed) && names[i].compare_exchange_strong(expected, name))
            return i;
    }
    return -1; // no room: the file is still removed on every other path
}

} // namespace

void installSignalHandlers()
{
    const auto install = [](int signal, void (*handler)(int)) {
        struct sigaction old {};
        if (::sigaction(signal, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL)
            return; // ignored at start, or someone else's handler
        struct sigaction action {};
        action.sa_handler = handler;
        action.sa_mask = terminating; // one handler at a time on a thread
        action.sa_flags = handler == onReportedSignal ? SA_RESTART : 0;
        ::sigaction(signal, &action, nullptr);
    };
    for (int s = 1; s < NSIG; ++s)
        if (sigismember(&terminating, s) == 1)
            install(s, onTerminatingSignal);
    install(SIGPIPE, onReportedSignal);
    install(SIGXFSZ, onReportedSignal);
}

int create(const QByteArray &name, mode_t mode, int *slot)
{
    *slot = -1;
    char *copy = ::strdup(name.constData());
    if (!copy) {
        errno = ENOMEM;
        return -1;
    }
    // This thread takes no signal while the file exists unregistered; a
    // handler on another thread waits until it is registered.
    sigset_t old;
    ::pthread_sigmask(SIG_BLOCK, &terminating, &old);
    creating.fetch_add(1);
    int fd = -1, error = EINTR;
    if (!ending.load()) {
        fd = ::open(copy, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        error = errno;
        if (fd >= 0)
            *slot = registerName(copy);
    }
    creating.fetch_sub(1);
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (*slot < 0)
        std::free(copy);
    errno = error;
    return fd;
}

void release(int slot)
{
    if (slot < 0)
        return;
    char *name = names[slot].exchange(nullptr);
    if (!ending.load()) // else a handler may be reading it
        std::free(name);
}

} // namespace temporaries
