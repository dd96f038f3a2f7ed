// The diagnostics of one input as the command line shows them: gcc's form,
// the source line and a caret under the span.
#pragma once

#include <quendorak/diagnostics.h>

#include <QString>
#include <QStringList>

// What the diagnostics of an input are asked for.
struct WarningRequest {
    QString name;         // the input as messages name it
    QStringList disabled; // codes silenced with -Wno-CODE
    qsizetype keep = 1000;
};

struct Warnings {
    QStringList shown;   // the first ones, formatted, in text order
    qsizetype total = 0; // all of them, shown or not
};

Warnings collectWarnings(QStringView text, const WarningRequest &request);

// "1 warning", "3 warnings".
QString warningCount(qsizetype n);

// "NAME:LINE:COL: warning: MESSAGE [CODE]", the line, the caret and, for a
// replacement on that line, the fix, from an excerpt of about 80 columns
// around the span when the line is longer. Columns count characters; the
// caller may give the span's column in characters (from 1), counted once
// for warnings on a long line.
QString formatWarning(const QString &name, const quendorak::Diagnostic &d, QStringView line, qsizetype characterColumn = 0);
