// quendorak flowchart and quendorak serve: run quendorak-flowchart and
// quendorak-serve, found beside this program in the build tree or in
// libexec/quendorak once installed, so that converting a file never loads
// their modules.
#pragma once

#include <QStringList>

bool isFlowchartCommand(const QStringList &arguments);
int runFlowchartCommand(const QStringList &arguments);

bool isServeCommand(const QStringList &arguments);
int runServeCommand(const QStringList &arguments);
