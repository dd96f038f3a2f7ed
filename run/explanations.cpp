/*
 * Turns a compiler's message into a sentence in pseudo-code terms. explain tries the table's cases
 * in order, by English text, option or cl code, and the first that fits decides the answer. Some
 * rows have none of the three: they are never matched, and only lend their sentence when a closer
 * look at the message or a caller asks for it. Lines and columns count from 1 and refer to the
 * pseudo-code. A result without text means there is nothing to explain.
 */
#include "explanations.h"
#include "messageparts.h"

#include "linemap.h"

#include "textlanguage.h"
#include "vocabularytext.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace quendorak::run {

namespace {

// Has to stay equal to the context written in the table's QT_TRANSLATE_NOOP entries, or the
// translations are not found.
const char *const context = "CompilerMessages";

// The mistakes beginners meet most, recognised from the compiler's English
// text (gcc's in the C locale, clang's, cl's) or cl's code, never from a
// translated one; each with its sentence in pseudo-code terms.
const Case cases[] = {
    {Mistake::MissingSemicolon, "^expected (?:'[^']*' or )?';'", nullptr, "C2143",
     QT_TRANSLATE_NOOP("CompilerMessages", "A ';' is missing at the end of line %1: each instruction ends with ';'.")},
    {Mistake::Undeclared, "^'(?<name>[^']+)' undeclared|^use of undeclared identifier '(?<name2>[^']+)'", nullptr, "C2065",
     QT_TRANSLATE_NOOP("CompilerMessages", "'%1' is not declared: declare it, with its type, before using it.")},
    {Mistake::UndeclaredNear, nullptr, nullptr, nullptr,
     QT_TRANSLATE_NOOP("CompilerMessages", "'%1' is not declared; the closest declared name is '%2' (line %3): write a name exactly as it was declared, capitals included.")},
    {Mistake::UnknownKeyword, "^implicit declaration of function '(?<name>[^']+)'", "-Wimplicit-function-declaration", "C4013",
     QT_TRANSLATE_NOOP("CompilerMessages", "%1 is not a keyword: did you mean %2?")},
    {Mistake::MissingAddress, nullptr, nullptr, nullptr,
     QT_TRANSLATE_NOOP("CompilerMessages", "%1 stores what it reads into a variable: give the variable's address, &%2.")},
    {Mistake::FormatMismatch,
     "^format '(?<format>[^']*)' expects argument of type '(?<expected>[^']*)', but argument \\d+ has type '(?<actual>[^']*)'"
     "|^format specifies type '(?<expected2>[^']*)' but the argument has type '(?<actual2>[^']*)'"
     "|format string '(?<format3>[^']*)' requires an argument of type '(?<expected3>[^']*)', but variadic argument \\d+ has type '(?<actual3>[^']*)'",
     nullptr, "C4477",
     QT_TRANSLATE_NOOP("CompilerMessages", "%1 is for a %2, but the value given is a %3: for a %3, write %4.")},
    {Mistake::UnknownNames, nullptr, nullptr, nullptr,
     QT_TRANSLATE_NOOP("CompilerMessages", "the program cannot be built: %1 is neither a keyword nor a function of the program")},
    {Mistake::NoMainProgram, nullptr, nullptr, nullptr,
     QT_TRANSLATE_NOOP("CompilerMessages", "the program cannot be built: it has no main program; write it between %1 and %2")},
};

// A mistake without a row silently gets the first row's sentence, so a new Mistake used with
// sentence() needs its own row.
const Case &caseOf(Mistake mistake)
{
    for (const Case &c : cases)
        if (c.mistake == mistake)
            return c;
    return cases[0];
}

// The table holds the untranslated text; callers fill in the placeholders, in the order of their
// numbers.
QString sentence(Mistake mistake)
{
    return translatedHere(context, caseOf(mistake).sentence);
}

// Any of the named groups `name`, `name2`, `name3` that matched.
QString group(const QRegularExpressionMatch &m, const char *name)
{
    // Group names must be unique in a pattern, so each alternative numbers its own. Those of the
    // alternatives that did not match are null: for "use of undeclared identifier 'x'", name is
    // null and name2 gives x.
    for (const QString &n : {QString::fromLatin1(name), QString::fromLatin1(name) + QLatin1Char('2'),
                             QString::fromLatin1(name) + QLatin1Char('3')})
        if (m.regularExpression().namedCaptureGroups().contains(n) && !m.captured(n).isNull())
            return m.captured(n);
    return QString();
}

// Just after the last character before `at` that is not a space or in a
// comment: where a forgotten ';' belongs.
PseudoPlace endOfPrevious(const PseudoPlace &at, const MappedSource &source)
{
    for (qsizetype line = at.line; line >= 1; --line) {
        QString text = source.pseudoLines.at(line - 1);
        if (line == at.line)
            text.truncate(qMax<qsizetype>(0, at.column - 1));
        // The comment is cut before the spaces are skipped, so that those between the code and the
        // comment go too.
        const qsizetype comment = commentStart(text);
        if (comment >= 0)
            text.truncate(comment);
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1).isSpace())
            --end;
        if (end > 0)
            return {line, end + 1};
    }
    return at;
}

