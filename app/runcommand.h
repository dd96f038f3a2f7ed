// quendorak run FILE [-- ARGS...] and quendorak build FILE [-o EXE]: convert,
// compile with a C compiler and the console runtime, and run.
#pragma once

#include <QStringList>

// True when the arguments ask for a subcommand ("run" or "build" first).
bool isSubcommand(const QStringList &arguments);

// Carries out the subcommand; the exit status of the whole program.
int runSubcommand(const QStringList &arguments);
