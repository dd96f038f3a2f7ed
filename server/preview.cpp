/*
 * Turns the pupil's pseudo-code into the JSON reply shown beside the editor. preview() converts
 * the text to C, then runs diagnose() over the same text and turns each result into an object with
 * diagnosticObject(). Running out of memory in either step changes the reply into an error
 * message.
 */
#include "preview.h"
#include "servetext.h"

#include <quendorak/diagnostics.h>
#include <quendorak/quendorak.h>

namespace quendorak::serve {

namespace {

constexpr qsizetype diagnosticsShown = 200;

QJsonObject diagnosticObject(const Diagnostic &d)
{
    QJsonObject o{{QStringLiteral("line"), double(d.line)}, {QStringLiteral("column"), double(d.column)},
                  {QStringLiteral("length"), double(d.length)}, {QStringLiteral("code"), d.code},
                  {QStringLiteral("message"), d.message}};
    // The key is there only when a fix exists, so a reader must test for it.
    if (d.fix)
        o.insert(QStringLiteral("fix"), QJsonObject{{QStringLiteral("line"), double(d.fix->line)},
                                                    {QStringLiteral("column"), double(d.fix->column)},
                                                    {QStringLiteral("length"), double(d.fix->length)},
                                                    {QStringLiteral("replacement"), d.fix->replacement}});
    return o;
}

} // namespace

QJsonObject preview(const QString &pseudo, const QTranslator *language)
{
    QJsonObject reply{{QStringLiteral("type"), QStringLiteral("preview")}};
    try {
        // conversion() gets its own copy, so diagnose() below works on the text as it was given.
        QString copy = pseudo;
        reply.insert(QStringLiteral("c"), myQuendorakClass::conversion(copy));
        qsizetype total = 0;
        QJsonArray list;
        for (const Diagnostic &d : diagnose(pseudo, {}, diagnosticsShown, &total, language))
            list.append(diagnosticObject(d));
        reply.insert(QStringLiteral("diagnostics"), list);
        reply.insert(QStringLiteral("total"), double(total));
    } catch (const std::bad_alloc &) {
        // insert() replaces "preview" under the same key; a "c" put in before the exception stays
        // in the reply.
        reply.insert(QStringLiteral("type"), QStringLiteral("error"));
        reply.insert(QStringLiteral("message"), ServeText::tr("the program is too large to convert"));
    }
    return reply;
}

} // namespace quendorak::serve
