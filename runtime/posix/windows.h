/* Quendorak console runtime for Linux and macOS: the few Windows calls that
   converted programs make, so that the same C builds with gcc or clang.

       SetConsoleTitle(title)  sets the terminal's title
       system(command)         runs the commands the vocabulary writes as
                               the Windows console does: "color XY"
                               (background X, text Y, palette digits),
                               "DEL file...", "cls" and "pause"; any other
                               command goes to the shell unchanged

   Escape sequences are written only when standard output is a terminal, so
   that redirected output stays clean text. Compile with the folder that holds
   this file on the include path:
       cc -std=c99 -Wall -I share/quendorak/runtime/posix prog.c -o prog */
#ifndef QUENDORAK_POSIX_WINDOWS_H
#define QUENDORAK_POSIX_WINDOWS_H

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

/* The state that the console calls share; one per program. */
struct quendorak_console {
    int foreground, background; /* console palette numbers, -1 default */
    int reset_at_exit;
};

static inline struct quendorak_console *quendorak_console_state(void)
{
    static struct quendorak_console state = {-1, -1, 0};
    return &state;
}

static inline int quendorak_on_terminal(void)
{
    return isatty(STDOUT_FILENO);
}

static inline void quendorak_reset_colours(void)
{
    if (quendorak_on_terminal()) {
        fputs("\033[0m", stdout);
        fflush(stdout);
    }
}

/* One key without echo and without Enter on a terminal; one byte of
   standard input otherwise. What was printed is shown first. */
static inline int quendorak_getch(void)
{
    struct termios saved, raw;
    unsigned char key;
    ssize_t got;
    fflush(stdout);
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved) != 0)
        return getchar();
    raw = saved;
    raw.c_lflag &= ~(tcflag_t)(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    got = read(STDIN_FILENO, &key, 1);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    if (got != 1)
        return EOF;
    return key == '\n' ? '\r' : key; /* Enter is '\r' on the console */
}

static inline void quendorak_clear(void)
{
    if (quendorak_on_terminal()) {
        fputs("\033[2J\033[H", stdout);
        fflush(stdout);
    }
}

/* A host that shows the output as it comes (an editor's console pane, where
   standard output is a pipe) asks for it with QUENDORAK_UNBUFFERED=1. */
#if defined(__GNUC__)
__attribute__((constructor)) static void quendorak_console_start(void)
{
    const char *unbuffered = getenv("QUENDORAK_UNBUFFERED");
    if (unbuffered && *unbuffered)
        setvbuf(stdout, NULL, _IONBF, 0);
}
#endif

/* The console palette is blue, green, red bits plus brightness; ANSI's
   eight colours are red, green, blue bits. */
static inline int quendorak_ansi_colour(int palette)
{
    return ((palette & 1) << 2) | (palette & 2) | ((palette & 4) >> 2);
}

static inline void quendorak_apply_colours(void)
{
    struct quendorak_console *c = quendorak_console_state();
    if (!quendorak_on_terminal())
        return;
    if (!c->reset_at_exit) {
        c->reset_at_exit = 1;
        atexit(quendorak_reset_colours);
    }
    fputs("\033[0m", stdout);
    if (c->foreground >= 0)
        fprintf(stdout, "\033[%dm", (c->foreground & 8 ? 90 : 30) + quendorak_ansi_colour(c->foreground));
    if (c->background >= 0)
        fprintf(stdout, "\033[%dm", (c->background & 8 ? 100 : 40) + quendorak_ansi_colour(c->background));
    fflush(stdout);
}

static inline int SetConsoleTitle(const char *title)
{
    if (quendorak_on_terminal()) {
        fputs("\033]0;", stdout);
        for (; *title; ++title)
            if ((unsigned char)*title >= 0x20 && *title != 0x7F)
                fputc(*title, stdout);
        fputs("\007", stdout);
        fflush(stdout);
    }
    return 1;
}

/* Whether `command` starts with the word `name` (any letter case), and where
   its arguments start. */
static inline const char *quendorak_command_word(const char *command, const char *name)
{
    size_t n = strlen(name), i;
    while (*command == ' ' || *command == '\t')
        ++command;
    for (i = 0; i < n; ++i)
        if (tolower((unsigned char)command[i]) != name[i])
            return NULL;
    if (command[n] != '\0' && command[n] != ' ' && command[n] != '\t')
        return NULL;
    command += n;
    while (*command == ' ' || *command == '\t')
        ++command;
    return command;
}

static inline int quendorak_hex_digit(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = tolower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

static inline int quendorak_color(const char *args)
{
    struct quendorak_console *c = quendorak_console_state();
    int background, foreground;
    if (*args == '\0') {
        c->foreground = c->background = -1;
        quendorak_apply_colours();
        return 0;
    }
    background = quendorak_hex_digit((unsigned char)args[0]);
    foreground = args[1] ? quendorak_hex_digit((unsigned char)args[1]) : -1;
    if (args[1] == '\0') { /* one digit: the text colour */
        foreground = background;
        background = 0;
    }
    if (background < 0 || foreground < 0 || background == foreground)
        return 1; /* as on Windows: nothing changes */
    c->background = background;
    c->foreground = foreground;
    quendorak_apply_colours();
    quendorak_clear(); /* Windows recolours the whole screen */
    return 0;
}

/* DEL with one or more names, each possibly in double quotes. */
static inline int quendorak_del(const char *args)
{
    char name[4096];
    while (*args) {
        size_t n = 0;
        int quoted = *args == '"';
        if (quoted)
            ++args;
        while (*args && (quoted ? *args != '"' : (*args != ' ' && *args != '\t')) && n + 1 < sizeof name)
            name[n++] = *args++;
        name[n] = '\0';
        if (quoted && *args == '"')
            ++args;
        while (*args == ' ' || *args == '\t')
            ++args;
        if (n > 0 && remove(name) != 0)
            fprintf(stderr, "Could Not Find %s\n", name);
    }
    return 0;
}

static inline int quendorak_pause(void)
{
    const char *lang = getenv("LANG");
    if (lang && strncmp(lang, "fr", 2) == 0)
        fputs("Appuyez sur une touche pour continuer...", stdout);
    else
        fputs("Press any key to continue . . . ", stdout);
    fflush(stdout);
    quendorak_getch();
    fputc('\n', stdout);
    return 0;
}

static inline int quendorak_system(const char *command)
{
    const char *args;
    if (command == NULL)
        return (system)(NULL);
    if ((args = quendorak_command_word(command, "color")) != NULL)
        return quendorak_color(args);
    if ((args = quendorak_command_word(command, "del")) != NULL || (args = quendorak_command_word(command, "erase")) != NULL)
        return quendorak_del(args);
    if ((args = quendorak_command_word(command, "cls")) != NULL && *args == '\0') {
        quendorak_clear();
        return 0;
    }
    if ((args = quendorak_command_word(command, "pause")) != NULL && *args == '\0')
        return quendorak_pause();
    fflush(stdout);
    return (system)(command);
}

#define system quendorak_system

#endif
