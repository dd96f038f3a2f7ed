// quendorak serve: options read, the sandbox checked, the codes shown, the
// server run until SIGINT or SIGTERM, every pupil's work saved before it ends.
#pragma once

#include <QStringList>

namespace quendorak::serve {

int serve(const QStringList &arguments);

} // namespace quendorak::serve
