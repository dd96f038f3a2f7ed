/*
 * Renders one Report in three formats. csv and html go through report.cases for the header and
 * again for each pupil, looking results up by name, so the columns line up even where a pupil
 * lacks a case. json instead writes each pupil's own results. Text that comes from pupils or
 * compilers is quoted or escaped for its format on the way out.
 */
#include "report.h"

#include "checkertext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace quendorak::checker {

namespace {

// Quotes a field only when it needs it, doubling the quotes inside: with ';' as separator, a;"b"
// becomes "a;""b""".
QString field(const QString &text, QChar separator)
{
    if (!text.contains(separator) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// Returns the first result of that name, or null, which csv and html show as an empty cell. The
// pointer leads into p.results and is valid only while that list is unchanged.
const CaseResult *resultOf(const PupilResult &p, const QString &name)
{
    for (const CaseResult &r : p.results)
        if (r.name == name)
            return &r;
    return nullptr;
}

// The total is the report's number of cases, not the pupil's number of results, so marks share one
// denominator.
QString mark(const PupilResult &p, qsizetype cases)
{
    return QStringLiteral("%1/%2").arg(p.passed()).arg(cases);
}

} // namespace

QChar csvSeparator()
{
    return QLocale().decimalPoint() == QStringLiteral(",") ? QLatin1Char(';') : QLatin1Char(',');
}

QByteArray csv(const Report &report, QChar separator)
{
    QStringList rows;
    // The order here must match the order in which each row is filled below: pupil, mark, cases,
    // warnings, compile error.
    QStringList head{CheckerText::tr("pupil"), CheckerText::tr("mark")};
    head += report.cases;
    head << CheckerText::tr("warnings") << CheckerText::tr("compile error");
    for (QString &h : head)
        h = field(h, separator);
    rows << head.join(separator);
    for (const PupilResult &p : report.pupils) {
        QStringList row{field(p.pupil, separator), mark(p, report.cases.size())};
        for (const QString &c : report.cases) {
            const CaseResult *r = resultOf(p, c);
            // Verdict names hold only letters and hyphens, so they need no quoting.
            row << (r ? verdictName(r->verdict) : QString());
        }
        row << QString::number(p.warnings) << field(p.compileError, separator);
        rows << row.join(separator);
    }
    // The three bytes are the UTF-8 byte-order mark. Rows end in CRLF, the last one too.
    return "\xEF\xBB\xBF" + rows.join(QLatin1String("\r\n")).toUtf8() + "\r\n";
}

QByteArray json(const Report &report)
{
    QJsonArray pupils;
    for (const PupilResult &p : report.pupils) {
        // QJsonObject does not keep insertion order, so readers take the order of the cases from
        // the "cases" array. A case without a detail, such as a passed one, is absent from
        // "details".
        QJsonObject results, details;
        for (const CaseResult &r : p.results) {
            results.insert(r.name, verdictName(r.verdict));
            if (!r.detail.isEmpty())
                details.insert(r.name, r.detail);
        }
        QJsonObject o{{QStringLiteral("pupil"), p.pupil}, {QStringLiteral("file"), p.file},
                      {QStringLiteral("passed"), p.passed()}, {QStringLiteral("warnings"), p.warnings},
                      {QStringLiteral("results"), results}, {QStringLiteral("details"), details}};
        // The key is left out when there was no such error, so its presence alone marks the
        // failure.
        if (!p.compileError.isEmpty())
            o.insert(QStringLiteral("compileError"), p.compileError);
        pupils.append(o);
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("cases"), QJsonArray::fromStringList(report.cases)},
                                     {QStringLiteral("pupils"), pupils}})
        .toJson();
}

QByteArray html(const Report &report)
{
    // The locale's first two letters give the language: "fr_CA" becomes "fr".
    QString page = QStringLiteral("<!DOCTYPE html>\n<html lang=\"%1\"><head><meta charset=\"utf-8\">\n<title>%2</title>\n")
                       .arg(QLocale().name().left(2), CheckerText::tr("Results of the class").toHtmlEscaped());
    // The class names are the words verdictName returns; a verdict without a rule here would show
    // uncoloured.
    page += QStringLiteral(
        "<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse}"
        "th,td{border:1px solid #999;padding:.3em .6em;text-align:left;vertical-align:top}"
        "th{background:#eee}.pass{background:#dff0d8}.fail,.crash,.compile-error{background:#f8d7da}"
        ".timeout,.output-limit{background:#fff3cd}small{color:#555}"
        "@media print{body{margin:0}th{background:#ddd!important}}</style></head><body>\n");
    page += QStringLiteral("<h1>%1</h1>\n<table>\n<tr><th>%2</th><th>%3</th>")
                .arg(CheckerText::tr("Results of the class").toHtmlEscaped(), CheckerText::tr("pupil").toHtmlEscaped(),
                     CheckerText::tr("mark").toHtmlEscaped());
    for (const QString &c : report.cases)
        page += QStringLiteral("<th>%1</th>").arg(c.toHtmlEscaped());
    page += QStringLiteral("<th>%1</th></tr>\n").arg(CheckerText::tr("warnings").toHtmlEscaped());
    for (const PupilResult &p : report.pupils) {
        page += QStringLiteral("<tr><td>%1").arg(p.pupil.toHtmlEscaped());
        if (!p.compileError.isEmpty())
            page += QStringLiteral("<br><small>%1</small>").arg(p.compileError.toHtmlEscaped());
        page += QStringLiteral("</td><td>%1</td>").arg(mark(p, report.cases.size()));
        for (const QString &c : report.cases) {
            const CaseResult *r = resultOf(p, c);
            if (!r) {
                page += QStringLiteral("<td></td>");
                continue;
            }
            // The detail may contain double quotes, since visible() adds them; toHtmlEscaped turns
            // them into entities, so they cannot end the title attribute.
            page += QStringLiteral("<td class=\"%1\" title=\"%2\">%3</td>")
                        .arg(verdictName(r->verdict), r->detail.toHtmlEscaped(), verdictText(r->verdict).toHtmlEscaped());
        }
        page += QStringLiteral("<td>%1</td></tr>\n").arg(p.warnings);
    }
    page += QStringLiteral("</table>\n</body></html>\n");
    return page.toUtf8();
}

} // namespace quendorak::checker
