#include "flowchartcommand.h"

#include "options.h"
#include "text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

bool isFlowchartCommand(const QStringList &arguments)
{
    return arguments.size() > 1 && arguments.at(1) == QLatin1String("flowchart");
}

bool isServeCommand(const QStringList &arguments)
{
    return arguments.size() > 1 && arguments.at(1) == QLatin1String("serve");
}

namespace {

int runSibling(const QString &name, const QStringList &arguments)
{
    const QDir here(QCoreApplication::applicationDirPath());
    QString program;
    for (const QString &candidate : {here.filePath(QStringLiteral("../libexec/quendorak/") + name), here.filePath(name)}) {
        if (QFileInfo(candidate).isExecutable()) {
            program = candidate;
            break;
        }
    }
    if (program.isEmpty()) {
        printError(Text::tr("quendorak: %1 is not installed beside quendorak").arg(name));
        return 1;
    }
    // The same process, so that the exit status and the output are the tool's
    // own; named as the user typed it, so that its usage line reads
    // "quendorak flowchart" (Qt finds the program's own folder without it).
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> words;
    words.push_back(QFile::encodeName(QStringLiteral("quendorak ") + arguments.at(1)));
    for (qsizetype i = 2; i < arguments.size(); ++i)
        words.push_back(QFile::encodeName(arguments.at(i)));
    std::vector<char *> argv;
    for (QByteArray &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    ::execv(path.constData(), argv.data());
    printError(Text::tr("quendorak: cannot start %1: %2").arg(name, QString::fromLocal8Bit(std::strerror(errno))));
    return 1;
}

} // namespace

int runFlowchartCommand(const QStringList &arguments)
{
    return runSibling(QStringLiteral("quendorak-flowchart"), arguments);
}

int runServeCommand(const QStringList &arguments)
{
    return runSibling(QStringLiteral("quendorak-serve"), arguments);
}
