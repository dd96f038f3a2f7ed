// Completion after "G" (the keywords) and after "[" (the markers), each with
// the C it becomes.
//
// Clients filter the items against the word before the cursor, and many
// (Neovim's among them) take only letters as that word: a marker's edit
// therefore starts after its "[" (and after the "%" of a format marker), and
// its text and filter text leave out what comes before. A "]" already after
// the cursor is replaced, so that "[s]" completes to "[si]".
#include "answers.h"
#include "vocabulary.h"

namespace lsp {

namespace {

constexpr int keywordKind = 14, constantKind = 21;
constexpr int triggeredByCharacter = 2; // CompletionTriggerKind.TriggerCharacter

bool isWordChar(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('%');
}

// Whether `at` lies inside a C string, character constant or comment.
bool insideStringOrComment(QStringView text, qsizetype at)
{
    enum { Code, LineComment, BlockComment, String, Character } state = Code;
    for (qsizetype i = 0; i < at; ++i) {
        const QChar c = text[i], next = i + 1 < text.size() ? text[i + 1] : QChar();
        switch (state) {
        case Code:
            if (c == QLatin1Char('/') && next == QLatin1Char('/'))
                state = LineComment, ++i;
            else if (c == QLatin1Char('/') && next == QLatin1Char('*'))
                state = BlockComment, ++i;
            else if (c == QLatin1Char('"'))
                state = String;
            else if (c == QLatin1Char('\''))
                state = Character;
            break;
        case LineComment:
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
                state = Code;
            break;
        case BlockComment:
            if (c == QLatin1Char('*') && next == QLatin1Char('/'))
                state = Code, ++i;
            break;
        case String:
        case Character:
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == QLatin1Char(state == String ? '"' : '\'') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
                state = Code;
            break;
        }
    }
    return state != Code;
}

QJsonObject noItems()
{
    return {{QStringLiteral("isIncomplete"), false}, {QStringLiteral("items"), QJsonArray()}};
}

} // namespace

QJsonObject completion(const Document &document, Position at, const QJsonObject &context)
{
    const QStringView text(document.text());
    const qsizetype cursor = document.offsetOf(at);
    qsizetype start = cursor;
    while (start > 0 && isWordChar(text[start - 1]) && cursor - start < 40)
        --start;
    // The typed part starts at a "[" before the letters, or at a "G" among them.
    quendorak::RuleKind kind;
    qsizetype end = cursor;
    qsizetype hidden = 0; // characters of each pattern before the edit's start
    bool formats = false; // only the format markers, after "[%"
    if (start > 0 && text[start - 1] == QLatin1Char('[')) {
        kind = quendorak::RuleKind::Marker;
        hidden = 1;
        if (start < cursor && text[start] == QLatin1Char('%'))
            formats = true, hidden = 2, ++start;
        if (end < text.size() && text[end] == QLatin1Char(']'))
            ++end;
    } else {
        const qsizetype marker = cursor > start ? text.lastIndexOf(QLatin1Char(quendorak::keywordMarker), cursor - 1) : -1;
        if (marker < start)
            return noItems();
        // Typing the trigger "G" in a string or a comment is most often a
        // word of the user's own.
        if (context.value(QLatin1String("triggerKind")).toInt() == triggeredByCharacter && insideStringOrComment(text, marker))
            return noItems();
        start = marker;
        kind = quendorak::RuleKind::Keyword;
    }
    const QJsonObject range = rangeJson(document.positionOf(start), document.positionOf(end));
    QJsonArray items;
    for (const quendorak::Rule &rule : quendorak::rules) {
        const QString pattern = quendorak::vocabulary::pattern(rule);
        if (rule.kind != kind || (formats && !pattern.startsWith(QLatin1String("[%"))))
            continue;
        const QString newText = pattern.mid(hidden);
        QJsonObject item {
            {QStringLiteral("label"), pattern},
            {QStringLiteral("kind"), kind == quendorak::RuleKind::Keyword ? keywordKind : constantKind},
            {QStringLiteral("detail"), quendorak::vocabulary::replacement(rule)},
            {QStringLiteral("documentation"), quendorak::vocabulary::use(rule)},
            {QStringLiteral("sortText"), QStringLiteral("%1").arg(rule.step, 2, 10, QLatin1Char('0'))},
            {QStringLiteral("textEdit"), QJsonObject {{QStringLiteral("range"), range}, {QStringLiteral("newText"), newText}}},
        };
        if (newText != pattern)
            item.insert(QStringLiteral("filterText"), newText);
        items.append(item);
    }
    return {{QStringLiteral("isIncomplete"), false}, {QStringLiteral("items"), items}};
}

} // namespace lsp
