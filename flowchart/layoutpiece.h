// The pieces the layout is built from: each part of a chart laid out in its
// own frame, then moved into its parent's.
#pragma once

#include "layout.h"

namespace quendorak::flowchart::layout {

// A path that waits for the node it leads to.
struct Exit {
    int from;
    QString label;
    QVector<QPointF> points;
    bool back = false;
};

// A laid-out part of a chart in its own frame: the axis at x = 0, the top at y = 0.
struct Piece {
    QVector<Node> nodes;
    QVector<Edge> edges;
    int entry = -1;           // the node the flow enters by, -1 when the piece has none
    QPointF entryPoint;
    QVector<Exit> exits;      // ending at (0, height)
    QVector<Exit> breaks, continues, returns;
    double left = 0, right = 0, height = 0;
    bool capturesFlow = false; // a break or continue: the flow goes elsewhere

    void move(double dx, double dy)
    {
        const QPointF d(dx, dy);
        for (Node &n : nodes)
            n.box.translate(d);
        for (Edge &e : edges)
            for (QPointF &p : e.points)
                p += d;
        for (QVector<Exit> *list : {&exits, &breaks, &continues, &returns})
            for (Exit &x : *list)
                for (QPointF &p : x.points)
                    p += d;
        entryPoint += d;
    }
    void take(Piece &&other)
    {
        nodes += other.nodes;
        edges += other.edges;
        breaks += other.breaks;
        continues += other.continues;
        returns += other.returns;
    }
};

inline void add(QVector<QPointF> &points, QPointF p)
{
    if (points.isEmpty() || points.last() != p)
        points << p;
}

class Builder {
public:
    explicit Builder(const Metrics &m) : m(m) {}

    Chart chart(const Function &f);

private:
    QStringList wrapped(const QStringList &text) const;
    int node(Piece &piece, Kind kind, const QStringList &text, int first, int last, double top);
    void connect(Piece &piece, QVector<Exit> &exits, int to, QPointF entry);
    Piece sequence(const std::vector<Step> &steps);
    Piece step(const Step &s);
    Piece choice(const Step &s);
    Piece loop(const Step &s);
    Piece repeat(const Step &s);
    Piece branches(const Step &s);

    const Metrics &m;
    int m_next = 1;
};

// Extends exits straight down and then back to the axis at `bottom`.
inline void down(QVector<Exit> &exits, double bottom)
{
    for (Exit &x : exits) {
        add(x.points, QPointF(x.points.last().x(), bottom));
        add(x.points, QPointF(0, bottom));
    }
}

} // namespace quendorak::flowchart::layout
