/* A stand-in console library for compiling the generated C with mingw-w64
   against the real windows.h. */
#include <stdio.h>
#include <windows.h>

static inline int getch(void)
{
    return getchar();
}

static inline void clrscr(void)
{
    system("cls");
}

static inline void textcolor(int color)
{
    SetConsoleTextAttribute(GetStdHandle(STD_OUTPUT_HANDLE), (WORD)color);
}

static inline void gotoxy(int x, int y)
{
    COORD at = {(SHORT)x, (SHORT)y};
    SetConsoleCursorPosition(GetStdHandle(STD_OUTPUT_HANDLE), at);
}

static inline void sleep(int milliseconds)
{
    Sleep((DWORD)milliseconds);
}
