// The flowcharts' texts, translated in the context "Flowchart".
#pragma once

#include <QCoreApplication>

namespace quendorak::flowchart {

struct FlowchartText {
    Q_DECLARE_TR_FUNCTIONS(Flowchart)
};

} // namespace quendorak::flowchart
