// The sandbox around the server's helpers (gdb with the pupil's program,
// the flowchart drawer): bwrap's words for a system program working in a
// folder of its own, with more of its own options.
#pragma once

#include <QStringList>

namespace quendorak::serve {

// bwrap and its words up to "--": the system read-only, `folder` writable,
// no network, and `more` (binds, environment) last, so that they win.
QStringList sandboxWords(const QString &bubblewrap, const QString &folder, const QStringList &more);

// The folders of the shared libraries this server loaded from outside the
// system's (a build tree's), which a helper built beside it needs too.
QStringList ownLibraryFolders();

} // namespace quendorak::serve
