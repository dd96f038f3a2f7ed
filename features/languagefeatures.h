// What the editors show about pseudo-code, the same in the language server,
// the studio and the web page: the hover text of a keyword or marker and the
// completion after the keyword marker and after "[". Each program only puts
// the answers into its own form (protocol JSON, a tooltip, a popup).
#pragma once

#include <QString>
#include <QStringView>
#include <QVector>

#include <optional>

class QTranslator;

// Every text is in `language`'s translations when one is given (a server's
// user's), else in the application's.
namespace quendorak::features {

struct Hover {
    qsizetype at = 0, length = 0; // the keyword or marker under the offset
    QString pattern, c, use;      // "GAffiche", "printf", one line on its use
    // "`GAffiche` becomes `printf`", a blank line, then the use.
    QString markdown(const QTranslator *language = nullptr) const;
};

// The hover of the keyword or marker covering `offset`, if any.
std::optional<Hover> hoverAt(QStringView text, qsizetype offset, const QTranslator *language = nullptr);

struct CompletionItem {
    QString label;   // the pattern, "GAffiche" or "[si]"
    QString text;    // what the edit writes: the pattern without what is hidden before the edit's start
    QString c, use;  // what it becomes and one line on its use
    int step = 0;    // its place in the rule sequence, to sort by
    bool keyword = true;
};

struct Completion {
    // The edit replaces [start, end): the typed part of the word, and a "]"
    // already after the cursor for a marker.
    qsizetype start = 0, end = 0;
    QVector<CompletionItem> items;
};

// The completion at `cursor`; with `typedTrigger` (the keyword marker just
// typed) nothing is offered inside a string or a comment.
Completion completionAt(QStringView text, qsizetype cursor, bool typedTrigger, const QTranslator *language = nullptr);

} // namespace quendorak::features
