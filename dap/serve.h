// The adapter on standard input and output, and the terminal holder that
// runInTerminal starts.
#pragma once

#include <functional>

class QByteArray;
class QString;
namespace lsp {
class FrameReader;
}

namespace dap {

// Hands `receive` each whole message that `reader` holds, while it returns
// true (the session goes on); what cannot be read as a frame goes to `log`.
void deliverMessages(lsp::FrameReader &reader, const std::function<bool(const QByteArray &)> &receive,
                     const std::function<void(const QString &)> &log);

// Serves one session until disconnect or the end of input; the exit status.
int serveStandardStreams();

// In the client's terminal: reports the terminal's name into FOLDER/tty and
// waits until the adapter closes FOLDER/hold.
int holdTerminal(const QString &folder);

} // namespace dap
