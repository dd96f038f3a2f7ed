/*
 * Puts a compiler message back into the pupil's terms: the place it points at and the C words it
 * quotes. A place has its byte column turned into an index in the right C line, then goes through
 * that line's column map. Words are looked up in one table, built from the conversion rules on
 * first use and read backwards, from replacement to pattern. Given a MappedSource, a word is put
 * back only if its pattern occurs in that program; without one, any rule will do.
 */
#include "messageparts.h"

#include "linemap.h"

#include "vocabularytext.h"

#include <QHash>

#include <algorithm>

namespace quendorak::run {

namespace {

using vocabulary::latin1;

bool isIdentifier(QStringView s)
{
    if (s.isEmpty() || s.at(0).isDigit())
        return false;
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); });
}

// Length of the identifier that `s` begins with, or 0 if it begins with none: "getch();" gives 5,
// "2x" gives 0.
qsizetype identifierLength(QStringView s)
{
    qsizetype n = 0;
    while (n < s.size() && (s.at(n).isLetterOrNumber() || s.at(n) == QLatin1Char('_')))
        ++n;
    return s.isEmpty() || s.at(0).isDigit() ? 0 : n;
}

// The C spellings that a message may use for the rules' replacements, each
// with the rule it comes from: a name ("printf"), a type ("FILE *"), a
// format or literal ("%d", as a whole quoted text); a statement's leading
// name ("getch" of "getch();") only when no rule names it alone.
struct Spellings {
    QHash<QString, const Rule *> names, literals;
    QList<QString> longestFirst;

    Spellings()
    {
        // Keyword rules whose replacement is more than a name wait here under its leading name. If
        // two rules share that name there is no single way back, so it is left out.
        QHash<QString, QList<const Rule *>> leading;
        for (const Rule &rule : rules) {
            const QString r = latin1(rule.replacement);
            if (rule.place == quendorak::Place::Literal) {
                literals.insert(r, &rule);
            } else if (isIdentifier(r)) {
                names.insert(r, &rule);
            } else if (r.endsWith(QLatin1Char('*')) && isIdentifier(QStringView(r).chopped(1))) {
                names.insert(r, &rule);
                // Entered with the space too, as messages write "FILE *" where the rule has
                // "FILE*".
                names.insert(r.chopped(1) + QLatin1String(" *"), &rule);
            } else if (rule.kind == RuleKind::Keyword && !r.contains(QLatin1Char('\n')) && identifierLength(r) > 0) {
                leading[r.left(identifierLength(r))].append(&rule);
            }
        }
        for (auto i = leading.cbegin(); i != leading.cend(); ++i)
            if (i.value().size() == 1 && !names.contains(i.key()))
                names.insert(i.key(), i.value().first());
        // Longest first, so that "int *" is replaced before the "int" inside it. Equal lengths go
        // alphabetically, because a QHash gives its keys in no fixed order.
        longestFirst = names.keys();
        std::sort(longestFirst.begin(), longestFirst.end(),
                  [](const QString &a, const QString &b) { return a.size() != b.size() ? a.size() > b.size() : a < b; });
    }
};

const Spellings &spellings()
{
    static const Spellings s;
    return s;
}

// Whether the conversion of `source` wrote the rule's replacement; with no
// source, any rule's word is the pupil's.
bool produced(const Rule &rule, const MappedSource *source)
{
    if (!source)
        return true;
    const QString pattern = vocabulary::pattern(rule);
    // An unmapped source has no pseudoLines: nothing counts as produced, and the message keeps its
    // C words.
    return std::any_of(source->pseudoLines.cbegin(), source->pseudoLines.cend(),
                       [&](const QString &line) { return line.contains(pattern); });
}

bool boundary(const QString &s, qsizetype at)
{
    return at < 0 || at >= s.size() || !(s.at(at).isLetterOrNumber() || s.at(at) == QLatin1Char('_'));
}

// A literal must fill the whole span; a name may stand anywhere in it, but as a whole word: "int"
// is left alone inside "printf".
QString wordsInSpan(QString span, const MappedSource *source)
{
    const Spellings &s = spellings();
    const auto literal = s.literals.constFind(span);
    if (literal != s.literals.cend())
        return produced(**literal, source) ? vocabulary::pattern(**literal) : span;
    for (const QString &spelling : s.longestFirst) {
        const Rule &rule = *s.names.value(spelling);
        for (qsizetype at = span.indexOf(spelling); at >= 0; at = span.indexOf(spelling, at + 1)) {
            if (!boundary(span, at - 1) || !boundary(span, at + spelling.size()) || !produced(rule, source))
                continue;
            const QString word = vocabulary::pattern(rule);
            span.replace(at, spelling.size(), word);
            // With the loop's at + 1, the search resumes just after the inserted word, so this
            // spelling is not replaced again inside it.
            at += word.size() - 1;
        }
    }
    return span;
}

// Which C line of a pseudo-code line the compiler means: the frame's texts
// put several under one number, and the pupil's own text is on the last.
struct Part {
    qsizetype start = 0;
    QString text;
};

// Tries the lines from last to first and takes the first one long enough, counting one column past
// its end. In "ab\ncde", column 4 fits "cde" (3 + 1), which starts at 3; column 5 fits neither and
// falls back to "ab", at 0.
Part partFor(const QString &c, qsizetype byteColumn)
{
    const QStringList parts = c.split(QLatin1Char('\n'));
    qsizetype start = c.size() - parts.last().size();
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        if (i < parts.size() - 1)
            start -= parts.at(i).size() + 1;
        if (i == 0 || parts.at(i).toUtf8().size() + 1 >= byteColumn)
            return {start, parts.at(i)};
    }
    return {0, parts.first()};
}

} // namespace

PseudoPlace toPseudo(const CPlace &place, const MappedSource &source)
{
    if (!source.mapped || place.file != source.sourceName || place.line < 1 || place.line > source.pseudoLines.size())
        return {};
    const ColumnMap &columns = source.columns.at(std::size_t(place.line - 1));
    // Without a column, or with a map emptied because the line did not match, the compiler's own
    // column stands.
    if (place.column < 1 || columns.converted().isEmpty())
        return {place.line, place.column};
    const Part part = partFor(columns.converted(), place.column);
    const QByteArray bytes = part.text.toUtf8();
    // The compiler counts bytes, the map UTF-16 units: in "é=", column 3 has 2 bytes before it,
    // which decode to index 1. Bytes past the end count one unit each.
    const qsizetype before = place.column - 1;
    const qsizetype index = before <= bytes.size() ? QString::fromUtf8(bytes.left(before)).size()
                                                   : part.text.size() + (before - bytes.size());
    return {place.line, columns.pseudoStart(part.start + index) + 1};
}

QString inPupilWords(const QString &text, const MappedSource &source)
{
    QString out;
    qsizetype from = 0;
    // The spans are offsets in the original text, so the result is built apart: replaced words may
    // change length.
    for (const auto &span : quotedSpans(text)) {
        out += text.mid(from, span.first - from);
        out += wordsInSpan(text.mid(span.first, span.second), &source);
        from = span.first + span.second;
    }
    out += text.mid(from);
    return out;
}

QString pupilWord(const QString &cName)
{
    return wordsInSpan(cName, nullptr);
}

} // namespace quendorak::run
