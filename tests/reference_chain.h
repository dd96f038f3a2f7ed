// The plain form of the conversion, kept as the oracle the engine is tested
// against: one case-insensitive search per probe word, then one
// QString::replace per rule over the whole text.
#pragma once

#include "rules.h"

#include <QString>

namespace reference {

inline QString latin1(std::string_view s)
{
    return QString::fromLatin1(s.data(), int(s.size()));
}

inline QString conversion(QString &source)
{
    const QString marker = QStringLiteral("G");
    for (std::string_view word : quendorak::probeWords) {
        if (source.indexOf(latin1(word), 0, Qt::CaseInsensitive) >= 0) {
            source.insert(0, latin1(quendorak::consoleHeader));
            break;
        }
    }
    for (const quendorak::Rule &rule : quendorak::rules) {
        const QString pattern =
            rule.kind == quendorak::RuleKind::Keyword ? marker + latin1(rule.word) : latin1(rule.word);
        source.replace(pattern, latin1(rule.replacement), Qt::CaseSensitive);
    }
    return source;
}

} // namespace reference
