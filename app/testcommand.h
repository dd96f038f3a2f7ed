// quendorak test: a program checked against its cases, or a whole class
// graded into a report.
#pragma once

#include <QStringList>

bool isTestCommand(const QStringList &arguments);
int runTestCommand(const QStringList &arguments);
