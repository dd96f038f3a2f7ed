// The rule table as editors show it: a rule's pattern as written, the C it
// becomes in one line, and its use in the user's language (translations,
// context "Vocabulary"). Header-only, like the table.
#pragma once

#include "rules.h"

#include <QCoreApplication>
#include <QString>

namespace quendorak::vocabulary {

inline QString latin1(std::string_view s)
{
    return QString::fromLatin1(s.data(), int(s.size()));
}

// "GAffiche", "[si]".
inline QString pattern(const Rule &rule)
{
    return rule.kind == RuleKind::Keyword ? QLatin1Char(keywordMarker) + latin1(rule.word) : latin1(rule.word);
}

// "printf", or a description of the frame's texts, which span lines.
inline QString replacement(const Rule &rule)
{
    if (rule.replacement == frameOpening)
        return QCoreApplication::translate("Vocabulary", "the include lines, int main(int argc, char *argv[]) and {");
    if (rule.replacement == frameClosing)
        return QCoreApplication::translate("Vocabulary", "return 0; and }");
    return latin1(rule.replacement);
}

inline QString use(const Rule &rule)
{
    return QCoreApplication::translate("Vocabulary", rule.use.data());
}

} // namespace quendorak::vocabulary
