// The pieces of a contained run that other ways of starting a program share
// (pipes in contained.cpp, a pseudo-terminal in ptyprocess.cpp, a compiler
// inside the sandbox): the command line, the limits set in the child.
#pragma once

#include "contained.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

#ifndef Q_OS_WIN
#include <sys/resource.h>
#include <sys/types.h>

namespace quendorak::run {

// The words to exec for `run`: the program and its arguments, behind bwrap
// when `run.bubblewrap` is set.
std::vector<QByteArray> containedCommand(const ContainedRun &run);

// bwrap and its words up to "--" for a system program (a compiler) that
// must see only the system, read-only, and `folder`, writable at its own
// path; no network.
QStringList sandboxPrefix(const QString &bubblewrap, const QString &folder);

// In the child after fork: the working folder, the limits, and `user`
// unless 0. Only async-signal-safe calls; false with errno set.
bool containChild(const char *folder, const Limits &limits, rlim_t processes, uid_t user);

// What the parent works out before fork: the words to exec and their argv,
// the folder, the process limit, and, when root, the user of its own the
// run becomes (the folder is then given to it; 0 stays this user).
struct PreparedChild {
    std::vector<QByteArray> words;
    std::vector<char *> argv; // into words, ending with a null pointer
    QByteArray folder;
    rlim_t processes = 0;
    uid_t user = 0;
};
// False with `*error` set when the folder cannot be given to the run's user.
bool prepareChild(const ContainedRun &run, PreparedChild *child, QString *error);

} // namespace quendorak::run
#endif
