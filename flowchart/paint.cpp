/*
 * Draws finished charts with QPainter and writes them to PNG or PDF. One routine does the drawing
 * for both formats, in chart units; the writers only set scale and position around it, stacking
 * the charts in one image or giving each its own page. It measures nothing anew, so font, slant
 * and label places must agree with the metrics used for the layout. Both writers return an empty
 * string on success and the file's error text otherwise.
 */
#include "paint.h"

#include "flowcharttext.h"
#include "layout.h"

#include <QFontDatabase>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>

namespace quendorak::flowchart {

namespace {

// The outlines use up the extra width that the layout added: two slants for a parallelogram, and
// one box height for the round ends, whose radius is half that height.
QPainterPath shape(const Node &n, const Metrics &m)
{
    const QRectF b = n.box;
    QPainterPath path;
    switch (n.kind) {
    case Kind::Decision:
        path.moveTo(b.center().x(), b.top());
        path.lineTo(b.right(), b.center().y());
        path.lineTo(b.center().x(), b.bottom());
        path.lineTo(b.left(), b.center().y());
        path.closeSubpath();
        break;
    case Kind::InputOutput:
        path.moveTo(b.left() + m.slant, b.top());
        path.lineTo(b.right(), b.top());
        path.lineTo(b.right() - m.slant, b.bottom());
        path.lineTo(b.left(), b.bottom());
        path.closeSubpath();
        break;
    case Kind::Start:
    case Kind::End:
        path.addRoundedRect(b, b.height() / 2, b.height() / 2);
        break;
    default:
        path.addRect(b);
        break;
    }
    return path;
}

// Fills a head at `to` with the current brush, its sides 0.45 radians off the line. From (0, 0) to
// (0, 10) the rear corners fall near (-3, 3.7) and (3, 3.7).
void arrow(QPainter &painter, QPointF from, QPointF to)
{
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    const double size = 7;
    QPolygonF head;
    head << to << to - QPointF(size * std::cos(angle - 0.45), size * std::sin(angle - 0.45))
         << to - QPointF(size * std::cos(angle + 0.45), size * std::sin(angle + 0.45));
    painter.drawPolygon(head);
}

QFont chartFont(const Metrics &m)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Sized in pixels, not points, so that the painter's scale alone decides the final size and
    // the text keeps its proportion to the boxes on a printer's resolution.
    font.setPixelSize(int(m.fontSize));
    return font;
}

} // namespace

void paint(QPainter &painter, const Chart &chart, const Colours &colours, int highlighted)
{
    // The default metrics are used here, so a chart laid out with others would get text and labels
    // that do not match its boxes.
    const Metrics m;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = chartFont(m);
    painter.setFont(font);
    painter.setPen(QPen(colours.ink, 1.2));
    // Edges come first, so the filled symbols cover any line that touches them.
    for (const Edge &e : chart.edges) {
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(e.points.constData(), int(e.points.size()));
        if (e.points.size() >= 2) {
            painter.setBrush(colours.ink);
            arrow(painter, e.points.at(e.points.size() - 2), e.points.last());
        }
        if (!e.label.isEmpty())
            painter.drawText(labelPoint(e, m), e.label);
    }
    for (const Node &n : chart.nodes) {
        const QPainterPath path = shape(n, m);
        painter.setPen(QPen(colours.ink, 1.4, n.kind == Kind::Unreadable ? Qt::DashLine : Qt::SolidLine));
        // The layout numbers nodes from 1, so 0 highlights none.
        painter.setBrush(n.id == highlighted ? colours.highlight : colours.paper);
        painter.drawPath(path);
        if (n.kind == Kind::SubProgram) {
            // The inner bars stand 8 from the sides, within the 16 that the layout added to the
            // width.
            painter.drawLine(QPointF(n.box.left() + 8, n.box.top()), QPointF(n.box.left() + 8, n.box.bottom()));
            painter.drawLine(QPointF(n.box.right() - 8, n.box.top()), QPointF(n.box.right() - 8, n.box.bottom()));
        }
        painter.drawText(n.box, Qt::AlignCenter, n.text);
    }
    painter.restore();
}

// The image is as wide as the widest chart and as high as all together: 200 by 300 and 150 by 100
// at scale 2 give 400 by 800.
QString writePng(const QVector<Chart> &charts, const QString &path, double scale)
{
    QSizeF size;
    for (const Chart &c : charts)
        size = QSizeF(std::max(size.width(), c.bounds.width()), size.height() + c.bounds.height());
    // At least one pixel each way, because an empty list would otherwise give a null image that
    // cannot be saved.
    QImage image((size * scale).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is saved. Scaling comes first, so the
        // translations between charts are in chart units.
        QPainter painter(&image);
        painter.scale(scale, scale);
        for (const Chart &c : charts) {
            paint(painter, c);
            painter.translate(0, c.bounds.height());
        }
    }
    // QSaveFile replaces the target only on commit(), so a failed write leaves an existing file as
    // it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        return file.errorString();
    return QString();
}

void paintPages(QPagedPaintDevice &device, const QVector<Chart> &charts)
{
    QPainter painter(&device);
    for (int i = 0; i < charts.size(); ++i) {
        // The painter already starts on the first page, so a new one is needed only from the
        // second chart on.
        if (i > 0)
            device.newPage();
        const Chart &c = charts.at(i);
        const QRectF page = painter.viewport();
        // Scaled to fit the page, never above the size it is drawn at on screen.
        const double screen = device.logicalDpiX() / 96.0;
        // At 1200 dpi `screen` is 12.5. On a page of 9000 by 12000 a chart of 400 by 1600 would
        // allow 22.5 and 7.5, so 7.5 is taken.
        const double scale = std::min({screen, page.width() / c.bounds.width(), page.height() / c.bounds.height()});
        painter.save();
        // Moved before scaling, so the centring offset is in device units; in the same example it
        // is (9000 - 3000) / 2 = 3000.
        painter.translate((page.width() - c.bounds.width() * scale) / 2, 0);
        painter.scale(scale, scale);
        paint(painter, c);
        painter.restore();
    }
}

QString writePdf(const QVector<Chart> &charts, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    {
        // Page size and margins are set before paintPages() starts its painter, which reads the
        // printable area from them. The writer is gone before commit() closes the file it writes
        // to.
        QPdfWriter pdf(&file);
        pdf.setTitle(charts.isEmpty() ? QString() : charts.first().function);
        pdf.setCreator(QStringLiteral("Quendorak"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
        paintPages(pdf, charts);
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

} // namespace quendorak::flowchart
