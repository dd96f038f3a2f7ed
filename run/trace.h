// The trace table (« tableau de suivi »): one row per executed pseudo-code
// line, one column per variable, with what the program printed meanwhile.
#pragma once

#include "debugger.h"

#include <QMap>

namespace quendorak::run {

struct TraceRow {
    int step = 0;
    int line = 0;
    QString text;                   // the line as the pupil wrote it
    QMap<QString, QString> values;  // after the line; "function.name" outside the main program
    QStringList changed;            // the names whose value the line changed
    QString output;                 // printed during the step
};

class TraceTable {
public:
    explicit TraceTable(const QString &pseudo);

    // The row for the line `from` stopped at before, now that the program
    // stopped at `now` after printing `output`.
    void add(const Stop &from, const Stop &now, const QString &output);

    QStringList columns() const { return m_columns; }
    const QVector<TraceRow> &rows() const { return m_rows; }
    QString end;      // how the program ended, one sentence (empty: normally)
    int exitCode = 0;

    QString text(int width) const; // aligned columns that fit `width`
    QByteArray csv() const;
    QByteArray json() const;
    QByteArray html(const QString &title) const;

private:
    QStringList m_lines, m_columns;
    QVector<TraceRow> m_rows;
    QMap<QString, QString> m_last;
};

struct TraceRequest {
    QString executable;   // built with -g -O0 from the #line-mapped copy
    QStringList arguments;
    QString sourceName;   // the name in its #line directives
    QString pseudo;
    int maxSteps = 10000;
    int timeoutSeconds = 0; // 0: none
    int inputFd = 0;      // the program's input comes from here
};

// Runs the program to its end one line at a time; `error` is set when it
// could not be traced at all.
TraceTable traceProgram(const TraceRequest &request, QString *error);

} // namespace quendorak::run
