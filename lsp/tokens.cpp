// Semantic tokens for the keywords and markers, so that editors colour them
// with no grammar of their own.
#include "answers.h"
#include "vocabulary.h"

namespace lsp {

QJsonArray semanticTokenTypes()
{
    return {QStringLiteral("keyword"), QStringLiteral("macro")};
}

QJsonObject semanticTokens(const Document &document)
{
    // Each token is five numbers: line and start relative to the previous
    // token, length, type, modifiers.
    QJsonArray data;
    Position previous;
    for (const Occurrence &o : occurrences(document.text())) {
        const Position p = document.positionOf(o.at);
        data.append(double(p.line - previous.line));
        data.append(double(p.line == previous.line ? p.character - previous.character : p.character));
        data.append(double(o.length));
        data.append(o.rule->kind == quendorak::RuleKind::Keyword ? 0 : 1);
        data.append(0);
        previous = p;
    }
    return {{QStringLiteral("data"), data}};
}

} // namespace lsp
