// What the page shows beside the editor: the C and the diagnostics with
// their fixes, from the same libraries as the command line; and the
// vocabulary for highlighting, hover and completion.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace quendorak::serve {

QJsonObject preview(const QString &pseudo);
QJsonArray vocabulary();

} // namespace quendorak::serve
