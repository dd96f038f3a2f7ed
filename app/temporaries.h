// Temporary output files, and the signals that must not leave them behind.
// POSIX only.
#pragma once

#include <QByteArray>

#include <sys/types.h>

namespace temporaries {

// Every signal whose default ends the program removes the temporary files
// first, then ends the program as it would have. SIGPIPE and SIGXFSZ are
// caught and do nothing, so that the write that caused them fails (broken
// pipe, file too large) and is reported. A signal ignored at start stays
// ignored, and a handler someone else installed first (a sanitizer's) is
// kept.
void installSignalHandlers();

// Creates `name` (it must not exist) and registers it for removal by the
// handlers, with no signal able to fall between the two. Returns the
// descriptor, or -1 with errno set. `*slot` names the registration.
int create(const QByteArray &name, mode_t mode, int *slot);

// Forgets a registration, once the file is renamed or removed.
void release(int slot);

} // namespace temporaries
