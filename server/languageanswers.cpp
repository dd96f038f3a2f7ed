/*
 * Answers the page's questions about a position in the pupil's text, keeping no state between
 * calls. languageAnswer() validates the offset first, passes the text to hover() or completion(),
 * and finally adds the question's id to whichever answer resulted, errors included.
 */
#include "languageanswers.h"
#include "servetext.h"

#include "languagefeatures.h"

#include <QJsonArray>

#include <cmath>
#include <optional>

namespace quendorak::serve {

namespace {

// The message's offset when it is a whole number within the text.
std::optional<qsizetype> offsetIn(const QString &text, const QJsonObject &message)
{
    // JSON numbers arrive as doubles; an offset sent as a string, such as "12", is refused.
    const QJsonValue value = message.value(QLatin1String("offset"));
    if (!value.isDouble())
        return std::nullopt;
    const double offset = value.toDouble();
    // The end of the text is a valid position: with 5 code units, 0 to 5 pass while 6 and 2.5
    // fail. The negated form also rejects NaN, so the cast below is exact.
    if (!(offset >= 0 && offset <= double(text.size())) || std::floor(offset) != offset)
        return std::nullopt;
    return qsizetype(offset);
}

QJsonObject hover(const QString &text, qsizetype offset, const QTranslator *language)
{
    QJsonObject answer{{QStringLiteral("type"), QStringLiteral("hover")}};
    // With nothing found, the answer keeps its type alone, without a range.
    if (const std::optional<features::Hover> found = features::hoverAt(text, offset, language)) {
        answer.insert(QStringLiteral("from"), double(found->at));
        // The end is exclusive: a word at 4 with length 3 gives from 4, to 7.
        answer.insert(QStringLiteral("to"), double(found->at + found->length));
        answer.insert(QStringLiteral("markdown"), found->markdown(language));
    }
    return answer;
}

QJsonObject completion(const QString &text, qsizetype offset, bool typed, const QTranslator *language)
{
    const features::Completion found = features::completionAt(text, offset, typed, language);
    QJsonArray items;
    for (const features::CompletionItem &item : found.items)
        items.append(QJsonObject{{QStringLiteral("label"), item.label}, {QStringLiteral("text"), item.text},
                                 {QStringLiteral("detail"), item.c}, {QStringLiteral("info"), item.use},
                                 {QStringLiteral("keyword"), item.keyword}});
    return {{QStringLiteral("type"), QStringLiteral("completion")}, {QStringLiteral("from"), double(found.start)},
            {QStringLiteral("to"), double(found.end)}, {QStringLiteral("items"), items}};
}

} // namespace

// Every type other than "hover" is treated as a completion, so the caller must filter messages
// beforehand. A missing "typed" reads as false.
QJsonObject languageAnswer(const QString &text, const QJsonObject &message, const QTranslator *language)
{
    const std::optional<qsizetype> offset = offsetIn(text, message);
    QJsonObject answer;
    if (!offset)
        answer = {{QStringLiteral("type"), QStringLiteral("error")},
                  {QStringLiteral("message"), ServeText::tr("the position is not in the program")}};
    else if (message.value(QLatin1String("type")).toString() == QLatin1String("hover"))
        answer = hover(text, *offset, language);
    else
        answer = completion(text, *offset, message.value(QLatin1String("typed")).toBool(), language);
    // The page matches answers to its questions by their id.
    const QJsonValue id = message.value(QLatin1String("id"));
    // A question without a numeric id is still answered, just without an id.
    if (id.isDouble())
        answer.insert(QStringLiteral("id"), id);
    return answer;
}

} // namespace quendorak::serve
