/*
 * Finds the declared name or keyword nearest to a misspelt one, the word that stands for a type's
 * printf format, and the place where a line comment begins. Both searches compare candidates by
 * edit distance and accept one only within a bound that grows with the word's length. Declared
 * names come from a light scan of the C text, line by line, not from a parser, so a declaration's
 * state does not carry over to the next line.
 */
#include "explanations.h"
#include "messageparts.h"

#include "linemap.h"

#include "vocabularytext.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace quendorak::run {

namespace {

// Insertions, deletions, substitutions and swaps of two neighbours.
int distance(QStringView a, QStringView b)
{
    // Three rows of the table are enough: `previous` is row i - 1, and `before` is row i - 2,
    // which only a swap needs.
    const qsizetype n = a.size(), m = b.size();
    std::vector<int> before((m + 1)), previous(m + 1), current(m + 1);
    for (qsizetype j = 0; j <= m; ++j)
        previous[j] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= m; ++j) {
            int v = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            // For "ab" and "ba", i = j = 2 takes before[0] + 1 = 1, where two substitutions would
            // cost 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                v = std::min(v, before[j - 2] + 1);
            current[j] = v;
        }
        std::swap(before, previous);
        std::swap(previous, current);
    }
    // The last swap moved the finished row into `previous`; with `a` empty it still holds the
    // first row, which gives m.
    return previous[m];
}

int allowedEdits(qsizetype letters)
{
    // Short words get little room, since one edit already turns them into many others: 2 letters
    // allow no edit, 3 to 6 allow one, 7 or more allow two.
    return letters < 3 ? 0 : letters < 7 ? 1 : 2;
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The C words that start a declaration.
bool isTypeWord(const QString &word)
{
    static const QSet<QString> types = {
        QStringLiteral("int"),   QStringLiteral("double"),   QStringLiteral("char"),   QStringLiteral("float"),
        QStringLiteral("long"),  QStringLiteral("short"),    QStringLiteral("unsigned"), QStringLiteral("signed"),
        QStringLiteral("void"),  QStringLiteral("FILE"),     QStringLiteral("const"),  QStringLiteral("static"),
    };
    return types.contains(word);
}

// The names each C line declares: after a type word, and after each ','
// of the same declaration.
void declaredIn(const QString &c, qsizetype line, QList<Declared> *into)
{
    // In `int a, b[3];` the type word makes `a` the next name expected, the comma does the same
    // for `b`, and the semicolon ends the declaration.
    bool declaring = false, expectName = false;
    int depth = 0, declarationDepth = 0;
    for (qsizetype i = 0; i < c.size();) {
        const QChar ch = c.at(i);
        if (ch == QLatin1Char('"') || ch == QLatin1Char('\'')) {
            qsizetype j = i + 1;
            // A backslash skips the character after it, so an escaped quote does not end the
            // literal. An unclosed literal runs to the end of the line.
            while (j < c.size() && c.at(j) != ch)
                j += c.at(j) == QLatin1Char('\\') ? 2 : 1;
            i = j + 1;
            continue;
        }
        if (isNameChar(ch) && !ch.isDigit()) {
            qsizetype j = i;
            while (j < c.size() && isNameChar(c.at(j)))
                ++j;
            const QString word = c.mid(i, j - i);
            if (isTypeWord(word)) {
                declaring = expectName = true;
                declarationDepth = depth;
            } else if (declaring && expectName) {
                into->append({word, line});
                expectName = false;
            }
            i = j;
            continue;
        }
        if (ch == QLatin1Char('(') || ch == QLatin1Char('[') || ch == QLatin1Char('{'))
            ++depth;
        else if (ch == QLatin1Char(')') || ch == QLatin1Char(']') || ch == QLatin1Char('}'))
            depth = qMax(0, depth - 1);
        // Closing the bracket that holds a declaration ends it, as for a parameter at the `)` of
        // `int f(int x)`.
        if (declaring && depth < declarationDepth)
            declaring = false;
        // Only commas at the declaration's own depth separate names: in `int a = f(b, c), d;` the
        // comma before `c` is one level deeper and is passed over, while the next one leads to
        // `d`.
        if (declaring && depth == declarationDepth) {
            if (ch == QLatin1Char(','))
                expectName = true;
            else if (ch == QLatin1Char(';'))
                declaring = false;
        }
        // Other punctuation means that no name follows the type, as in the cast `(int)x`, which
        // must not declare `x`.
        if (!ch.isSpace() && ch != QLatin1Char('*') && ch != QLatin1Char(',') && expectName && !isNameChar(ch))
            expectName = false;
        ++i;
    }
}

} // namespace

Declared closestDeclared(const QString &name, const MappedSource &source)
{
    QList<Declared> declared;
    for (std::size_t i = 0; i < source.columns.size(); ++i)
        declaredIn(source.columns.at(i).converted(), qsizetype(i) + 1, &declared);
    Declared best;
    // One above the bound, so that the strict comparison below admits only allowed distances. On a
    // tie the name declared first stays; with no match the result is a default Declared.
    int bestDistance = allowedEdits(name.size()) + 1;
    for (const Declared &d : declared) {
        if (d.name == name)
            continue;
        const int edits = distance(name, d.name);
        if (edits < bestDistance) {
            bestDistance = edits;
            best = d;
        }
    }
    return best;
}

const Rule *closestKeyword(const QString &name)
{
    if (name.size() < 2 || name.at(0) != QLatin1Char(keywordMarker))
        return nullptr;
    const QString word = name.mid(1);
    const Rule *best = nullptr;
    // Words of one or two letters allow no edits, so they never get a suggestion.
    int bestDistance = allowedEdits(word.size()) + 1;
    for (const Rule &rule : rules) {
        if (rule.kind != RuleKind::Keyword)
            continue;
        const int edits = distance(word, vocabulary::latin1(rule.word));
        // A distance of 0 is a keyword spelt correctly, which needs no suggestion.
        if (edits > 0 && edits < bestDistance) {
            bestDistance = edits;
            best = &rule;
        }
    }
    return best;
}

QString markerFor(const QString &type)
{
    // What printf and scanf expect for each type, in C's own terms.
    static const QList<QPair<QString, QString>> formats = {
        {QStringLiteral("int"), QStringLiteral("%d")},
        {QStringLiteral("double"), QStringLiteral("%lf")},
        {QStringLiteral("char"), QStringLiteral("%c")},
        {QStringLiteral("char *"), QStringLiteral("%s")},
    };
    for (const auto &f : formats) {
        if (f.first != type)
            continue;
        const QString word = pupilWord(f.second);
        // A format that comes back unchanged has no word of its own, and the result is empty, as
        // for an unlisted type.
        return word != f.second ? word : QString();
    }
    return QString();
}

qsizetype commentStart(const QString &line)
{
    // Null outside a literal, else the quote that will close it. In `"a//b" // c` the slashes at 2
    // are inside quotes, so the result is 7.
    QChar quote;
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        const QChar c = line.at(i);
        if (!quote.isNull()) {
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('/') && line.at(i + 1) == QLatin1Char('/')) {
            return i;
        }
    }
    return -1;
}

} // namespace quendorak::run
