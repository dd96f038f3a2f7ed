#include "languagefeatures.h"

#include "occurrences.h"

#include <QCoreApplication>

namespace quendorak::features {

QString Hover::markdown() const
{
    return QCoreApplication::translate("Lsp", "`%1` becomes `%2`").arg(pattern, c) + QStringLiteral("\n\n") + use;
}

std::optional<Hover> hoverAt(QStringView text, qsizetype offset)
{
    const std::optional<Occurrence> found = occurrenceAt(text, offset);
    if (!found)
        return std::nullopt;
    const Rule &rule = *found->rule;
    return Hover{found->at, found->length, vocabulary::pattern(rule), vocabulary::replacement(rule), vocabulary::use(rule)};
}

} // namespace quendorak::features
