/*
 * Finds the first line where two outputs differ. compareOutputs normalises both texts into lists
 * of lines, then sameLine applies the chosen leniency to each pair. visible is separate: it makes
 * a reported line readable in a message.
 */
#include "compare.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace quendorak::checker {

namespace {

// "a \r\nb\n\n" becomes the two lines "a" and "b". Empty lines are removed only at the end, so one
// in the middle still counts, and a text of blank lines alone gives an empty list.
QStringList lines(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList out = t.split(QLatin1Char('\n'));
    for (QString &l : out) {
        qsizetype end = l.size();
        while (end > 0 && (l.at(end - 1) == QLatin1Char(' ') || l.at(end - 1) == QLatin1Char('\t')))
            --end;
        l.truncate(end);
    }
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

// Words and numbers of a line; with a tolerance the numbers are compared as
// numbers.
bool sameLine(const QString &a, const QString &b, const Comparison &how)
{
    const Qt::CaseSensitivity cs = how.ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (how.tolerance < 0) {
        if (!how.ignoreSpace)
            return a.compare(b, cs) == 0;
        return a.simplified().compare(b.simplified(), cs) == 0;
    }
    // The alternatives are tried in order: a number, a run of spaces, a run of other characters,
    // then any single character left, such as a lone sign. "x=3,5" splits into "x=" and "3,5",
    // which with a tolerance of 0.01 equals "x=3.50".
    static const QRegularExpression token(QStringLiteral("[-+]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][-+]?\\d+)?|\\s+|[^\\s\\d.,+-]+|."));
    auto split = [&](const QString &s) {
        QStringList parts;
        for (auto it = token.globalMatch(how.ignoreSpace ? s.simplified() : s); it.hasNext();)
            parts << it.next().captured();
        return parts;
    };
    const QStringList x = split(a), y = split(b);
    if (x.size() != y.size())
        return false;
    for (qsizetype i = 0; i < x.size(); ++i) {
        bool okX = false, okY = false;
        const double u = QString(x.at(i)).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&okX);
        const double v = QString(y.at(i)).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&okY);
        if (okX && okY) {
            // A difference equal to the tolerance still passes. Tokens that are not both numbers,
            // spacing included, must match as text.
            if (std::abs(u - v) > how.tolerance)
                return false;
        } else if (x.at(i).compare(y.at(i), cs) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

Difference compareOutputs(const QString &expected, const QString &got, const Comparison &how)
{
    const QStringList want = lines(expected), have = lines(got);
    Difference d;
    const qsizetype n = std::max(want.size(), have.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QString a = want.value(i), b = have.value(i);
        if (i < want.size() && i < have.size() && sameLine(a, b, how))
            continue;
        d.same = false;
        d.line = int(i + 1);
        d.expected = a;
        d.got = b;
        return d;
    }
    return d;
}

QString visible(const QString &line)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : line) {
        switch (c.unicode()) {
        case '\t': out += QLatin1String("\\t"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case 0xa0: out += QLatin1String("\\u00a0"); break;
        default:
            // An escape character, for instance, shows as \x1b.
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

} // namespace quendorak::checker
