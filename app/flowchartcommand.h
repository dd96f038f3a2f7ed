// quendorak flowchart: runs quendorak-flowchart, found beside this program
// in the build tree or in libexec/quendorak once installed.
#pragma once

#include <QStringList>

bool isFlowchartCommand(const QStringList &arguments);
int runFlowchartCommand(const QStringList &arguments);
