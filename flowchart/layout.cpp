/*
 * Computes a box for every node and the bends of every edge from a function's nested steps. The
 * work is recursive: a list of steps is stacked top to bottom, and a step with blocks lays those
 * out the same way before placing them. A part is built around its own axis, moved into its
 * parent's frame and only then connected, because open paths and entry points are plain
 * coordinates that must share a frame. Node numbers come from one counter per chart, so parts
 * merge without renumbering.
 */
#include "layout.h"

#include "flowcharttext.h"
#include "layoutpiece.h"

#include <algorithm>
#include <cmath>

namespace quendorak::flowchart {

namespace layout {

// Breaks at the last space at or before wrapAt. With wrapAt 40, a line of 50 characters whose last
// such space is at index 37 becomes pieces of 37 and 12 characters, the space itself being
// trimmed.
QStringList Builder::wrapped(const QStringList &text) const
{
    QStringList out;
    for (QString line : text) {
        while (line.size() > m.wrapAt) {
            qsizetype cut = line.lastIndexOf(QLatin1Char(' '), m.wrapAt);
            // Without a usable space the line is cut mid-word, which also ensures that the loop
            // makes progress.
            if (cut <= 0)
                cut = m.wrapAt;
            out << line.left(cut);
            line = line.mid(cut).trimmed();
        }
        out << line;
    }
    if (out.size() > m.maxLines) {
        out = out.mid(0, m.maxLines);
        out.last() += QStringLiteral(" …");
    }
    return out;
}

// Adds a symbol centred on the piece's axis, grows the piece's extents to hold it and returns its
// number. The text is wrapped before it is measured, so the box fits what will be drawn.
int Builder::node(Piece &piece, Kind kind, const QStringList &text, int first, int last, double top)
{
    Node n;
    n.id = m_next++;
    n.kind = kind;
    const QStringList lines = wrapped(text);
    n.text = lines.join(QLatin1Char('\n'));
    n.firstLine = first;
    n.lastLine = last;
    qsizetype longest = 0;
    for (const QString &l : lines)
        longest = std::max<qsizetype>(longest, l.size());
    const double tw = double(longest) * m.charWidth, th = double(std::max<qsizetype>(1, lines.size())) * m.lineHeight;
    double w = tw + 2 * m.padX, h = th + 2 * m.padY;
    switch (kind) {
    case Kind::Decision:
        // A diamond is narrower than its box at the text's upper and lower edges, by the factor 1
        // - th / h. For one line of 10 characters tw is 72.5, th 16 and h 44, so w is 72.5 / 0.636
        // + 20, about 134.
        h = th + 28;
        w = tw / (1 - th / h) + 2 * m.padX;
        break;
    case Kind::InputOutput:
        w += 2 * m.slant;
        break;
    case Kind::SubProgram:
        w += 16;
        break;
    case Kind::Start:
    case Kind::End:
        w += h;
        break;
    default:
        break;
    }
    w = std::max(w, m.minWidth);
    n.box = QRectF(-w / 2, top, w, h);
    piece.nodes << n;
    piece.left = std::max(piece.left, w / 2);
    piece.right = std::max(piece.right, w / 2);
    piece.height = std::max(piece.height, top + h);
    return n.id;
}

// Turns waiting paths into edges to one node and empties the list. A caller that still needs the
// paths must copy them first. Both the paths and the entry must already be in the piece's frame.
void Builder::connect(Piece &piece, QVector<Exit> &exits, int to, QPointF entry)
{
    for (Exit &x : exits) {
        Edge e{x.from, to, x.label, x.back, x.points};
        // A path that is off in both directions gets a corner, first sideways at its own height
        // and then vertically, so edges keep to right angles.
        if (!e.points.isEmpty() && e.points.last().x() != entry.x() && e.points.last().y() != entry.y())
            add(e.points, QPointF(entry.x(), e.points.last().y()));
        add(e.points, entry);
        piece.edges << e;
    }
    exits.clear();
}

Piece Builder::sequence(const std::vector<Step> &steps)
{
    Piece seq;
    QVector<Exit> flow;
    bool open = true; // the flow has not yet reached a node
    double y = 0;
    for (const Step &s : steps) {
        Piece p = step(s);
        // A break or continue draws no node. The paths that reached it wait in a list of their own
        // for the enclosing loop or switch, and the emptied flow leaves the next step without an
        // incoming edge.
        if (p.capturesFlow) {
            (s.type == Step::Break ? seq.breaks : seq.continues) += flow;
            flow.clear();
            open = false;
            continue;
        }
        if (y > 0)
            y += m.gap;
        p.move(0, y);
        if (open) {
            seq.entry = p.entry;
            seq.entryPoint = p.entryPoint;
            open = false;
        } else {
            connect(seq, flow, p.entry, p.entryPoint);
        }
        // Taken after the move, so the next step connects from final coordinates. take() leaves
        // exits out, which is why they are carried here.
        flow = p.exits;
        seq.left = std::max(seq.left, p.left);
        seq.right = std::max(seq.right, p.right);
        y += p.height;
        seq.take(std::move(p));
    }
    seq.height = y;
    seq.exits = flow;
    if (seq.entry < 0 && !steps.empty() && flow.isEmpty())
        seq.capturesFlow = false;
    return seq;
}

Piece Builder::step(const Step &s)
{
    switch (s.type) {
    case Step::If:
        return choice(s);
    case Step::While:
    case Step::For:
        return loop(s);
    case Step::DoWhile:
        return repeat(s);
    case Step::Switch:
        return branches(s);
    case Step::Break:
    case Step::Continue: {
        Piece p;
        p.capturesFlow = true;
        return p;
    }
    default:
        break;
    }
    Piece p;
    const int id = node(p, s.type == Step::Return ? Kind::Process : s.kind, s.text, s.firstLine, s.lastLine, 0);
    const QRectF box = p.nodes.last().box;
    p.entry = id;
    p.entryPoint = QPointF(0, 0);
    // A return leaves from the side and stays out of exits, so the step after it is not linked to
    // it. chart() leads these paths to the end symbol.
    if (s.type == Step::Return)
        p.returns << Exit{id, QString(), {QPointF(box.right(), box.center().y())}};
    else
        p.exits << Exit{id, QString(), {QPointF(0, box.bottom())}};
    return p;
}


// Puts the "yes" block under the decision and the "no" block beside it, then brings both back to
// the axis. Both blocks are indexed directly, so the step must hold two, with an empty one for an
// absent branch.
Piece Builder::choice(const Step &s)
{
    Piece p;
    const int d = node(p, Kind::Decision, s.text, s.conditionLine, s.conditionLine, 0);
    const double w = p.nodes.last().box.width(), h = p.nodes.last().box.height();
    p.entry = d;
    Piece yes = sequence(s.blocks[0]), no = sequence(s.blocks[1]);
    const double top = h + m.gap;
    yes.move(0, top);
    // The second column clears both the diamond and the first block. With w 134, yes.right 50 and
    // no.left 40 its axis is at 67 + 26 + 40 = 133.
    const double noX = std::max(w / 2, yes.right) + m.gap + no.left;
    no.move(noX, top);
    const double bottom = top + std::max(yes.height, no.height) + m.gap / 2;

    QVector<Exit> into{Exit{d, FlowchartText::tr("yes"), {QPointF(0, h)}}};
    if (yes.entry >= 0)
        connect(p, into, yes.entry, yes.entryPoint);
    // An empty block has no node to connect to, so the decision's own labelled path runs on as the
    // exit.
    QVector<Exit> yesExits = yes.entry >= 0 ? yes.exits : into;
    QVector<Exit> other{Exit{d, FlowchartText::tr("no"), {QPointF(w / 2, h / 2), QPointF(noX, h / 2)}}};
    if (no.entry >= 0)
        connect(p, other, no.entry, no.entryPoint);
    QVector<Exit> noExits = no.entry >= 0 ? no.exits : other;
    down(yesExits, bottom);
    down(noExits, bottom);
    p.exits = yesExits + noExits;
    p.left = std::max({p.left, yes.left});
    p.right = std::max(p.right, noX + (no.entry >= 0 ? no.right : 0));
    p.height = bottom;
    p.take(std::move(yes));
    p.take(std::move(no));
    return p;
}
Chart Builder::chart(const Function &f)
{
    Chart chart;
    chart.function = f.name;
    Piece whole;
    const QStringList startText = f.isMain || f.header.isEmpty() ? QStringList{FlowchartText::tr("Start")} : f.header;
    const int start = node(whole, Kind::Start, startText, f.firstLine, f.firstLine, 0);
    QVector<Exit> flow{Exit{start, QString(), {QPointF(0, whole.height)}}};
    Piece body = sequence(f.body);
    const double top = whole.height + m.gap;
    body.move(0, top);
    if (body.entry >= 0) {
        connect(whole, flow, body.entry, body.entryPoint);
        flow = body.exits;
    }
    // The gap below the body is added only if there is a body. A start symbol 28 high puts the
    // body at 54; a body 28 high puts the end at 108, an empty one at 54.
    const double endTop = top + body.height + (body.entry >= 0 ? m.gap : 0);
    whole.left = std::max(whole.left, body.left);
    whole.right = std::max(whole.right, body.right);
    QVector<Exit> returns = body.returns;
    whole.take(std::move(body));
    // A return that ends the body flows straight down to the end.
    if (!f.body.empty() && f.body.back().type == Step::Return && !returns.isEmpty() && flow.isEmpty()) {
        // Returns are collected in step order, so the last entry belongs to the closing return.
        // Its sideways path is replaced by one from the bottom of its box.
        const Exit last = returns.takeLast();
        for (const Node &n : whole.nodes)
            if (n.id == last.from)
                flow << Exit{n.id, QString(), {QPointF(n.box.center().x(), n.box.bottom())}};
    }
    const int end = node(whole, Kind::End, {FlowchartText::tr("End")}, f.lastLine, f.lastLine, endTop);
    const QRectF endBox = whole.nodes.last().box;
    connect(whole, flow, end, QPointF(0, endTop));
    // The other returns share one vertical lane to the right of everything drawn so far, and enter
    // the end symbol from the side.
    const double lane = whole.right + m.gap;
    for (Exit &x : returns) {
        add(x.points, QPointF(lane, x.points.last().y()));
        add(x.points, QPointF(lane, endBox.center().y()));
    }
    connect(whole, returns, end, QPointF(endBox.right(), endBox.center().y()));
    if (!returns.isEmpty() || !whole.edges.isEmpty())
        whole.right = std::max(whole.right, lane);

    // The chart's own frame: everything at positive coordinates, with a margin.
    const double margin = m.gap;
    whole.move(whole.left + margin, margin);
    chart.nodes = whole.nodes;
    chart.edges = whole.edges;
    QRectF bounds;
    for (const Node &n : chart.nodes)
        bounds |= n.box;
    // Points count as 1 by 1 rectangles because uniting with a rectangle of zero size would ignore
    // them. Lanes that run outside the boxes thus enlarge the bounds.
    for (const Edge &e : chart.edges)
        for (const QPointF &pt : e.points)
            bounds |= QRectF(pt, QSizeF(1, 1));
    chart.bounds = QRectF(0, 0, bounds.right() + margin, bounds.bottom() + margin);
    return chart;
}

} // namespace layout

// Judges by the edge's first segment: a vertical one gets its label to the right of the line, a
// horizontal one gets it above the line or past the corner.
QPointF labelPoint(const Edge &edge, const Metrics &m)
{
    if (edge.points.size() < 2)
        return edge.points.value(0);
    const QPointF a = edge.points.at(0), b = edge.points.at(1);
    if (std::abs(b.y() - a.y()) >= 0.5)
        return a + QPointF(5, m.fontSize + 2);
    // The text must end before the symbol, so its width is subtracted: "yes" starts 6 + 3 * 7.25 =
    // 27.75 to the left.
    if (b.x() < a.x())
        return a + QPointF(-6 - double(edge.label.size()) * m.charWidth, -4);
    // Several ways can leave a switch from the same right corner, so the label goes past the bend,
    // where the paths have parted.
    if (edge.points.size() >= 3)
        return b + QPointF(5, m.fontSize + 2);
    return a + QPointF(6, -4);
}

Chart layOut(const Function &function, const Metrics &metrics)
{
    return layout::Builder(metrics).chart(function);
}

} // namespace quendorak::flowchart
