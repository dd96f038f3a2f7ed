/*
 * Turns one finding into a sentence for the user and, where a single edit can repair the text,
 * that edit. The free function at the end builds a short-lived object from the text, the finding
 * and the language, and a switch on the finding's check picks the builder. A builder cuts the
 * user's words out of the text by the finding's offsets, takes pattern and replacement from the
 * finding's rule or the tables, and fills a translated template. The text itself is not changed.
 * The offsets only make sense in the text that was scanned, so finding and text must belong
 * together.
 */
#include "messages.h"

#include "excerpt.h"
#include "guesses.h"
#include "lexer.h"
#include "runtimes.h"
#include "scan.h"
#include "vocabulary.h"

#include <QCoreApplication>
#include <QStringList>

namespace quendorak {

namespace {

// Holds a view and references, so it must not outlive the arguments it was built from. The rule
// pointer may be null for unknown words and guesses; the builders that call pattern() without
// testing it need a finding that carries a rule.
class Texts
{
#if 0 // read by lupdate only: the context of the tr() calls below
    // The name here has to equal the context string passed to translate(), or the extracted texts
    // are not found at run time.
    Q_DECLARE_TR_FUNCTIONS(Diagnostics)
#endif

public:
    Texts(QStringView text, const Finding &f, const Language &language)
        : m_text(text), m_f(f), m_rule(f.rule), m_language(language)
    {
    }
    Described describe() const;

private:
    // In this call's language rather than always the application's.
    QString tr(const char *source) const { return m_language.translate("Diagnostics", source); }
    // What a rule's replacement is called in a message: "'printf'", or a
    // description for the multi-line frame texts.
    QString replacementShown(const Rule &rule) const;
    QString spanText() const { return excerpt(m_text.mid(m_f.at, m_f.length)); }
    QString pattern() const { return patternString(*m_rule); }
    QString lineBreak() const;
    Described unknown() const;
    Described keywordSuffix() const;
    Described markerAfterName() const;
    Described inCommentOrString() const;
    Described doubleSemicolon() const;
    Described callBeforeFrame() const;
    Described pauseWithoutConsole() const;
    Described fileEmptied() const;
    Described frameStructure() const;
    Described markerAsKeyword() const;
    Described keywordCase() const;
    Described markerWithoutBrackets() const;
    Described guessedKeyword() const;

