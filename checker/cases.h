// An exercise's cases: NAME.input (optional), NAME.expected and NAME.args
// (optional, one argument per line) side by side in a folder.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace quendorak::checker {

struct Case {
    QString name;
    QString input;     // the input file, empty when there is none
    QString expected;  // the expected output's file
    QStringList arguments;
};

struct CaseList {
    QVector<Case> cases; // by name
    QString folder;
    QString error;       // why none could be read
};

// The cases in `folder`; with `prefix`, only those named `prefix` or
// starting with `prefix-` or `prefix.` (a folder that holds several
// programs' cases).
CaseList findCases(const QString &folder, const QString &prefix = QString());

// The cases of `program` when no folder is named: the folder named after it
// without its extension, else its own folder, where only its own cases count.
CaseList casesBeside(const QString &program);

} // namespace quendorak::checker
