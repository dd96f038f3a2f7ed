/* Quendorak crash report for Linux and macOS. It is compiled beside the
   program, not included by it (its feature macros stay its own):
       cc -std=c99 -Wall -g -I .../runtime/posix prog.c .../runtime/posix/crash.c -o prog

   When the program stops on a fault (a bad pointer, a division by zero, an
   abort, a stack overflow), what it had printed is written out first, as it
   would have been on a terminal, even when its output is a pipe or a file.
   With QUENDORAK_CRASH_REPORT naming a file, the call stack goes there, for
   `quendorak run` to name the pseudo-code line. The program still ends on the
   same signal. */
#define _GNU_SOURCE

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <execinfo.h>
#endif

/* Room to report a stack overflow from. */
static char quendorak_crash_stack[64 * 1024];
static const char *quendorak_crash_report;

static void quendorak_crashed(int signal_number)
{
    fflush(NULL);
    if (quendorak_crash_report != NULL) {
        int fd = open(quendorak_crash_report, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
#if defined(__GLIBC__)
            void *frames[64];
            backtrace_symbols_fd(frames, backtrace(frames, 64), fd);
#endif
            close(fd);
        }
    }
    /* Blocked until the handler returns, then the default action. */
    signal(signal_number, SIG_DFL);
    raise(signal_number);
}

__attribute__((constructor)) static void quendorak_crash_start(void)
{
    static const int faults[] = {SIGSEGV, SIGFPE, SIGBUS, SIGILL, SIGABRT};
    struct sigaction action;
    stack_t stack;
    size_t i;
    quendorak_crash_report = getenv("QUENDORAK_CRASH_REPORT");
    if (quendorak_crash_report != NULL && *quendorak_crash_report == '\0')
        quendorak_crash_report = NULL;
#if defined(__GLIBC__)
    if (quendorak_crash_report != NULL) {
        void *first[1];
        backtrace(first, 1); /* loads the unwinder now, not in the handler */
    }
#endif
    stack.ss_sp = quendorak_crash_stack;
    stack.ss_size = sizeof quendorak_crash_stack;
    stack.ss_flags = 0;
    sigaltstack(&stack, NULL);
    memset(&action, 0, sizeof action);
    action.sa_handler = quendorak_crashed;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (i = 0; i < sizeof faults / sizeof faults[0]; ++i)
        sigaction(faults[i], &action, NULL);
}
