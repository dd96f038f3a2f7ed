// Warnings on misspelt vocabulary: bracketed words and keywords that are
// close to a real marker or keyword but not one, so they would pass through
// the conversion unchanged.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

struct Diagnostic {
    qsizetype line = 0, column = 0; // from 1; columns count characters
    QString message;                // "unknown marker '[Si]' left as is; did you mean '[si]'?"
};

struct Diagnostics {
    QList<Diagnostic> kept; // the first ones, in text order
    qsizetype total = 0;    // all of them, kept or not
};

// Finds every misspelling in `text`, keeping the first `keep` in full.
Diagnostics findDiagnostics(QStringView text, qsizetype keep = 1000);
