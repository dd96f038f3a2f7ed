/*
 * Builds the list of cases from the files in a folder: every .expected file makes a case, and the
 * input and argument files of the same base name are added when they exist. casesBeside chooses
 * the folder for a program and lets findCases read it. A list that comes back empty has its error
 * set.
 */
#include "cases.h"

#include "checkertext.h"

#include <lineindex.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quendorak::checker {

CaseList findCases(const QString &folder, const QString &prefix)
{
    CaseList list;
    list.folder = folder;
    const QDir dir(folder);
    if (!QFileInfo(folder).isDir()) {
        list.error = CheckerText::tr("%1: no such folder of cases").arg(folder);
        return list;
    }
    const QString ending = QStringLiteral(".expected");
    for (const QString &file : dir.entryList({QStringLiteral("*") + ending}, QDir::Files, QDir::Name)) {
        const QString name = file.chopped(ending.size());
        // With prefix "sum", the names "sum", "sum-1" and "sum.big" are kept, while "summary" is
        // not.
        if (!prefix.isEmpty() && name != prefix && !name.startsWith(prefix + QLatin1Char('-'))
            && !name.startsWith(prefix + QLatin1Char('.')))
            continue;
        Case c;
        c.name = name;
        c.expected = dir.filePath(file);
        const QString input = dir.filePath(name + QStringLiteral(".input"));
        if (QFileInfo(input).isFile())
            c.input = input;
        QFile args(dir.filePath(name + QStringLiteral(".args")));
        if (args.open(QIODevice::ReadOnly)) {
            // Empty lines are dropped, so a case cannot pass an empty argument.
            for (const QString &line : text::lineTexts(QString::fromUtf8(args.readAll()))) {
                if (!line.isEmpty())
                    c.arguments << line;
            }
        }
        list.cases << c;
    }
    if (list.cases.isEmpty())
        list.error = CheckerText::tr("%1: no cases (NAME.expected, with NAME.input)").arg(folder);
    return list;
}

CaseList casesBeside(const QString &program)
{
    const QFileInfo info(program);
    // Only the last extension goes: "tp.v2.qdk" looks for a folder "tp.v2".
    const QString named = info.dir().filePath(info.completeBaseName());
    if (QFileInfo(named).isDir())
        return findCases(named);
    return findCases(info.dir().path(), info.completeBaseName());
}

} // namespace quendorak::checker
