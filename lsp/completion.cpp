// Completion after "G" (the keywords) and after "[" (the markers), each with
// the C it becomes.
#include "answers.h"
#include "vocabulary.h"

namespace lsp {

namespace {

constexpr int keywordKind = 14, constantKind = 21;

bool isWordChar(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('%');
}

} // namespace

QJsonObject completion(const Document &document, Position at)
{
    const QStringView text(document.text());
    const qsizetype cursor = document.offsetOf(at);
    qsizetype start = cursor;
    while (start > 0 && isWordChar(text[start - 1]) && cursor - start < 40)
        --start;
    // The typed part starts at a "[" before the letters, or at a "G" among them.
    quendorak::RuleKind kind;
    if (start > 0 && text[start - 1] == QLatin1Char('[')) {
        --start;
        kind = quendorak::RuleKind::Marker;
    } else {
        const qsizetype marker = cursor > start ? text.lastIndexOf(QLatin1Char(quendorak::keywordMarker), cursor - 1) : -1;
        if (marker < start)
            return {{QStringLiteral("isIncomplete"), false}, {QStringLiteral("items"), QJsonArray()}};
        start = marker;
        kind = quendorak::RuleKind::Keyword;
    }
    const QJsonObject range = rangeJson(document.positionOf(start), document.positionOf(cursor));
    QJsonArray items;
    for (const quendorak::Rule &rule : quendorak::rules) {
        if (rule.kind != kind)
            continue;
        const QString pattern = quendorak::vocabulary::pattern(rule);
        items.append(QJsonObject {
            {QStringLiteral("label"), pattern},
            {QStringLiteral("kind"), kind == quendorak::RuleKind::Keyword ? keywordKind : constantKind},
            {QStringLiteral("detail"), quendorak::vocabulary::replacement(rule)},
            {QStringLiteral("documentation"), quendorak::vocabulary::use(rule)},
            {QStringLiteral("filterText"), pattern},
            {QStringLiteral("sortText"), QStringLiteral("%1").arg(rule.step, 2, 10, QLatin1Char('0'))},
            {QStringLiteral("textEdit"), QJsonObject {{QStringLiteral("range"), range}, {QStringLiteral("newText"), pattern}}},
        });
    }
    return {{QStringLiteral("isIncomplete"), false}, {QStringLiteral("items"), items}};
}

} // namespace lsp
