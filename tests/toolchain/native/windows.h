/* A stand-in for the few Windows calls the generated C makes, so that it
   builds and runs with the native compiler. Console effects are no-ops. */
#ifndef QUENDORAK_TEST_WINDOWS_H
#define QUENDORAK_TEST_WINDOWS_H

static inline int standin_set_title(const char *title)
{
    (void)title;
    return 1;
}
#define SetConsoleTitle(title) standin_set_title(title)

/* Commands such as "color 0F" or "DEL x" are for the Windows shell. */
static inline int standin_system(const char *command)
{
    (void)command;
    return 0;
}
#define system(command) standin_system(command)

#endif
