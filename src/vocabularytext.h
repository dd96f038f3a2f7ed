// The rule table as editors show it: a rule's pattern as written, the C it
// becomes in one line, and its use in the user's language (translations,
// context "Vocabulary"). Header-only, like the table.
#pragma once

#include "rules.h"
#include "ruletexts.h"

#include <QCoreApplication>
#include <QString>
#include <QStringView>
#include <QTranslator>

#include <cstring>

namespace quendorak::vocabulary {

inline QString latin1(std::string_view s)
{
    return QString::fromLatin1(s.data(), int(s.size()));
}

// A text in `language`'s translations, the source (English) where it has
// none; without a translator, in the application's installed translations.
// A server answering users in different languages at once passes each one's.
inline QString translated(const QTranslator *language, const char *context, const char *source,
                          const char *disambiguation = nullptr, int n = -1)
{
    if (!language)
        return QCoreApplication::translate(context, source, disambiguation, n);
    const QString text = language->translate(context, source, disambiguation, n);
    return text.isEmpty() ? QString::fromUtf8(source) : text;
}

// "GAffiche", "[si]".
inline QString pattern(const Rule &rule)
{
    return rule.kind == RuleKind::Keyword ? QLatin1Char(keywordMarker) + latin1(rule.word) : latin1(rule.word);
}

// "printf", or a description of the frame's texts, which span lines.
inline QString replacement(const Rule &rule, const QTranslator *language = nullptr)
{
    if (rule.replacement == frameOpening)
        return translated(language, "Vocabulary", QT_TRANSLATE_NOOP("Vocabulary", "the include lines, int main(int argc, char *argv[]) and {"));
    if (rule.replacement == frameClosing)
        return translated(language, "Vocabulary", QT_TRANSLATE_NOOP("Vocabulary", "return 0; and }"));
    return latin1(rule.replacement);
}

inline QString use(const Rule &rule, const QTranslator *language = nullptr)
{
    return translated(language, "Vocabulary", rule.use.data());
}

// Whether the rule's pattern stands in `text` at `at`; `rule` is one of the
// table's own entries.
inline bool matchesAt(QStringView text, qsizetype at, const Rule &rule)
{
    const qsizetype length = qsizetype(patternLength(rule));
    if (at < 0 || text.size() - at < length)
        return false;
    const std::u16string_view pattern = patternText(std::size_t(&rule - rules.data()));
    return std::memcmp(text.utf16() + at, pattern.data(), std::size_t(length) * sizeof(char16_t)) == 0;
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
