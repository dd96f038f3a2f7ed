// Runs the server on standard input and output until "exit" or the end of
// input; the process's exit status.
#pragma once

namespace lsp {

int serveStandardStreams();

} // namespace lsp
