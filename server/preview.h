// What the page shows beside the editor: the C and the diagnostics with
// their fixes, from the same libraries as the command line.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class QTranslator;

namespace quendorak::serve {

// The diagnostics in `language` (see diagnose()); nullptr: the application's.
QJsonObject preview(const QString &pseudo, const QTranslator *language = nullptr);

} // namespace quendorak::serve
