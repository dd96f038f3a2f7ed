/*
 * Writes charts that are already laid out as one SVG document, stacked from top to bottom. svg
 * first measures the whole drawing, then writes the shared arrow marker and style sheet, then one
 * translated group per chart, filled by writeEdge and writeNode. Those two set only classes and
 * geometry; colours, strokes and fonts come from the style sheet, so class names and CSS selectors
 * must change together. One default Metrics serves both the text positions and the font sizes.
 */
#include "chart.h"

#include "layout.h"

#include <QXmlStreamWriter>

#include <cmath>

namespace quendorak::flowchart {

namespace {

// Rounds to one decimal and drops a zero fraction: 12.06 gives "12.1", 12.04 gives "12". Going
// through an integer also turns -0.04 into "0" rather than "-0".
QString number(double v)
{
    const double rounded = std::round(v * 10) / 10;
    if (rounded == std::floor(rounded))
        return QString::number(qint64(rounded));
    return QString::number(rounded, 'f', 1);
}

QString points(const QVector<QPointF> &list)
{
    QStringList out;
    for (const QPointF &p : list)
        out << number(p.x()) + QLatin1Char(',') + number(p.y());
    return out.join(QLatin1Char(' '));
}

// The outline of a node's symbol.
QVector<QPointF> outline(const Node &n, double slant)
{
    const QRectF b = n.box;
    switch (n.kind) {
    case Kind::Decision:
        return {QPointF(b.center().x(), b.top()), QPointF(b.right(), b.center().y()),
                QPointF(b.center().x(), b.bottom()), QPointF(b.left(), b.center().y())};
    case Kind::InputOutput:
        // The top edge starts `slant` further right and the bottom edge ends `slant` further left:
        // a box 100 by 40 with a slant of 10 gives (10,0), (100,0), (90,40), (0,40).
        return {QPointF(b.left() + slant, b.top()), QPointF(b.right(), b.top()),
                QPointF(b.right() - slant, b.bottom()), QPointF(b.left(), b.bottom())};
    default:
        // An empty outline tells writeNode to draw a rectangle.
        return {};
    }
}

void writeNode(QXmlStreamWriter &xml, const Node &n, const Metrics &m)
{
    xml.writeStartElement(QStringLiteral("g"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("node ") + kindName(n.kind));
    xml.writeAttribute(QStringLiteral("data-id"), QString::number(n.id));
    xml.writeAttribute(QStringLiteral("data-first-line"), QString::number(n.firstLine));
    xml.writeAttribute(QStringLiteral("data-last-line"), QString::number(n.lastLine));
    const QRectF b = n.box;
    const QVector<QPointF> shape = outline(n, m.slant);
    if (!shape.isEmpty()) {
        // An empty element stays open for attributes until the next element is written, so its
        // attributes must follow at once.
        xml.writeEmptyElement(QStringLiteral("polygon"));
        xml.writeAttribute(QStringLiteral("points"), points(shape));
    } else {
        xml.writeEmptyElement(QStringLiteral("rect"));
        xml.writeAttribute(QStringLiteral("x"), number(b.x()));
        xml.writeAttribute(QStringLiteral("y"), number(b.y()));
        xml.writeAttribute(QStringLiteral("width"), number(b.width()));
        xml.writeAttribute(QStringLiteral("height"), number(b.height()));
        // A radius of half the height makes the short sides full half circles; SVG uses the same
        // value for the missing ry.
        if (n.kind == Kind::Start || n.kind == Kind::End)
            xml.writeAttribute(QStringLiteral("rx"), number(b.height() / 2));
    }
    // The two inner bars come after the rectangle, whose fill would otherwise hide them.
    if (n.kind == Kind::SubProgram) {
        for (double x : {b.left() + 8, b.right() - 8}) {
            xml.writeEmptyElement(QStringLiteral("line"));
            xml.writeAttribute(QStringLiteral("x1"), number(x));
            xml.writeAttribute(QStringLiteral("y1"), number(b.top()));
            xml.writeAttribute(QStringLiteral("x2"), number(x));
            xml.writeAttribute(QStringLiteral("y2"), number(b.bottom()));
        }
    }
    const QStringList lines = n.text.split(QLatin1Char('\n'));
    // SVG places text by its baseline, so the block is centred and then lowered by about a third
    // of the font size. With centre 50, line height 18 and font size 12, three lines start at 50 -
    // 18 + 4.2 = 36.2, then 54.2 and 72.2.
    const double first = b.center().y() - (lines.size() - 1) * m.lineHeight / 2 + m.fontSize * 0.35;
    xml.writeStartElement(QStringLiteral("text"));
    xml.writeAttribute(QStringLiteral("x"), number(b.center().x()));
    xml.writeAttribute(QStringLiteral("y"), number(first));
    for (int i = 0; i < lines.size(); ++i) {
        xml.writeStartElement(QStringLiteral("tspan"));
        // Each line sets x again, or it would carry on where the previous one ended; dy then moves
        // it down from the line before.
        xml.writeAttribute(QStringLiteral("x"), number(b.center().x()));
        if (i > 0)
            xml.writeAttribute(QStringLiteral("dy"), number(m.lineHeight));
        xml.writeCharacters(lines.at(i));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
}

void writeEdge(QXmlStreamWriter &xml, const Edge &e, const Metrics &m)
{
    xml.writeEmptyElement(QStringLiteral("polyline"));
    xml.writeAttribute(QStringLiteral("class"), e.back ? QStringLiteral("edge back") : QStringLiteral("edge"));
    // The order of the points matters: the arrowhead sits on the last one.
    xml.writeAttribute(QStringLiteral("points"), points(e.points));
    // An edge with fewer than two points has no segment to put a label beside.
    if (e.label.isEmpty() || e.points.size() < 2)
        return;
    const QPointF at = labelPoint(e, m);
    xml.writeStartElement(QStringLiteral("text"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("label"));
    xml.writeAttribute(QStringLiteral("x"), number(at.x()));
    xml.writeAttribute(QStringLiteral("y"), number(at.y()));
    xml.writeCharacters(e.label);
    xml.writeEndElement();
}

} // namespace

QByteArray svg(const QVector<Chart> &charts)
{
    const Metrics m;
    double width = 0, height = 0;
    // Charts of 200 by 300 and 150 by 100 give a drawing of 200 by 400. Only the sizes of the
    // bounds are used, so each chart's coordinates are expected to start at 0,0. No charts give an
    // empty drawing of size 0.
    for (const Chart &c : charts) {
        width = std::max(width, c.bounds.width());
        height += c.bounds.height();
    }
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("svg"));
    // Without this namespace a viewer would take the file for plain XML and draw nothing.
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    xml.writeAttribute(QStringLiteral("width"), number(width));
    xml.writeAttribute(QStringLiteral("height"), number(height));
    xml.writeAttribute(QStringLiteral("viewBox"), QStringLiteral("0 0 %1 %2").arg(number(width), number(height)));
    xml.writeStartElement(QStringLiteral("defs"));
    xml.writeStartElement(QStringLiteral("marker"));
    xml.writeAttribute(QStringLiteral("id"), QStringLiteral("arrow"));
    xml.writeAttribute(QStringLiteral("viewBox"), QStringLiteral("0 0 10 10"));
    // The reference point is the triangle's tip (10,5), so the tip, not the base, touches the end
    // of the edge.
    xml.writeAttribute(QStringLiteral("refX"), QStringLiteral("10"));
    xml.writeAttribute(QStringLiteral("refY"), QStringLiteral("5"));
    // Marker sizes count in stroke widths by default: 7 times the edge's 1.2 is 8.4 units.
    xml.writeAttribute(QStringLiteral("markerWidth"), QStringLiteral("7"));
    xml.writeAttribute(QStringLiteral("markerHeight"), QStringLiteral("7"));
    xml.writeAttribute(QStringLiteral("orient"), QStringLiteral("auto"));
    xml.writeEmptyElement(QStringLiteral("path"));
    xml.writeAttribute(QStringLiteral("d"), QStringLiteral("M0,0 L10,5 L0,10 z"));
    xml.writeEndElement();
    // Order matters here: ".start rect" and ".node rect" weigh the same, so the coloured fills win
    // only by coming later. ".label" outweighs "text" wherever it stands. A literal percent sign
    // before a digit would be taken for a place marker by arg().
    xml.writeTextElement(QStringLiteral("style"),
                         QStringLiteral(".node rect,.node polygon{fill:#fff;stroke:#222;stroke-width:1.4}"
                                        ".node line{stroke:#222;stroke-width:1.4}"
                                        ".start rect,.end rect{fill:#e8f1fb}.decision polygon{fill:#fdf6e3}"
                                        ".io polygon{fill:#eef8ee}.unreadable rect{stroke-dasharray:4 3;fill:#fbeaea}"
                                        "text{font-family:'DejaVu Sans Mono',Consolas,monospace;font-size:%1px;"
                                        "text-anchor:middle;fill:#111}"
                                        ".label{text-anchor:start;font-size:%2px;fill:#555}"
                                        ".edge{fill:none;stroke:#333;stroke-width:1.2;marker-end:url(#arrow)}")
                             .arg(m.fontSize)
                             .arg(m.fontSize - 1));
    xml.writeEndElement();
    double y = 0;
    for (const Chart &c : charts) {
        xml.writeStartElement(QStringLiteral("g"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("chart"));
        xml.writeAttribute(QStringLiteral("data-function"), c.function);
        // Only the written offset is rounded; y itself keeps its full precision, so rounding
        // errors do not add up over many charts.
        xml.writeAttribute(QStringLiteral("transform"), QStringLiteral("translate(0,%1)").arg(number(y)));
        // SVG paints in document order: with the edges first, the filled nodes cover any line that
        // runs beneath them.
        for (const Edge &e : c.edges)
            writeEdge(xml, e, m);
        for (const Node &n : c.nodes)
            writeNode(xml, n, m);
        xml.writeEndElement();
        y += c.bounds.height();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

} // namespace quendorak::flowchart
