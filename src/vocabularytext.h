// The rule table as editors show it: a rule's pattern as written, the C it
// becomes in one line, and its use in the user's language (translations,
// context "Vocabulary"). Header-only, like the table.
#pragma once

#include "rules.h"

#include <QCoreApplication>
#include <QString>
#include <QStringView>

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

// Whether the rule's pattern stands in `text` at `at`.
inline bool matchesAt(QStringView text, qsizetype at, const Rule &rule)
{
    const qsizetype length = qsizetype(patternLength(rule));
    if (at < 0 || text.size() - at < length)
        return false;
    qsizetype i = at;
    if (rule.kind == RuleKind::Keyword && text[i++] != QLatin1Char(keywordMarker))
        return false;
    for (char c : rule.word)
        if (text[i++].unicode() != char16_t(c))
            return false;
    return true;
}

// The longest pattern that starts exactly at `at`, as editors mark it.
inline const Rule *ruleAt(QStringView text, qsizetype at)
{
    const QChar c = text[at];
    if (c != QLatin1Char(keywordMarker) && c != QLatin1Char('['))
        return nullptr;
    const Rule *best = nullptr;
    for (const Rule &r : rules)
        if ((!best || patternLength(r) > patternLength(*best)) && matchesAt(text, at, r))
            best = &r;
    return best;
}

} // namespace quendorak::vocabulary
