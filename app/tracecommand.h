// quendorak trace: the program run one pseudo-code line at a time, printed
// as its trace table.
#pragma once

#include <QStringList>

bool isTraceCommand(const QStringList &arguments);
int runTraceCommand(const QStringList &arguments);
