/*
 * Charts the text on a worker thread and draws the result on a canvas that scrolls and zooms.
 * setText stores the text and restarts a timer; its timeout calls start, which hands the text to
 * QtConcurrent, and the watcher then passes the charts to the canvas and calls follow. A null
 * m_pending means that no text is waiting. The canvas stacks the charts from top to bottom in
 * unscaled units, and drawing, hit testing and scrolling must agree on that stacking and on the
 * zoom.
 */
#include "flowchartview.h"

#include "paint.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace fc = quendorak::flowchart;

FlowchartCanvas::FlowchartCanvas(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("flowchartCanvas"));
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void FlowchartCanvas::setCharts(const QVector<fc::Chart> &charts)
{
    m_charts = charts;
    // The scroll area does not resize the canvas, so it has to take its new size itself.
    resize(sizeHint());
    update();
}

void FlowchartCanvas::setLine(int line)
{
    if (line == m_line)
        return;
    m_line = line;
    update();
}

void FlowchartCanvas::setZoom(double zoom)
{
    // Zooming in from 3.81 by 1.25 would give 4.77 and stops at 4.
    m_zoom = std::clamp(zoom, 0.25, 4.0);
    resize(sizeHint());
    update();
}

QSize FlowchartCanvas::sizeHint() const
{
    QSizeF size;
    for (const fc::Chart &c : m_charts)
        size = QSizeF(std::max(size.width(), c.bounds.width()), size.height() + c.bounds.height());
    // The width is that of the widest chart: 200 and 150 at zoom 2 give 400 pixels. With no charts
    // the canvas still gets 100 by 100.
    return (size * m_zoom).toSize().expandedTo(QSize(100, 100));
}

// The pointer leads into m_charts and is valid only until setCharts replaces them.
const fc::Node *FlowchartCanvas::nodeAt(QPointF point) const
{
    QPointF at = point / m_zoom;
    for (const fc::Chart &c : m_charts) {
        for (const fc::Node &n : c.nodes)
            if (n.box.contains(at))
                return &n;
        // Makes the point relative to the next chart. At zoom 2, a click at y 700 is 350 in chart
        // units; below a first chart 300 high, that is 50 in the second.
        at.ry() -= c.bounds.height();
    }
    return nullptr;
}

void FlowchartCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.scale(m_zoom, m_zoom);
    fc::Colours colours;
    colours.ink = palette().color(QPalette::Text);
    colours.paper = palette().color(QPalette::Base);
    // A factor above 100 lightens and one below 100 darkens, so the highlight moves toward the
    // background on light and dark palettes alike.
    colours.highlight = palette().color(QPalette::Highlight).lighter(palette().color(QPalette::Base).lightness() > 128 ? 160 : 60);
    for (const fc::Chart &c : m_charts) {
        const fc::Node *current = c.nodeAtLine(m_line);
        fc::paint(painter, c, colours, current ? current->id : 0);
        // The painter is already scaled, so the shift is given in chart units and adds up from
        // chart to chart.
        painter.translate(0, c.bounds.height());
    }
}

void FlowchartCanvas::mousePressEvent(QMouseEvent *event)
{
    // Nodes whose firstLine is 0 or less have no line to go to, and a click on them is dropped.
    if (const fc::Node *n = nodeAt(event->pos()); n && n->firstLine > 0)
        Q_EMIT lineClicked(n->firstLine);
}

void FlowchartCanvas::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        Q_EMIT zoomAsked(event->angleDelta().y() > 0 ? 1 : -1);
        // Accepting the event keeps the scroll area from scrolling during a zoom; without Ctrl the
        // base class lets it through.
        event->accept();
        return;
    }
    QWidget::wheelEvent(event);
}

