// A program drawn as flowcharts: one chart per function of the pupil's, its
// boxes holding the pupil's own pseudo-code and the lines they come from.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

namespace quendorak::flowchart {

// The standard flowchart symbols.
enum class Kind {
    Start,       // terminal: the function's entry
    End,         // terminal: its exit
    Process,     // declarations, assignments, calculations
    InputOutput, // what prints, reads or touches a file
    Decision,    // a condition: an if, a loop's test, a switch
    SubProgram,  // a call to a function of the pupil's
    Unreadable,  // what the C parser could not read
};

struct Node {
    int id = 0;
    Kind kind = Kind::Process;
    QString text;      // the pupil's words, one entry per line of the box
    int firstLine = 0; // pseudo-code lines, 1-based; 0 for none
    int lastLine = 0;
    QRectF box;        // where it is drawn
};

struct Edge {
    int from = 0, to = 0;    // node ids
    QString label;           // "yes"/"no" out of a decision, a case's value
    bool back = false;       // a loop's way back up
    QVector<QPointF> points; // the drawn path, from `from` to `to`
};

struct Chart {
    QString function; // the C name of the function
    QVector<Node> nodes;
    QVector<Edge> edges;
    QRectF bounds;

    const Node *nodeAtLine(int line) const;
};

// Every chart of a pseudo-code text, main program first, then the other
// functions in text order. `fileName` names the text in the charts' lines.
// A text the parser cannot read at all gives one chart with one unreadable box.
QVector<Chart> charts(const QString &pseudo, const QString &fileName);

// The names of the kinds, as the tests and the SVG's classes use them.
QString kindName(Kind kind);

// The chart as text, one line per node and per edge, for tests and logs.
QString describe(const Chart &chart);

// All charts as one SVG document, stacked; each node one <g> element that
// carries its lines (data-first-line, data-last-line).
QByteArray svg(const QVector<Chart> &charts);

} // namespace quendorak::flowchart
