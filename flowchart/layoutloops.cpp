/*
 * Lays out the steps whose flow can return or split many ways: loops tested before or after their
 * body, and switches. Their blocks go through sequence() like any other list, and the paths that
 * come back are routed through lanes beside the widest block. Breaks are resolved here and removed
 * from the piece before it is passed up, while returns travel on to the chart's end.
 */
#include "flowcharttext.h"
#include "layoutpiece.h"

#include <algorithm>

namespace quendorak::flowchart::layout {

// Loops go back up on the left and leave on the right; a choice's cases
// stand side by side.
Piece Builder::loop(const Step &s)
{
    Piece p;
    double top = 0;
    int entry = -1;
    QVector<Exit> flow;
    // The initialisation runs once, so it stands above the decision and becomes the loop's entry;
    // the back edges aim at the decision below it.
    if (s.type == Step::For && !s.init.isEmpty()) {
        entry = node(p, Kind::Process, s.init, s.firstLine, s.firstLine, 0);
        flow << Exit{entry, QString(), {QPointF(0, p.nodes.last().box.bottom())}};
        top = p.height + m.gap;
    }
    const int d = node(p, Kind::Decision, s.text, s.conditionLine, s.conditionLine, top);
    const QRectF diamond = p.nodes.last().box;
    connect(p, flow, d, QPointF(0, top));
    p.entry = entry >= 0 ? entry : d;
    std::vector<Step> body = s.blocks[0];
    // The increment is appended to a copy of the body, so sequence() places and connects it like
    // an ordinary last step. A loop with only an increment therefore still has a block to enter.
    if (!s.increment.isEmpty()) {
        Step increment;
        increment.text = s.increment;
        increment.firstLine = increment.lastLine = s.conditionLine;
        body.push_back(increment);
    }
    Piece inner = sequence(body);
    inner.move(0, diamond.bottom() + m.gap);
    QVector<Exit> into{Exit{d, FlowchartText::tr("yes"), {QPointF(0, diamond.bottom())}}};
    // Copied before connect() empties the original. With an empty body this "yes" path itself
    // becomes the way back.
    QVector<Exit> around = into;
    if (inner.entry >= 0) {
        connect(p, into, inner.entry, inner.entryPoint);
        around = inner.exits;
    }
    const double innerBottom = diamond.bottom() + m.gap + inner.height;
    // The lanes lie one gap outside the wider of diamond and body. They are counted in the piece's
    // extents below, so an enclosing loop puts its own lanes further out.
    const double leftX = -(std::max(diamond.width() / 2, inner.left) + m.gap);
    const double rightX = std::max(diamond.width() / 2, inner.right) + m.gap;
    const double mid = diamond.center().y();
    around += inner.continues;
    for (Exit &x : around) {
        // Down, left and up to the diamond's left corner. The way back runs 13 below the body and
        // the way out joins the axis at 26 with the default gap, so the two do not share a line.
        add(x.points, QPointF(x.points.last().x(), innerBottom + m.gap / 2));
        add(x.points, QPointF(leftX, innerBottom + m.gap / 2));
        add(x.points, QPointF(leftX, mid));
        x.back = true;
    }
    connect(p, around, d, QPointF(diamond.left(), mid));
    const double bottom = innerBottom + m.gap;
    QVector<Exit> out{Exit{d, FlowchartText::tr("no"), {QPointF(diamond.right(), mid), QPointF(rightX, mid)}}};
    for (Exit &x : inner.breaks) {
        add(x.points, QPointF(rightX, x.points.last().y()));
        out << x;
    }
    // These paths have found their target; left in place, take() would hand them to an enclosing
    // loop as well.
    inner.breaks.clear();
    inner.continues.clear();
    down(out, bottom);
    p.exits = out;
    p.left = std::max(p.left, -leftX);
    p.right = std::max(p.right, rightX);
    p.height = bottom;
    p.take(std::move(inner));
    return p;
}

// The body is laid out first and the decision is added to the same piece below it, so no move is
// needed.
Piece Builder::repeat(const Step &s)
{
    Piece p = sequence(s.blocks[0]);
    const double top = p.entry >= 0 ? p.height + m.gap : 0;
    const int d = node(p, Kind::Decision, s.text, s.conditionLine, s.conditionLine, top);
    const QRectF diamond = p.nodes.last().box;
    connect(p, p.exits, d, QPointF(0, top));
    const bool empty = p.entry < 0;
    // With no node in the body the decision is also the entry, and its "yes" path leads back to
    // its own top.
    if (empty) {
        p.entry = d;
        p.entryPoint = QPointF(0, 0);
    }
    QVector<Exit> back = p.continues;
    p.continues.clear();
    back << Exit{d, FlowchartText::tr("yes"), {QPointF(diamond.left(), diamond.center().y())}, true};
    const double leftX = -(std::max(p.left, diamond.width() / 2) + m.gap);
    for (Exit &x : back) {
        add(x.points, QPointF(leftX, x.points.last().y()));
        // The way back rises half a gap above the piece. For an entry at (0, 0) connect() then
        // adds the corner (0, -13), so the arrow enters from above.
        add(x.points, QPointF(leftX, -m.gap / 2));
        x.back = true;
    }
    connect(p, back, p.entry, p.entryPoint);
    const double bottom = diamond.bottom();
    const double rightX = std::max(p.right, diamond.width() / 2) + m.gap;
    QVector<Exit> out{Exit{d, FlowchartText::tr("no"), {QPointF(0, bottom)}}};
    for (Exit &x : p.breaks) {
        add(x.points, QPointF(rightX, x.points.last().y()));
        add(x.points, QPointF(rightX, bottom + m.gap / 2));
        add(x.points, QPointF(0, bottom + m.gap / 2));
        out << x;
    }
    p.breaks.clear();
    p.exits = out;
    p.left = -leftX;
    p.height = bottom;
    return p;
}

// Sets the cases in a row from left to right, the first under the decision and the others fed from
// its right corner. Their paths meet on the axis below the deepest case.
Piece Builder::branches(const Step &s)
{
    Piece p;
    const int d = node(p, Kind::Decision, s.text, s.conditionLine, s.conditionLine, 0);
    const QRectF diamond = p.nodes.last().box;
    p.entry = d;
    const double top = diamond.bottom() + m.gap, mid = diamond.center().y();
    std::vector<Piece> cases;
    for (const auto &block : s.blocks)
        cases.push_back(sequence(block));
    QVector<Exit> exits, through;
    double x = 0, lowest = top;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Piece &c = cases[i];
        // Clears the previous case and the diamond. With a previous right of 50, a left of 40 and
        // the diamond's right at 67, the second case is at max(116, 93) = 116.
        if (i > 0)
            x = std::max(x + cases[i - 1].right + m.gap + c.left, diamond.right() + m.gap);
        c.move(x, top);
        const QString label = s.blockLabels.value(int(i));
        QVector<Exit> into{i == 0 ? Exit{d, label, {QPointF(0, diamond.bottom())}}
                                  : Exit{d, label, {QPointF(diamond.right(), mid), QPointF(x, mid)}}};
        into += through;
        through.clear();
        if (c.entry >= 0)
            connect(p, into, c.entry, c.entryPoint);
        QVector<Exit> out = c.entry >= 0 ? c.exits : into;
        out += c.breaks;
        c.breaks.clear();
        lowest = std::max(lowest, top + c.height);
        if (i < s.fallsThrough.size() && s.fallsThrough[i]) {
            // A case that falls through passes under itself, up between the two columns and over
            // the next case's top, where it joins that case's own path.
            const double between = x + c.right + m.gap / 2;
            for (Exit &e : out) {
                add(e.points, QPointF(e.points.last().x(), top + c.height + m.gap / 4));
                add(e.points, QPointF(between, top + c.height + m.gap / 4));
                add(e.points, QPointF(between, top - m.gap / 3));
            }
            through = out;
        } else {
            exits += out;
        }
    }
    // A label that merely ends in "default" counts too, so a block shared with other labels is
    // recognised.
    const bool hasDefault = s.blockLabels.contains(QStringLiteral("default"))
        || std::any_of(s.blockLabels.begin(), s.blockLabels.end(), [](const QString &l) { return l.endsWith(QLatin1String("default")); });
    double right = cases.empty() ? diamond.right() : x + cases.back().right;
    // Without a default the value may match no case, so an unlabelled path runs down to the right
    // of the last column.
    if (!hasDefault) {
        right += m.gap;
        exits << Exit{d, QString(), {QPointF(diamond.right(), mid), QPointF(right, mid)}};
    }
    const double bottom = lowest + m.gap;
    down(exits, bottom);
    p.exits = exits;
    // Only the first case can reach left of the diamond, since the others start beyond their
    // neighbour's right side.
    p.left = std::max(p.left, cases.empty() ? 0.0 : cases.front().left);
    p.right = std::max(p.right, right);
    p.height = bottom;
    for (Piece &c : cases)
        p.take(std::move(c));
    return p;
}

} // namespace quendorak::flowchart::layout
