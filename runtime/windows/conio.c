/* Quendorak console runtime for Windows C tool chains (mingw-w64, MSVC).

   The converted programs include this file as <conio.c>: compile them with
   the folder that holds it on the include path, for example
       gcc -std=c99 -Wall -I share/quendorak/runtime/windows prog.c -o prog.exe
       cl /I share\quendorak\runtime\windows prog.c

   It gives the console calls of the Borland conio tradition that the
   vocabulary uses, on the Win32 console API:
       getch()         one key, without echo and without waiting for Enter
       clrscr()        clears the console and puts the cursor top left
       textcolor(c)    foreground colour 0-15 of the console palette,
                       keeping the background
       gotoxy(x, y)    moves the cursor; the top-left cell is (1, 1)
       sleep(ms)       waits that many milliseconds
   When standard input or output is not a console (a pipe, a file), getch
   reads one byte of standard input and the screen calls do nothing.

   At start the console's input and output code pages are set to UTF-8
   (65001), the encoding `quendorak build` writes the program's text in, and
   they are put back at exit. A program whose C text is in another encoding
   (converted with `quendorak -e cp850`, for example) is compiled with that
   code page instead, -DQUENDORAK_CONSOLE_CP=850, or with 0 to leave the
   console as it is. */
#ifndef QUENDORAK_CONIO_C
#define QUENDORAK_CONIO_C

#include <conio.h>
#include <stdarg.h>
#include <stdio.h>
#include <windows.h>

/* <stdlib.h> stays the program's to include, as on any Windows tool chain;
   this is its declaration of atexit. */
int atexit(void (*function)(void));

/* conio.h declares a getch that reads only from the console; this one also
   reads redirected input. The name is taken over after conio.h, so that a
   later #include <conio.h> adds nothing that clashes. */
#define getch quendorak_getch
#define sleep quendorak_sleep
#define printf quendorak_printf

#ifndef QUENDORAK_CONSOLE_CP
#define QUENDORAK_CONSOLE_CP 65001
#endif

/* Unused ones stay silent under -Wall -Wextra and /W4. */
#if defined(_MSC_VER) && !defined(__cplusplus)
#define QUENDORAK_CALL static __inline
#else
#define QUENDORAK_CALL static inline
#endif

static UINT quendorak_input_cp, quendorak_output_cp;

static void quendorak_restore_code_pages(void)
{
    fflush(stdout);
    SetConsoleCP(quendorak_input_cp);
    SetConsoleOutputCP(quendorak_output_cp);
}

static void quendorak_console_start(void)
{
    if (QUENDORAK_CONSOLE_CP == 0)
        return;
    quendorak_input_cp = GetConsoleCP();
    quendorak_output_cp = GetConsoleOutputCP();
    if (quendorak_input_cp == 0 || quendorak_output_cp == 0)
        return; /* no console */
    SetConsoleCP(QUENDORAK_CONSOLE_CP);
    SetConsoleOutputCP(QUENDORAK_CONSOLE_CP);
    atexit(quendorak_restore_code_pages);
}

#if defined(_MSC_VER)
#pragma section(".CRT$XCU", read)
__declspec(allocate(".CRT$XCU")) void (*quendorak_console_starter)(void) = quendorak_console_start;
#else
__attribute__((constructor)) static void quendorak_console_constructor(void)
{
    quendorak_console_start();
}
#endif

/* What printf writes reaches a console as the bytes it formatted, in one
   write, for the console to read in its code page: some C libraries convert
   console text through their own locale's code page instead. Elsewhere (a
   pipe, a file) it is the C library's printf. */
QUENDORAK_CALL int quendorak_printf(const char *format, ...)
{
    char small[1024];
    char *text = small;
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode, written;
    va_list arguments;
    int length;
    va_start(arguments, format);
    if (QUENDORAK_CONSOLE_CP == 0 || out == INVALID_HANDLE_VALUE || out == NULL || !GetConsoleMode(out, &mode)) {
        length = vfprintf(stdout, format, arguments);
        va_end(arguments);
        return length;
    }
    length = vsnprintf(small, sizeof small, format, arguments);
    va_end(arguments);
    if (length < 0)
        return length;
    if ((size_t)length >= sizeof small) {
        text = (char *)HeapAlloc(GetProcessHeap(), 0, (SIZE_T)length + 1);
        if (text == NULL)
            return -1;
        va_start(arguments, format);
        vsnprintf(text, (size_t)length + 1, format, arguments);
        va_end(arguments);
    }
    fflush(stdout); /* what other calls printed comes first */
    WriteFile(out, text, (DWORD)length, &written, NULL);
    if (text != small)
        HeapFree(GetProcessHeap(), 0, text);
    return length;
}

QUENDORAK_CALL HANDLE quendorak_console_out(CONSOLE_SCREEN_BUFFER_INFO *info)
{
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == INVALID_HANDLE_VALUE || out == NULL || !GetConsoleScreenBufferInfo(out, info))
        return NULL;
    fflush(stdout); /* what was printed comes before the change */
    return out;
}

QUENDORAK_CALL int getch(void)
{
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode;
    fflush(stdout);
    if (in == INVALID_HANDLE_VALUE || in == NULL || !GetConsoleMode(in, &mode))
        return getchar();
    return _getch();
}

QUENDORAK_CALL void clrscr(void)
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    HANDLE out = quendorak_console_out(&info);
    COORD home = {0, 0};
    DWORD cells, written;
    if (out == NULL)
        return;
    cells = (DWORD)info.dwSize.X * (DWORD)info.dwSize.Y;
    FillConsoleOutputCharacterA(out, ' ', cells, home, &written);
    FillConsoleOutputAttribute(out, info.wAttributes, cells, home, &written);
    SetConsoleCursorPosition(out, home);
}

QUENDORAK_CALL void textcolor(int color)
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    HANDLE out = quendorak_console_out(&info);
    if (out == NULL)
        return;
    SetConsoleTextAttribute(out, (WORD)((info.wAttributes & 0xF0) | (color & 0x0F)));
}

QUENDORAK_CALL void gotoxy(int x, int y)
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    HANDLE out = quendorak_console_out(&info);
    COORD at;
    if (out == NULL)
        return;
    at.X = (SHORT)(x < 1 ? 0 : x - 1);
    at.Y = (SHORT)(y < 1 ? 0 : y - 1);
    SetConsoleCursorPosition(out, at);
}

QUENDORAK_CALL void sleep(int milliseconds)
{
    fflush(stdout);
    if (milliseconds > 0)
        Sleep((DWORD)milliseconds);
}

#endif
