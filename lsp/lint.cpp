// Diagnostics of the library, published after every change, and their fixes
// offered as quick fixes.
#include "answers.h"

#include <QCoreApplication>

namespace lsp {

namespace {

// DiagnosticSeverity.Warning of the protocol, given to every diagnostic.
constexpr int warningSeverity = 2;

// The library counts lines and columns from 1, the protocol from 0; both
// count UTF-16 code units.
Position start(qsizetype line, qsizetype column)
{
    return {line - 1, column - 1};
}

QJsonObject diagnosticJson(const quendorak::Diagnostic &d)
{
    // The range stays on one line: its end is the start moved by d.length.
    const Position from = start(d.line, d.column);
    return {
        {QStringLiteral("range"), rangeJson(from, {from.line, from.character + d.length})},
        {QStringLiteral("severity"), warningSeverity},
        {QStringLiteral("code"), d.code},
        {QStringLiteral("source"), QStringLiteral("quendorak")},
        {QStringLiteral("message"), d.message},
    };
}

bool overlaps(Position aFrom, Position aTo, Position bFrom, Position bTo)
{
    // Ranges that merely touch count as overlapping, so an empty selection at either edge of a
    // diagnostic still gets its fix. For one covering characters 4 to 7, a cursor at 7 matches and
    // one at 8 does not.
    const auto before = [](Position x, Position y) {
        return x.line < y.line || (x.line == y.line && x.character < y.character);
    };
    return !before(aTo, bFrom) && !before(bTo, aFrom);
}

} // namespace

// Line and column of the stored diagnostics fit only the text they were found in, so this has to
// run after a text change and before the two functions below use them.
void refreshDiagnostics(Document &document)
{
    document.diagnostics = quendorak::diagnose(document.text(), {}, publishedDiagnostics, &document.diagnosticsTotal);
}

QJsonObject publishDiagnosticsParams(const QString &uri, const Document *document)
{
    // The list is sent even when empty, since that is what makes a client clear the diagnostics it
    // shows for the uri.
    QJsonArray list;
    QJsonObject params {{QStringLiteral("uri"), uri}};
    if (document) {
        for (const quendorak::Diagnostic &d : document->diagnostics)
            list.append(diagnosticJson(d));
        params.insert(QStringLiteral("version"), double(document->version()));
    }
    params.insert(QStringLiteral("diagnostics"), list);
    return params;
}

QJsonArray codeActions(const QString &uri, const Document &document, Position from, Position to)
{
    QJsonArray actions;
    for (const quendorak::Diagnostic &d : document.diagnostics) {
        // The selection is compared with the diagnostic, not with its fix, whose range is worked
        // out separately below and may lie elsewhere.
        const Position at = start(d.line, d.column);
        if (!d.fix || !overlaps(at, {at.line, at.character + d.length}, from, to))
            continue;
        const quendorak::Fix &fix = *d.fix;
        const Position fixFrom = start(fix.line, fix.column);
        const QJsonObject edit {{QStringLiteral("range"), rangeJson(fixFrom, {fixFrom.line, fixFrom.character + fix.length})},
                                {QStringLiteral("newText"), fix.replacement}};
        // An empty replacement is a removal, and its title quotes the text about to go, read from
        // the document. A fix of length 0 only inserts; anything else overwrites.
        const QString title = fix.replacement.isEmpty()
            ? QCoreApplication::translate("Lsp", "Remove '%1'").arg(document.text().mid(document.offsetOf(fixFrom), fix.length))
            : fix.length == 0 ? QCoreApplication::translate("Lsp", "Insert '%1'").arg(fix.replacement)
                              : QCoreApplication::translate("Lsp", "Write '%1'").arg(fix.replacement);
        // The diagnostic is built by the same function as the published one, so the client can
        // match the action to what it already shows.
        actions.append(QJsonObject {
            {QStringLiteral("title"), title},
            {QStringLiteral("kind"), QStringLiteral("quickfix")},
            {QStringLiteral("isPreferred"), true},
            {QStringLiteral("diagnostics"), QJsonArray {diagnosticJson(d)}},
            {QStringLiteral("edit"), QJsonObject {{QStringLiteral("changes"), QJsonObject {{uri, QJsonArray {edit}}}}}},
        });
    }
    return actions;
}

} // namespace lsp
