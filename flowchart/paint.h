// Flowcharts drawn with QPainter: on a widget, into PNG and PDF files.
#pragma once

#include "chart.h"

#include <QColor>

class QPagedPaintDevice;
class QPainter;

namespace quendorak::flowchart {

struct Colours {
    QColor ink = QColor(0x22, 0x22, 0x22), paper = Qt::white, highlight = QColor(0xff, 0xe0, 0x82);
};

// Draws `chart` with its top-left at the painter's origin; the node
// `highlighted` (an id, or 0) is filled with the highlight colour.
void paint(QPainter &painter, const Chart &chart, const Colours &colours = {}, int highlighted = 0);

// The charts stacked into one PNG (at `scale`), or one PDF page each;
// an empty string on success, else why not.
QString writePng(const QVector<Chart> &charts, const QString &path, double scale = 2);
QString writePdf(const QVector<Chart> &charts, const QString &path);
// One chart a page of `device` (a PDF, a printer), fitted to the page.
void paintPages(QPagedPaintDevice &device, const QVector<Chart> &charts);

} // namespace quendorak::flowchart
