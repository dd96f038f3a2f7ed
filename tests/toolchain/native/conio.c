/* A stand-in console library for running the generated C in tests: the
   screen calls do nothing, getch reads one character of standard input. */
#include <stdio.h>

static inline int getch(void)
{
    return getchar();
}

static inline void clrscr(void) {}

static inline void textcolor(int color)
{
    (void)color;
}

static inline void gotoxy(int x, int y)
{
    (void)x;
    (void)y;
}

static inline void sleep(int milliseconds)
{
    (void)milliseconds;
}
