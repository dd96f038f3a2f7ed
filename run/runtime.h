// The console runtime that programs are compiled against: the Windows one
// for a compiler that targets Windows, the POSIX one otherwise.
#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace quendorak::run {

enum class Target { Posix, Windows };

// Writes the runtime's files for `target` into `folder` (which must exist);
// an empty string on success, else why not.
QString writeRuntime(Target target, const QString &folder);

// The runtime's files that are compiled beside the program (the crash
// guard), in `folder` once written.
QStringList runtimeSources(Target target, const QString &folder);

// The runtime's files for `target`: each file's name and its text.
std::vector<std::pair<const char *, const char *>> runtimeFiles(Target target);

} // namespace quendorak::run
