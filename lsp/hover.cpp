// Hover on a keyword or marker: the C it becomes and one line on its use.
#include "answers.h"
#include "vocabulary.h"

#include <QCoreApplication>

namespace lsp {

QJsonValue hover(const Document &document, Position at)
{
    const std::optional<Occurrence> found = occurrenceAt(document.text(), document.offsetOf(at));
    if (!found)
        return QJsonValue::Null;
    const quendorak::Rule &rule = *found->rule;
    QString text = QCoreApplication::translate("Lsp", "`%1` becomes `%2`").arg(quendorak::vocabulary::pattern(rule), quendorak::vocabulary::replacement(rule));
    text += QStringLiteral("\n\n") + quendorak::vocabulary::use(rule);
    return QJsonObject {
        {QStringLiteral("contents"), QJsonObject {{QStringLiteral("kind"), QStringLiteral("markdown")}, {QStringLiteral("value"), text}}},
        {QStringLiteral("range"), rangeJson(document.positionOf(found->at), document.positionOf(found->at + found->length))},
    };
}

} // namespace lsp
