// The one place that decides how an output file is written.
//
// A regular file (or a new one) is written to a temporary file beside it and
// renamed into place, so an existing file is only ever replaced by a complete
// one; the existing file's permissions are kept, and a symbolic link is
// written through, not replaced. Anything else that exists (a device, a
// FIFO) is opened and written in place, as cp and compilers do.
#pragma once

#include <QByteArray>
#include <QString>

// Empty on success, else the reason, with the system's wording.
QString writeOutput(const QString &name, const QByteArray &bytes);

// SIGINT, SIGTERM and SIGHUP remove the temporary files being written, then
// end the program as the signal would have.
void removeTemporariesOnSignals();
