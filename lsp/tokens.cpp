// Semantic tokens for the keywords and markers, so that editors colour them
// with no grammar of their own: for the whole text, a range, or as the
// difference from the tokens given before.
#include "answers.h"
#include "occurrences.h"

namespace lsp {

QJsonArray semanticTokenTypes()
{
    return {QStringLiteral("keyword"), QStringLiteral("macro")};
}

std::vector<quint32> semanticTokens(const Document &document, qsizetype from, qsizetype to)
{
    std::vector<quint32> data;
    Position previous;
    for (const quendorak::features::Occurrence &o : quendorak::features::occurrences(document.text(), from, to)) {
        const Position p = document.positionOf(o.at);
        data.push_back(quint32(p.line - previous.line));
        data.push_back(quint32(p.line == previous.line ? p.character - previous.character : p.character));
        data.push_back(quint32(o.length));
        data.push_back(o.rule->kind == quendorak::RuleKind::Keyword ? 0 : 1);
        data.push_back(0);
        previous = p;
    }
    return data;
}

QJsonArray tokensJson(const std::vector<quint32> &data)
{
    QJsonArray array;
    for (const quint32 n : data)
        array.append(double(n));
    return array;
}

QJsonArray tokensDelta(const std::vector<quint32> &before, const std::vector<quint32> &now)
{
    // What lies between the longest common start and the longest common end.
    std::size_t start = 0;
    while (start < before.size() && start < now.size() && before[start] == now[start])
        ++start;
    std::size_t end = 0;
    while (end < before.size() - start && end < now.size() - start && before[before.size() - 1 - end] == now[now.size() - 1 - end])
        ++end;
    if (start == before.size() && start == now.size())
        return {};
    const std::vector<quint32> inserted(now.begin() + std::ptrdiff_t(start), now.end() - std::ptrdiff_t(end));
    return {QJsonObject {{QStringLiteral("start"), double(start)},
                         {QStringLiteral("deleteCount"), double(before.size() - start - end)},
                         {QStringLiteral("data"), tokensJson(inserted)}}};
}

} // namespace lsp
