// What the page shows beside the editor: the C and the diagnostics with
// their fixes, from the same libraries as the command line.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace quendorak::serve {

QJsonObject preview(const QString &pseudo);

} // namespace quendorak::serve
