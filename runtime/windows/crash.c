/* Quendorak crash guard for Windows C tool chains. It is compiled beside the
   program, not included by it:
       gcc -std=c99 -Wall prog.c ...\runtime\windows\crash.c -o prog.exe

   When the program stops on an exception (a bad pointer, a division by
   zero), what it had printed is written out first, as it would have been on
   a console, even when its output is a pipe or a file. */
#include <stdio.h>
#include <windows.h>

static LONG WINAPI quendorak_crashed(EXCEPTION_POINTERS *exception)
{
    (void)exception;
    fflush(NULL);
    return EXCEPTION_CONTINUE_SEARCH;
}

static void quendorak_crash_start(void)
{
    SetUnhandledExceptionFilter(quendorak_crashed);
}

#if defined(_MSC_VER)
#pragma section(".CRT$XCU", read)
__declspec(allocate(".CRT$XCU")) void (*quendorak_crash_starter)(void) = quendorak_crash_start;
#else
__attribute__((constructor)) static void quendorak_crash_constructor(void)
{
    quendorak_crash_start();
}
#endif