// The identifier of the pseudo-code line at a 1-based column.
QString identifierAt(const QString &line, qsizetype column)
{
    // Reads forward only, so the column must be that of the first letter; from the middle of a
    // name it gives just the rest.
    qsizetype from = column - 1, to = from;
    while (to < line.size() && (line.at(to).isLetterOrNumber() || line.at(to) == QLatin1Char('_')))
        ++to;
    return from >= 0 && from <= line.size() ? line.mid(from, to - from) : QString();
}

// The name of the call whose parentheses hold the 1-based column.
QString callAround(const QString &line, qsizetype column)
{
    // Counts the parentheses closed on the way back, to pass over calls already finished: in
    // "f(g(1), x)", seen from x, the one before 1 is used up by the ")" and the answer is f.
    int depth = 0;
    for (qsizetype i = qMin<qsizetype>(column - 2, line.size() - 1); i >= 0; --i) {
        if (line.at(i) == QLatin1Char(')'))
            ++depth;
        else if (line.at(i) == QLatin1Char('(') && depth-- == 0) {
            qsizetype start = i;
            while (start > 0 && line.at(start - 1).isSpace())
                --start;
            qsizetype end = start;
            while (start > 0 && (line.at(start - 1).isLetterOrNumber() || line.at(start - 1) == QLatin1Char('_')))
                --start;
            return line.mid(start, end - start);
        }
    }
    return QString();
}

Explained formatMismatch(const RawMessage &message, const QRegularExpressionMatch &m, const PseudoPlace &at,
                         const MappedSource &source)
{
    QString expected = group(m, "expected"), actual = group(m, "actual");
    const QString pointer = QStringLiteral(" *");
    Explained e;
    // Expected "int *" but given "int": a reading call received the value instead of the address,
    // which calls for another sentence than a wrong format.
    if (expected == actual + pointer) {
        const PseudoPlace argument = message.argument.line > 0 ? toPseudo(message.argument, source) : at;
        const PseudoPlace last = message.argumentEnd.line > 0 ? toPseudo(message.argumentEnd, source) : PseudoPlace();
        if (!argument.valid())
            return e;
        const QString &line = source.pseudoLines.at(argument.line - 1);
        // With both ends on one line the whole argument is quoted, such as t[i]; otherwise only
        // the identifier where it starts, here t.
        const QString name = last.valid() && last.line == argument.line && last.column >= argument.column
            ? line.mid(argument.column - 1, last.column - argument.column + 1)
            : identifierAt(line, argument.column);
        const QString call = callAround(line, argument.column);
        if (!name.isEmpty() && !call.isEmpty())
            e.text = sentence(Mistake::MissingAddress).arg(call, name);
        return e;
    }
    // A reading call expects addresses: the types it names are one step further.
    if (expected.endsWith(pointer) && actual.endsWith(pointer)) {
        expected.chop(pointer.size());
        actual.chop(pointer.size());
    }
    const QString format = group(m, "format");
    // One of the wordings recognised does not quote the format; the marker is then worked out from
    // the expected type.
    const QString given = format.isEmpty() ? markerFor(expected) : pupilWord(format);
    const QString right = markerFor(actual);
    // Equal markers would advise what is already written, so nothing is said. The four values go
    // into a single arg call, so that a % inside one is not taken for a placeholder.
    if (!given.isEmpty() && !right.isEmpty() && given != right)
        e.text = sentence(Mistake::FormatMismatch).arg(given, pupilWord(expected), pupilWord(actual), right);
    return e;
}

} // namespace

