// Places a function's steps as a structured chart: the nesting decides the
// places, so structured code draws with no crossing edges. A decision's
// "yes" goes down, its "no" to the right; loops go back up on the left.
#pragma once

#include "steps.h"

namespace quendorak::flowchart {

// Sizes in the SVG's units (pixels at 100%): a monospaced font of
// `fontSize`, each character `charWidth` wide.
struct Metrics {
    double fontSize = 12, charWidth = 7.25, lineHeight = 16;
    double padX = 10, padY = 6, gap = 26, slant = 10, minWidth = 64;
    int wrapAt = 40, maxLines = 6;
};

Chart layOut(const Function &function, const Metrics &metrics = {});

// Where an edge's label starts (its baseline's left end): beside the way
// the edge leaves its decision, clear of the symbol and of the other ways.
QPointF labelPoint(const Edge &edge, const Metrics &metrics = {});

} // namespace quendorak::flowchart