FlowchartView::FlowchartView(QWidget *parent) : QWidget(parent), m_canvas(new FlowchartCanvas), m_scroll(new QScrollArea)
{
    setObjectName(QStringLiteral("flowchart"));
    auto *bar = new QToolBar;
    bar->addAction(tr("Zoom In"), this, [this] { m_canvas->setZoom(m_canvas->zoom() * 1.25); });
    bar->addAction(tr("Zoom Out"), this, [this] { m_canvas->setZoom(m_canvas->zoom() / 1.25); });
    bar->addAction(tr("Export..."), this, &FlowchartView::exportWithDialog);
    bar->addAction(tr("Print..."), this, [this] {
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() == QDialog::Accepted)
            fc::paintPages(printer, m_canvas->charts());
    });
    m_scroll->setWidget(m_canvas);
    m_scroll->setWidgetResizable(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll);
    connect(m_canvas, &FlowchartCanvas::lineClicked, this, &FlowchartView::lineClicked);
    // 0.8 is 1 / 1.25, so a step in and a step out cancel out, except where the zoom is clamped.
    connect(m_canvas, &FlowchartCanvas::zoomAsked, this,
            [this](int steps) { m_canvas->setZoom(m_canvas->zoom() * (steps > 0 ? 1.25 : 0.8)); });
    // Read again once typing pauses, one reading at a time.
    m_timer.setSingleShot(true);
    m_timer.setInterval(400);
    connect(&m_timer, &QTimer::timeout, this, &FlowchartView::start);
    connect(&m_watcher, &QFutureWatcher<QVector<fc::Chart>>::finished, this, [this] {
        m_canvas->setCharts(m_watcher.result());
        follow();
        // Text that came during a reading may have had its timeout turned away by start(), so it
        // is picked up here. If the timer is still running, its later timeout finds nothing
        // pending.
        if (!m_pending.isNull())
            start();
    });
}

void FlowchartView::setText(const QString &text, const QString &name)
{
    m_pending = text;
    m_name = name;
    m_timer.start();
}

void FlowchartView::setLine(int line)
{
    m_line = line;
    m_canvas->setLine(line);
    follow();
}

// Also needed after new charts arrive, since the box of the same line may have moved.
void FlowchartView::follow()
{
    double top = 0;
    for (const fc::Chart &c : m_canvas->charts()) {
        if (const fc::Node *n = c.nodeAtLine(m_line)) {
            const QPointF centre = (n->box.center() + QPointF(0, top)) * m_canvas->zoom();
            // The margin is half the box plus 20 pixels: a box 100 wide at zoom 2 gets 120, enough
            // to show its full width if the view has room.
            m_scroll->ensureVisible(int(centre.x()), int(centre.y()), int(n->box.width() * m_canvas->zoom() / 2) + 20, 80);
            return;
        }
        top += c.bounds.height();
    }
}

void FlowchartView::start()
{
    if (m_watcher.isRunning() || m_pending.isNull())
        return;
    // The worker gets its own copies, so setText may change the members while it reads.
    const QString text = m_pending, name = m_name;
    m_pending = QString();
    m_watcher.setFuture(QtConcurrent::run([text, name] { return fc::charts(text, name); }));
}

QString FlowchartView::exportTo(const QString &path) const
{
    // The suffix decides the format whatever its case, so "A.PNG" is a PNG; a suffix other than
    // png or pdf, or none, gives SVG.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return fc::writePng(m_canvas->charts(), path);
    if (suffix == QLatin1String("pdf"))
        return fc::writePdf(m_canvas->charts(), path);
    QSaveFile file(path);
    const QByteArray svg = fc::svg(m_canvas->charts());
    // QSaveFile replaces the target at commit, so a failed open or a short write leaves an
    // existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(svg) != svg.size() || !file.commit())
        return file.errorString();
    return QString();
}

void FlowchartView::exportWithDialog()
{
    // completeBaseName drops just the last suffix: "tri.v2.txt" suggests "tri.v2.svg".
    const QString path = QFileDialog::getSaveFileName(this, tr("Export the Flowchart"), QFileInfo(m_name).completeBaseName() + QStringLiteral(".svg"),
                                                      tr("SVG (*.svg);;PNG (*.png);;PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    const QString error = exportTo(path);
    if (!error.isEmpty())
        QMessageBox::warning(this, tr("Quendorak Studio"), tr("Cannot write %1: %2").arg(path, error));
}
