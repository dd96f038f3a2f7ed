/*
 * Turns pseudo-code into laid-out charts, finds the box for a line and writes a chart as plain
 * text. charts() sends the text through readProgram() and each function that comes back through
 * layOut(); a reading without functions is replaced by a made-up main with a single box, which
 * takes the same path.
 */
#include "chart.h"

#include "flowcharttext.h"
#include "layout.h"
#include "reader.h"

namespace quendorak::flowchart {

const Node *Chart::nodeAtLine(int line) const
{
    // The smallest box whose lines hold `line`.
    const Node *best = nullptr;
    for (const Node &n : nodes) {
        if (n.kind == Kind::Start || n.kind == Kind::End || line < n.firstLine || line > n.lastLine)
            continue;
        if (!best || n.lastLine - n.firstLine < best->lastLine - best->firstLine)
            best = &n;
    }
    return best;
}

QVector<Chart> charts(const QString &pseudo, const QString &fileName)
{
    const Reading reading = readProgram(pseudo, fileName);
    QVector<Chart> out;
    for (const Function &f : reading.functions)
        out << layOut(f);
    if (out.isEmpty()) {
        // Nothing the parser could read as a function: one box says so.
        Function f;
        f.isMain = true;
        f.name = QStringLiteral("main");
        Step box;
        box.kind = Kind::Unreadable;
        box.text = QStringList{reading.failure.isEmpty() ? FlowchartText::tr("unreadable here: line %1").arg(1) : reading.failure};
        box.firstLine = box.lastLine = 1;
        f.body.push_back(box);
        out << layOut(f);
    }
    return out;
}

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Start:
        return QStringLiteral("start");
    case Kind::End:
        return QStringLiteral("end");
    case Kind::Process:
        return QStringLiteral("process");
    case Kind::InputOutput:
        return QStringLiteral("io");
    case Kind::Decision:
        return QStringLiteral("decision");
    case Kind::SubProgram:
        return QStringLiteral("subprogram");
    case Kind::Unreadable:
        return QStringLiteral("unreadable");
    }
    // There is no default case, so compilers that check switches can report a Kind without a name;
    // only a value outside the enumeration gets here.
    return QString();
}

QString describe(const Chart &chart)
{
    QStringList lines{QStringLiteral("chart %1").arg(chart.function)};
    // Line breaks in a box become " / " on a copy, which keeps each node on one line and leaves
    // the chart unchanged.
    for (const Node &n : chart.nodes)
        lines << QStringLiteral("%1 %2 %3-%4 %5")
                     .arg(n.id)
                     .arg(kindName(n.kind))
                     .arg(n.firstLine)
                     .arg(n.lastLine)
                     .arg(QString(n.text).replace(QLatin1Char('\n'), QLatin1String(" / ")));
    for (const Edge &e : chart.edges)
        lines << QStringLiteral("%1 -> %2%3%4").arg(e.from).arg(e.to)
                     .arg(e.label.isEmpty() ? QString() : QStringLiteral(" ") + e.label)
                     .arg(e.back ? QStringLiteral(" back") : QString());
    return lines.join(QLatin1Char('\n'));
}

} // namespace quendorak::flowchart
