// Completion after the keyword marker (the keywords) and after "[" (the
// markers), each with the C it becomes.
//
// Editors filter the items against the word before the cursor, and many
// (Neovim's among them) take only letters as that word: a marker's edit
// therefore starts after its "[" (and after the "%" of a format marker), and
// its text leaves out what comes before. A "]" already after the cursor is
// replaced, so that "[s]" completes to "[si]".
#include "languagefeatures.h"

#include "vocabularytext.h"

#include <algorithm>

namespace quendorak::features {

namespace {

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

} // namespace

Completion completionAt(QStringView text, qsizetype cursor, bool typedTrigger, const QTranslator *language)
{
    cursor = std::clamp<qsizetype>(cursor, 0, text.size());
    const Completion none{cursor, cursor, {}};
    qsizetype start = cursor;
    while (start > 0 && isWordChar(text[start - 1]) && cursor - start < 40)
        --start;
    // The typed part starts at a "[" before the letters, or at a "G" among them.
    RuleKind kind;
    qsizetype end = cursor;
    qsizetype hidden = 0; // characters of each pattern before the edit's start
    bool formats = false; // only the format markers, after "[%"
    if (start > 0 && text[start - 1] == QLatin1Char('[')) {
        kind = RuleKind::Marker;
        hidden = 1;
        if (start < cursor && text[start] == QLatin1Char('%'))
            formats = true, hidden = 2, ++start;
        if (end < text.size() && text[end] == QLatin1Char(']'))
            ++end;
    } else {
        const qsizetype marker = cursor > start ? text.lastIndexOf(QLatin1Char(keywordMarker), cursor - 1) : -1;
        if (marker < start)
            return none;
        // Typing the trigger "G" in a string or a comment is most often a
        // word of the user's own.
        if (typedTrigger && insideStringOrComment(text, marker))
            return none;
        start = marker;
        kind = RuleKind::Keyword;
    }
    Completion c{start, end, {}};
    for (const Rule &rule : rules) {
        const QString pattern = vocabulary::pattern(rule);
        if (rule.kind != kind || (formats && !pattern.startsWith(QLatin1String("[%"))))
            continue;
        c.items.push_back({pattern, pattern.mid(hidden), vocabulary::replacement(rule, language), vocabulary::use(rule, language), rule.step,
                           kind == RuleKind::Keyword});
    }
    return c;
}

} // namespace quendorak::features
