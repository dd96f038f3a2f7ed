// Running the quendorak binary as a user would, for the tests that look at
// what it prints and how it ends.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct Run {
    int code = -1; // -1 when it crashed or was killed
    QByteArray out, err;
};

// The program with `args` in `cwd` (the test's own when empty), `input` on
// its standard input then closed; killed past two minutes.
inline Run runQuendorak(const QStringList &args, const QByteArray &input = {}, const QString &cwd = {},
                        const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    if (!cwd.isEmpty())
        p.setWorkingDirectory(cwd);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUENDORAK_BIN), args);
    p.waitForStarted();
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(), p.readAllStandardError()};
}