    QStringView m_text;
    const Finding &m_f;
    const Rule *m_rule;
    const Language &m_language;
};

QString Texts::replacementShown(const Rule &rule) const
{
    // The frame texts are recognised by comparing the whole replacement, and are described because
    // they span several lines.
    if (rule.replacement == frameOpening)
        return tr("the program frame's opening (include lines, 'int main(...)' and '{')");
    if (rule.replacement == frameClosing)
        return tr("the program frame's closing ('return 0;' and '}')");
    // The quotes are added here, so a template that takes this result must leave its placeholder
    // unquoted.
    return QLatin1Char('\'') + latin1(rule.replacement) + QLatin1Char('\'');
}

// The text's own line break, for fixes that add a line.
QString Texts::lineBreak() const
{
    // Only the first line feed is examined: "a\r\nb" gives "\r\n", while a text without any gives
    // "\n". The test lf > 0 covers both "not found" (-1) and a line feed at 0, where no character
    // precedes it.
    const qsizetype lf = m_text.indexOf(QLatin1Char('\n'));
    return lf > 0 && m_text[lf - 1] == QLatin1Char('\r') ? QStringLiteral("\r\n") : QStringLiteral("\n");
}

Described Texts::unknown() const
{
    const bool keyword = m_f.check == Check::UnknownKeyword;
    // Drops what surrounds the word: one leading character of a keyword, both brackets of a
    // marker. An 8-character marker leaves the 6 characters from the second one on.
    const QStringView typed = m_text.mid(m_f.at + 1, m_f.length - (keyword ? 1 : 2));
    // A kept finding carries the closest rule, worked out while findings
    // were kept: the best one.
    const Rule *meant = m_rule ? m_rule
        : keyword          ? closestKeyword(typedForm(typed), true)
                           : closestMarker(typedForm(typed), true);
    // A rule must exist by now, from the finding or from the search, since it is dereferenced
    // here.
    const QString suggestion = patternString(*meant);
    // Both values go through one arg() call, so a "%2" inside the user's own text is not taken for
    // a placeholder.
    const QString message = keyword
        ? tr("unknown keyword '%1' left as is; did you mean '%2'?").arg(spanText(), suggestion)
        : tr("unknown marker '%1' left as is; did you mean '%2'?").arg(spanText(), suggestion);
    return {message, Edit{m_f.at, m_f.length, suggestion}};
}

Described Texts::keywordSuffix() const
{
    // The span covers the keyword and what is glued to it. With a 7-character pattern in an
    // 8-character span, as in "GEntiers", the rest is the single "s".
    const qsizetype patternEnd = m_f.at + qsizetype(patternLength(*m_rule));
    const QStringView restText = m_text.mid(patternEnd, m_f.at + m_f.length - patternEnd);
    const QString rest = excerpt(restText);
    // A replacement of several lines is described in words, so the rest cannot simply be appended
    // to it as it is to a short one.
    const QString becomes = replacementSpansLines(*m_rule)
        ? tr("'%1' becomes %2 followed by '%3'").arg(spanText(), replacementShown(*m_rule), rest)
        : tr("'%1' becomes '%2'").arg(spanText(), latin1(m_rule->replacement) + rest);
    Described d{tr("%1: a keyword is rewritten even at the start of a longer name; write '%2' on its own")
                    .arg(becomes, pattern()),
                std::nullopt};
    // A plural or a verb ending ("GEntiers", "GAfficher") is the obvious slip.
    bool ending = restText.size() <= 2;
    for (QChar c : restText)
        ending = ending && c.unicode() >= 'a' && c.unicode() <= 'z';
    // The fix drops the rest and keeps the bare pattern. A rest such as "Max" or "2" fails the
    // test above and gets the message alone, since it may be a meaningful part of a name.
    if (ending)
        d.fix = Edit{m_f.at, m_f.length, pattern()};
    return d;
}

Described Texts::markerAfterName() const
{
    // Walks back from the marker to show what it is attached to. After "a[i]" it steps over the
    // "]", takes "i" and stops at the "[".
    qsizetype from = m_f.at;
    if (from > 0 && m_text[from - 1] == QLatin1Char(']'))
        --from;
    // Only the end of a long name is shown.
    for (qsizetype n = 0; from > 0 && isIdentifierChar(m_text[from - 1]) && n < 40; ++n)
        --from;
    const QString glued = m_text.mid(from, m_f.at + m_f.length - from).toString();
    const QString before = m_text.mid(from, m_f.at - from).toString();
    const QString word = latin1(m_rule->word.substr(1, m_rule->word.size() - 2));
    // C ignores the spaces inside a subscript, so this form still indexes, but it no longer has
    // the marker's exact spelling.
    const QString spaced = QLatin1String("[ ") + word + QLatin1String(" ]");
    return {tr("'%1' becomes '%2': '%3' is a marker even as a subscript; write '%4' to index with a variable")
                .arg(glued, before + latin1(m_rule->replacement), pattern(), spaced),
            Edit{m_f.at, m_f.length, spaced}};
}

Described Texts::inCommentOrString() const
{
    const bool comment = m_f.check == Check::VocabularyInComment;
    const bool keyword = m_rule->kind == RuleKind::Keyword;
    const QString shown = replacementShown(*m_rule);
    if (comment) {
        if (keyword) {
            const QString bare = latin1(m_rule->word);
            // Both templates use the same four placeholders, because the arg() call below serves
            // either one.
            const QString why = replacementSpansLines(*m_rule)
                ? tr("'%1' in a comment becomes %2, whose lines end up outside the comment; write '%3' without its '%4'")
                : tr("'%1' in a comment becomes %2 there too; write '%3' without its '%4'");
            // Deleting the first character is enough: the rule's word is stored without the
            // keyword marker, and that word is what remains.
            return {why.arg(pattern(), shown, bare, QString(QLatin1Char(keywordMarker))), Edit{m_f.at, 1, QString()}};
        }
        const QString word = latin1(m_rule->word.substr(1, m_rule->word.size() - 2));
        const QString spaced = QLatin1String("[ ") + word + QLatin1String(" ]");
        return {tr("'%1' in a comment becomes %2 there too; write '%3' to keep the comment as written")
                    .arg(pattern(), shown, spaced),
                Edit{m_f.at, m_f.length, spaced}};
    }
    // Two literals side by side are one string to C, and no rule matches across them.
    const QString split = pattern().left(1) + QLatin1String("\"\"") + pattern().mid(1);
    const QString why = replacementSpansLines(*m_rule)
        ? tr("'%1' in a string literal becomes %2, which breaks the string; write '%3' to print it as written")
        : tr("'%1' in a string literal becomes %2; write '%3' to print it as written");
    // A pure insertion, of length 0, after the pattern's first character: "GEntier" turns into
    // "G""Entier", where the first quote ends one literal and the second starts the next.
    return {why.arg(pattern(), shown, split), Edit{m_f.at + 1, 0, QStringLiteral("\"\"")}};
}

Described Texts::doubleSemicolon() const
{
    // Here the finding's place is the surplus ";", not the pattern that the message names, so the
    // edit removes exactly one character.
    return {tr("'%1' becomes '%2', which brings its own ';', so this one is an empty statement (one that ends an "
               "'if' before its 'else'); remove it")
                .arg(pattern(), latin1(m_rule->replacement)),
            Edit{m_f.at, 1, QString()}};
}

Described Texts::callBeforeFrame() const
{
    const QString header = latin1(m_rule->header);
    const QString include = QLatin1String("#include <") + header + QLatin1Char('>');
    const QString opening = patternString(ruleWith<Role::FrameOpening>());
    // Inserted at offset 0, above everything else, so that the declaration precedes the call
    // wherever the call stands.
    const Edit fix{0, 0, include + lineBreak()};
    // A detail of 0 means that nothing above the call brings the header; otherwise the console
    // header is already there, and only some runtimes may lack it.
    if (m_f.detail == 0)
        return {tr("'%1' becomes %2 above the include lines that '%3' brings, so <%4> does not declare it yet; "
                   "add '%5' at the top")
                    .arg(pattern(), replacementShown(*m_rule), opening, header, include),
                fix};
    // The console header comes first: what it misses, runtime by runtime.
    QStringList missing;
    // For "string.h" the Windows list has no entry and the POSIX list has one, so the message
    // names Windows alone. A header in neither list names both.
    for (const Runtime &r : runtimes)
        if (!r.headers.holds(m_rule->header))
            missing << latin1(r.name);
    return {tr("'%1' becomes %2 above the include lines that '%3' brings; the console header '%4' comes first, "
               "but with the %5 runtime it does not include <%6>; add '%7' at the top")
                .arg(pattern(), replacementShown(*m_rule), opening, latin1(consoleFile), missing.join(QLatin1String(", ")),
                     header, include),
            fix};
}

Described Texts::pauseWithoutConsole() const
{
    // The last character of the header text is left out: the message quotes it within a sentence,
    // and lineBreak() supplies the ending in the fix.
    const QString include = latin1(consoleHeader.substr(0, consoleHeader.size() - 1));
    QStringList words;
    // Each word is quoted on its own before joining, so the template leaves the list's placeholder
    // unquoted.
    for (std::size_t p = 0; p < probeWords.size(); ++p)
        words << tr("'%1'").arg(patternString(rules[probeRuleIndex(p)]));
    return {tr("'%1' becomes %2, but the console header that declares it comes only with one of %3; "
               "add '%4' at the top")
                .arg(pattern(), replacementShown(*m_rule), words.join(QLatin1String(", ")), include),
            Edit{0, 0, include + lineBreak()}};
}

Described Texts::fileEmptied() const
{
    // The finding carries two spans: this one, with an exclusive end, is the handle; the other is
    // the mode that the fix replaces with "r+".
    const QString handle = excerpt(m_text.mid(m_f.handleAt, m_f.handleEnd - m_f.handleAt));
    return {tr("'%1' opens '%2' with \"%3\", which empties the file, and '%2' is read before anything is "
               "written to it; write \"r+\" to read what the file holds")
                .arg(pattern(), handle, latin1(m_rule->replacement)),
            Edit{m_f.at, m_f.length, QStringLiteral("r+")}};
}

Described Texts::frameStructure() const
{
    // Both patterns come from the table by role, because a fault may concern the half of the frame
    // that the text does not contain.
    const QString opening = patternString(ruleWith<Role::FrameOpening>());
    const QString closing = patternString(ruleWith<Role::FrameClosing>());
    switch (FrameFault(m_f.detail)) {
    case FrameFault::Unclosed: {
        // The closing must start on its own line. A text ending in "x;" gets a line break first;
        // one ending in "x;\n" does not.
        const bool endsLine = !m_text.isEmpty() && (m_text.back() == QLatin1Char('\n') || m_text.back() == QLatin1Char('\r'));
        return {tr("'%1' opens the program frame but no '%2' closes it, so 'main' has no closing '}'; "
                   "add '%2' at the end of the main program").arg(opening, closing),
                Edit{m_text.size(), 0, (endsLine ? QString() : lineBreak()) + closing + lineBreak()}};
    }
    // No edit is offered, as the text does not tell where the main program is meant to start.
    case FrameFault::Unopened:
        return {tr("'%1' closes a program frame that no '%2' opens, so its '}' closes nothing; "
                   "add '%2' where the main program starts").arg(closing, opening),
                std::nullopt};
    case FrameFault::SecondOpening:
        return {tr("a second '%1' opens a second 'main' inside the first; a program has one '%1'").arg(opening),
                std::nullopt};
    case FrameFault::SecondClosing:
        return {tr("a second '%1' closes the frame again, and its '}' closes nothing; a program has one '%1'").arg(closing),
                std::nullopt};
    // Moving the closing would take a deletion and an insertion, and a Described holds one edit at
    // most.
    case FrameFault::ClosedFirst:
        return {tr("'%1' comes before '%2', so the frame closes before it opens; put '%1' after the main program")
                    .arg(closing, opening),
                std::nullopt};
    }
    // Reached only when the detail matches none of the faults above; the result is an empty
    // message without a fix.
    return {};
}

Described Texts::markerAsKeyword() const
{
    return {tr("'%1' is no keyword and is left as is; '%2' is a marker, written in square brackets without '%3': "
               "write '%2'")
                .arg(spanText(), pattern(), QString(QLatin1Char(keywordMarker))),
            Edit{m_f.at, m_f.length, pattern()}};
}

Described Texts::keywordCase() const
{
    return {tr("'%1' is left as is: a keyword is written with its letters in their case, '%2'").arg(spanText(), pattern()),
            Edit{m_f.at, m_f.length, pattern()}};
}

Described Texts::markerWithoutBrackets() const
{
    // The rule's word includes its brackets, so they are cut off for the message, while the fix
    // puts the full pattern in place of the bare word.
    const QString word = latin1(m_rule->word.substr(1, m_rule->word.size() - 2));
    return {tr("'%1' without its square brackets stays '%1', which C reads as a name; write the marker '%2', "
               "which becomes '%3'")
                .arg(word, pattern(), latin1(m_rule->replacement)),
            Edit{m_f.at, m_f.length, pattern()}};
}

Described Texts::guessedKeyword() const
{
    // For this check the detail is an index into the table of guesses, so it must come from that
    // same table.
    const Guess &g = guesses[std::size_t(m_f.detail)];
    // With a rule the suggestion is its pattern; without one it is the plain C text of the guess.
    const QString instead = m_rule ? pattern() : latin1(g.c);
    // The explanation is itself a template: %1 receives the typed text and %2 the suggestion. It
    // is looked up in the same context as the tr() texts.
    return {m_language.translate("Diagnostics", g.why).arg(spanText(), instead), Edit{m_f.at, m_f.length, instead}};
}

Described Texts::describe() const
{
    // There is no default label, so a compiler can warn when a new check has no builder here.
    switch (m_f.check) {
    case Check::UnknownKeyword:
    case Check::UnknownMarker:
        return unknown();
    case Check::KeywordSuffix:
        return keywordSuffix();
    case Check::MarkerAfterName:
        return markerAfterName();
    case Check::VocabularyInComment:
    case Check::VocabularyInString:
        return inCommentOrString();
    case Check::DoubleSemicolon:
        return doubleSemicolon();
    case Check::CallBeforeFrame:
        return callBeforeFrame();
    case Check::PauseWithoutConsole:
        return pauseWithoutConsole();
    case Check::FileEmptied:
        return fileEmptied();
    case Check::FrameStructure:
        return frameStructure();
    case Check::MarkerAsKeyword:
        return markerAsKeyword();
    case Check::KeywordCase:
        return keywordCase();
    case Check::MarkerWithoutBrackets:
        return markerWithoutBrackets();
    case Check::GuessedKeyword:
        return guessedKeyword();
    }
    return {};
}

} // namespace

Described describe(QStringView text, const Finding &f, const Language &language)
{
    // The temporary lives until the end of this statement, and the result owns its strings, so the
    // caller may drop the text afterwards.
    return Texts(text, f, language).describe();
}

} // namespace quendorak
