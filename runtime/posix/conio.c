/* Quendorak console runtime for Linux and macOS: the console calls of the
   Borland conio tradition that the vocabulary uses, on a VT100/ANSI terminal.
   The converted programs include this file as <conio.c>; compile them with
   the folder that holds it (and its windows.h) on the include path:
       cc -std=c99 -Wall -I share/quendorak/runtime/posix prog.c -o prog

       getch()         one key, without echo and without waiting for Enter,
                       when standard input is a terminal; one byte otherwise
       clrscr()        clears the screen and puts the cursor top left
       textcolor(c)    text colour 0-15 of the Windows console palette,
                       keeping the background
       gotoxy(x, y)    moves the cursor; the top-left cell is (1, 1)
       sleep(ms)       waits that many milliseconds
   No escape sequence is written when standard output is not a terminal. */
#ifndef QUENDORAK_CONIO_C
#define QUENDORAK_CONIO_C

#include "windows.h"

#include <sys/select.h>
#include <sys/time.h>

/* unistd.h has a sleep in seconds; the console's counts milliseconds. */
#define sleep quendorak_sleep

static inline int getch(void)
{
    return quendorak_getch();
}

static inline void clrscr(void)
{
    quendorak_clear();
}

static inline void textcolor(int color)
{
    quendorak_console_state()->foreground = color & 0x0F;
    quendorak_apply_colours();
}

static inline void gotoxy(int x, int y)
{
    if (quendorak_on_terminal()) {
        fprintf(stdout, "\033[%d;%dH", y < 1 ? 1 : y, x < 1 ? 1 : x);
        fflush(stdout);
    }
}

static inline void sleep(int milliseconds)
{
    struct timeval wait;
    fflush(stdout);
    if (milliseconds <= 0)
        return;
    wait.tv_sec = milliseconds / 1000;
    wait.tv_usec = (milliseconds % 1000) * 1000;
    select(0, NULL, NULL, NULL, &wait);
}

#endif
