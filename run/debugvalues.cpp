/*
 * Turns the type and value strings gdb reports into the form the pupil reads. pupilVariable
 * chooses that form from the C type with its spaces removed, testing for a character first, then
 * text, arrays and pointers; what is left keeps gdb's value. An array is split by elementsOf and
 * its items go back through pupilVariable. Type names pass through pupilType, which reads the
 * vocabulary's keyword rules backwards, from the C replacement to the pupil's word.
 */
#include "debugvalues.h"

#include "runtext.h"
#include "vocabularytext.h"

#include <QRegularExpression>

namespace quendorak::run {

namespace {

// Types are compared without spaces, so that "FILE *" equals "FILE*" and "unsigned char" equals
// "unsignedchar".
QString spaced(QString type)
{
    return type.remove(QLatin1Char(' '));
}

// Splits "{1, 2, {3, 4}}" at its top-level commas.
QStringList elementsOf(const QString &value)
{
    QStringList out;
    if (!value.startsWith(QLatin1Char('{')) || !value.endsWith(QLatin1Char('}')))
        return out;
    // Commas split only at depth 0, directly inside the outer braces: "{{1, 2}, {3, 4}}" gives
    // "{1, 2}" and "{3, 4}".
    int depth = 0;
    bool quoted = false;
    QString current;
    for (qsizetype i = 1; i + 1 < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('"') && (i == 0 || value.at(i - 1) != QLatin1Char('\\')))
            quoted = !quoted;
        if (!quoted && (c == QLatin1Char('{')))
            ++depth;
        if (!quoted && (c == QLatin1Char('}')))
            --depth;
        if (!quoted && depth == 0 && c == QLatin1Char(',')) {
            out << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

} // namespace

QString unescapeC(QStringView literal)
{
    // gdb writes a non-ASCII character as one octal escape per byte, so the bytes are gathered
    // first and decoded together: \303 and \251 are C3 and A9, which only as a pair make é.
    QByteArray bytes;
    const QByteArray utf8 = literal.toUtf8();
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8.at(i);
        if (c != '\\' || i + 1 >= utf8.size()) {
            bytes += c;
            continue;
        }
        const char e = utf8.at(++i);
        if (e >= '0' && e <= '7') {
            int v = e - '0';
            // At most two more digits, three in all as in C: in \0011 the last 1 is ordinary text.
            for (int k = 0; k < 2 && i + 1 < utf8.size() && utf8.at(i + 1) >= '0' && utf8.at(i + 1) <= '7'; ++k)
                v = v * 8 + (utf8.at(++i) - '0');
            bytes += char(v);
            continue;
        }
        switch (e) {
        case 'n': bytes += '\n'; break;
        case 't': bytes += '\t'; break;
        case 'r': bytes += '\r'; break;
        case '0': bytes += '\0'; break;
        default: bytes += e;
        }
    }
    return QString::fromUtf8(bytes);
}

QString pupilType(const QString &cType)
{
    // The base type, then what follows it ("[20]", " *").
    static const QRegularExpression split(QStringLiteral("^([A-Za-z_ ]*[A-Za-z_])\\s*(.*)$"));
    const QRegularExpressionMatch m = split.match(cType.trimmed());
    if (!m.hasMatch())
        return cType;
    QString base = m.captured(1), rest = m.captured(2);
    for (const Rule &rule : rules) {
        if (rule.kind != RuleKind::Keyword)
            continue;
        const QString replacement = vocabulary::latin1(rule.replacement);
        // The first keyword rule that fits wins; with none, the C name stays.
        if (spaced(replacement) == spaced(base)) {
            base = vocabulary::pattern(rule);
            break;
        }
        // A pointer type written as one keyword (the file handle).
        if (rest.startsWith(QLatin1Char('*')) && spaced(replacement) == spaced(base + QLatin1Char('*'))) {
            base = vocabulary::pattern(rule);
            // The star is now part of the keyword and must not be shown again after it.
            rest = rest.mid(1).trimmed();
            break;
        }
    }
    return rest.isEmpty() ? base : base + (rest.startsWith(QLatin1Char('[')) ? QString() : QStringLiteral(" ")) + rest;
}

Variable pupilVariable(const QString &name, const QString &cType, const QString &value)
{
    Variable v;
    v.name = name;
    v.type = pupilType(cType);
    const QString type = spaced(cType);
    // gdb prints a character as its code, then the literal: "65 'A'" becomes "'A' (65)".
    static const QRegularExpression character(QStringLiteral("^(-?\\d+) '(.*)'$"));
    if (type == QLatin1String("char") || type == QLatin1String("unsignedchar")) {
        const QRegularExpressionMatch m = character.match(value);
        v.value = m.hasMatch() ? QStringLiteral("'%1' (%2)").arg(unescapeC(m.captured(2)), m.captured(1)) : value;
    } else if (type.startsWith(QLatin1String("char[")) && value.startsWith(QLatin1Char('"'))) {
        // "text", or "text", '\000' <repeats 15 times> without null-stop.
        const qsizetype end = value.indexOf(QLatin1Char('"'), 1);
        v.value = QLatin1Char('"') + unescapeC(QStringView(value).mid(1, end < 0 ? -1 : end - 1)) + QLatin1Char('"');
    } else if (type.contains(QLatin1Char('['))) {
        // For "char *[2]" the element type is "char *", so "{0x0, 0x0}" is read as two pointers
        // and shown as "[NULL, NULL]".
        const QStringList items = elementsOf(value);
        const qsizetype open = cType.indexOf(QLatin1Char('['));
        const QString elementType = open > 0 ? cType.left(open).trimmed() : cType;
        for (qsizetype i = 0; i < items.size() && i < 100; ++i)
            v.elements << pupilVariable(QStringLiteral("[%1]").arg(i), elementType, items.at(i));
        QStringList shown;
        for (const Variable &e : v.elements)
            shown << e.value;
        v.value = QLatin1Char('[') + shown.join(QStringLiteral(", ")) + (items.size() > 100 ? QStringLiteral(", …]") : QStringLiteral("]"));
    } else if (type.endsWith(QLatin1Char('*'))) {
        // A cast may come before the address, as in "(int *) 0x0", so only the end is tested.
        const bool null = value.endsWith(QLatin1String("0x0")) || value == QLatin1String("0");
        if (type == QLatin1String("FILE*"))
            v.value = null ? QStringLiteral("NULL") : RunText::tr("open");
        else
            v.value = null ? QStringLiteral("NULL") : value.section(QLatin1Char(' '), -1);
    } else {
        v.value = value;
    }
    return v;
}

} // namespace quendorak::run
