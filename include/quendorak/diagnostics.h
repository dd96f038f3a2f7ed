// Diagnostics on pseudo-code: what would pass through the conversion and then
// break the C, found before the C compiler sees it. The conversion itself is
// not changed by anything here.
#pragma once

#include <quendorak/quendorak_diagnostics_export.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

class QTranslator;

namespace quendorak {

// One edit that repairs a diagnostic: replace `length` code units from
// (line, column) with `replacement` (a length of 0 inserts).
struct Fix {
    qsizetype line, column, length;
    QString replacement;
};

struct Diagnostic {
    qsizetype line, column, length; // 1-based line and column, in UTF-16 code units
    QString code;                   // stable kebab-case identifier, e.g. "keyword-suffix"
    QString message;                // one sentence: what the text becomes, what to write
    std::optional<Fix> fix;         // where one edit is the obvious repair
};

// Every diagnostic of `text`, in text order. CR, LF and CRLF each end a line.
QUENDORAK_DIAGNOSTICS_EXPORT QList<Diagnostic> diagnose(QStringView text);

// The first `keep` diagnostics whose code is not in `disabled`; `*total`, if
// given, receives how many there are in all. Past the kept ones only the
// count is worked out, so a text with millions of them stays fast.
QUENDORAK_DIAGNOSTICS_EXPORT QList<Diagnostic> diagnose(QStringView text, const QStringList &disabled,
                                                        qsizetype keep, qsizetype *total = nullptr);

// The same with the messages in `language`'s translations (English where it
// has none) rather than the application's installed ones, as nullptr gives:
// callers on different threads, or serving different users, each have
// their own language at once.
QUENDORAK_DIAGNOSTICS_EXPORT QList<Diagnostic> diagnose(QStringView text, const QStringList &disabled, qsizetype keep,
                                                        qsizetype *total, const QTranslator *language);

// Every code `diagnose` can report.
QUENDORAK_DIAGNOSTICS_EXPORT QStringList diagnosticCodes();

} // namespace quendorak
