// Hover on a keyword or marker: the C it becomes and one line on its use.
#include "answers.h"

#include "languagefeatures.h"

namespace lsp {

QJsonValue hover(const Document &document, Position at)
{
    const std::optional<quendorak::features::Hover> found = quendorak::features::hoverAt(document.text(), document.offsetOf(at));
    if (!found)
        return QJsonValue::Null;
    return QJsonObject {
        {QStringLiteral("contents"), QJsonObject {{QStringLiteral("kind"), QStringLiteral("markdown")}, {QStringLiteral("value"), found->markdown()}}},
        {QStringLiteral("range"), rangeJson(document.positionOf(found->at), document.positionOf(found->at + found->length))},
    };
}

} // namespace lsp
