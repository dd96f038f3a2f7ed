// What the page shows beside the editor: the C and the diagnostics with
// their fixes, from the same libraries as the command line; and the
// vocabulary for highlighting, hover and completion.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class QTranslator;

namespace quendorak::serve {

// The diagnostics in `language` (see diagnose()); nullptr: the application's.
QJsonObject preview(const QString &pseudo, const QTranslator *language = nullptr);
QJsonArray vocabulary();

} // namespace quendorak::serve