const Case *caseTable(qsizetype *size)
{
    *size = qsizetype(sizeof cases / sizeof cases[0]);
    return cases;
}

Explained explain(const RawMessage &message, const PseudoPlace &at, const MappedSource &source)
{
    Explained e;
    if (!at.valid() || message.child)
        return e;
    QString key = message.key;
    // gcc may print curly quotes, depending on the locale, while the patterns contain only
    // straight ones.
    key.replace(QChar(0x2018), QLatin1Char('\'')).replace(QChar(0x2019), QLatin1Char('\''));
    for (const Case &c : cases) {
        QRegularExpressionMatch m;
        if (c.english) {
            const QRegularExpression pattern(QString::fromLatin1(c.english));
            m = pattern.match(key);
        }
        const bool byCode = c.msvc && key == QLatin1String(c.msvc);
        const bool byOption = c.option && message.option == QLatin1String(c.option);
        if (!m.hasMatch() && !byCode && !byOption)
            continue;
        // After a match by code or option alone, m has no groups; the name is then the first one
        // quoted in the message's own text.
        const QList<QPair<qsizetype, qsizetype>> spans = quotedSpans(message.text);
        const QString firstQuoted = spans.isEmpty() ? QString() : message.text.mid(spans.first().first, spans.first().second);
        switch (c.mistake) {
        case Mistake::MissingSemicolon:
            // The place is moved first because the sentence names its line: the one where the ';'
            // belongs, not the one where the compiler noticed.
            e.moved = endOfPrevious(at, source);
            e.text = sentence(c.mistake).arg(e.moved.line);
            return e;
        case Mistake::Undeclared: {
            const QString name = m.hasMatch() ? group(m, "name") : firstQuoted;
            const Declared near = closestDeclared(name, source);
            e.text = near.name.isEmpty() ? sentence(c.mistake).arg(name)
                                         : sentence(Mistake::UndeclaredNear).arg(name, near.name).arg(near.line);
            return e;
        }
        case Mistake::UnknownKeyword: {
            const QString name = m.hasMatch() ? group(m, "name") : firstQuoted;
            const Rule *keyword = closestKeyword(name);
            // Without a close keyword there is nothing to suggest, and unknownName stays unset
            // along with the text.
            if (keyword) {
                e.text = sentence(c.mistake).arg(name, vocabulary::pattern(*keyword));
                e.unknownName = name;
            }
            return e;
        }
        case Mistake::FormatMismatch:
            // The sentence needs both types, which only the matched text gives; the code alone is
            // not enough.
            if (m.hasMatch())
                return formatMismatch(message, m, at, source);
            return e;
        default:
            break;
        }
    }
    return e;
}

QString unknownNamesSentence(const QStringList &names)
{
    return sentence(Mistake::UnknownNames).arg(names.join(QLatin1String(", ")));
}

// The two words come from the vocabulary's rules, found by role, so the sentence follows a change
// of keyword.
QString noMainProgramSentence()
{
    return sentence(Mistake::NoMainProgram)
        .arg(vocabulary::pattern(ruleWith<Role::FrameOpening>()), vocabulary::pattern(ruleWith<Role::FrameClosing>()));
}

} // namespace quendorak::run
