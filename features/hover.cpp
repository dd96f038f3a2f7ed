/*
 * Finds the vocabulary pattern under an offset and pairs it with its C replacement and usage line,
 * which markdown() then joins into one text.
 */
#include "languagefeatures.h"

#include "occurrences.h"

#include <QCoreApplication>

namespace quendorak::features {

QString Hover::markdown(const QTranslator *language) const
{
    // The two-argument arg() fills both places in one pass, so a % inside the pattern is not taken
    // for a placeholder.
    return vocabulary::translated(language, "Lsp", QT_TRANSLATE_NOOP("Lsp", "`%1` becomes `%2`")).arg(pattern, c)
        + QStringLiteral("\n\n") + use;
}

std::optional<Hover> hoverAt(QStringView text, qsizetype offset, const QTranslator *language)
{
    const std::optional<Occurrence> found = occurrenceAt(text, offset);
    if (!found)
        return std::nullopt;
    const Rule &rule = *found->rule;
    return Hover{found->at, found->length, vocabulary::pattern(rule), vocabulary::replacement(rule, language),
                 vocabulary::use(rule, language)};
}

} // namespace quendorak::features
