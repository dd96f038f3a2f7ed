// The structure of one function as the flowchart sees it: statements in
// order, with the blocks of conditions and loops inside.
#pragma once

#include "chart.h"

#include <QStringList>

#include <vector>

namespace quendorak::flowchart {

struct Step {
    enum Type { Simple, If, While, DoWhile, For, Switch, Return, Break, Continue };
    Type type = Simple;
    Kind kind = Kind::Process; // for Simple and Return
    QStringList text;          // the box's lines; a condition's text for a decision
    int firstLine = 0, lastLine = 0;
    int conditionLine = 0;     // the decision's own line
    std::vector<std::vector<Step>> blocks; // If: then, else; loops: body; Switch: one per case
    QStringList blockLabels;   // Switch: each case's values
    QStringList init, increment; // For: the header's first and last parts
    std::vector<bool> fallsThrough; // Switch: per case, whether it runs on into the next
};

struct Function {
    QString name;
    bool isMain = false;
    QStringList header; // the first line of its definition, in the pupil's words
    int firstLine = 0, lastLine = 0;
    std::vector<Step> body;
};

} // namespace quendorak::flowchart
