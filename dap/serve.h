// The adapter on standard input and output, and the terminal holder that
// runInTerminal starts.
#pragma once

class QString;

namespace dap {

// Serves one session until disconnect or the end of input; the exit status.
int serveStandardStreams();

// In the client's terminal: reports the terminal's name into FOLDER/tty and
// waits until the adapter closes FOLDER/hold.
int holdTerminal(const QString &folder);

} // namespace dap
