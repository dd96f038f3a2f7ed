// Completion items as the protocol carries them. A marker's edit starts
// after its "[", so its filter text is the edit's own text (clients filter
// on the word before the cursor); a keyword's needs none.
#include "answers.h"

#include "languagefeatures.h"

namespace lsp {

namespace {

constexpr int keywordKind = 14, constantKind = 21;
constexpr int triggeredByCharacter = 2; // CompletionTriggerKind.TriggerCharacter

} // namespace

QJsonObject completion(const Document &document, Position at, const QJsonObject &context)
{
    const bool typed = context.value(QLatin1String("triggerKind")).toInt() == triggeredByCharacter;
    const quendorak::features::Completion found = quendorak::features::completionAt(document.text(), document.offsetOf(at), typed);
    const QJsonObject range = rangeJson(document.positionOf(found.start), document.positionOf(found.end));
    QJsonArray items;
    for (const quendorak::features::CompletionItem &c : found.items) {
        QJsonObject item {
            {QStringLiteral("label"), c.label},
            {QStringLiteral("kind"), c.keyword ? keywordKind : constantKind},
            {QStringLiteral("detail"), c.c},
            {QStringLiteral("documentation"), c.use},
            {QStringLiteral("sortText"), QStringLiteral("%1").arg(c.step, 2, 10, QLatin1Char('0'))},
            {QStringLiteral("textEdit"), QJsonObject {{QStringLiteral("range"), range}, {QStringLiteral("newText"), c.text}}},
        };
        if (c.text != c.label)
            item.insert(QStringLiteral("filterText"), c.text);
        items.append(item);
    }
    return {{QStringLiteral("isIncomplete"), false}, {QStringLiteral("items"), items}};
}

} // namespace lsp
