// The page's hover and completion, answered from the language features that
// the language server and the studio show (features/), on the pupil's text
// as the server holds it. Offsets count UTF-16 code units, as both QString
// and the page's editor do.
//   page -> server: hover {id, offset}, complete {id, offset, typed}
//   server -> page: hover {id, from, to, markdown} (no range when nothing is
//                   under the offset), completion {id, from, to, items:
//                   [{label, text, detail, info, keyword}]}, or error {id,
//                   message} for a position outside the text
#pragma once

#include <QJsonObject>
#include <QString>

class QTranslator;

namespace quendorak::serve {

// The answer to a "hover" or "complete" message about `text`, in `language`.
QJsonObject languageAnswer(const QString &text, const QJsonObject &message, const QTranslator *language = nullptr);

} // namespace quendorak::serve
