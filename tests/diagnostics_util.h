// Shared by the diagnostics tests: a program around a body, fixes applied,
// and a build of the converted C with the native tool chain's stand-ins.
#pragma once

#include "require.h"

#include <quendorak/diagnostics.h>
#include <quendorak/quendorak.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The lines of `body` between GDebut and GFin: body line 1 is line 2.
inline QString program(const char *body)
{
    return QStringLiteral("GDebut\n") + QString::fromUtf8(body) + QStringLiteral("\nGFin\n");
}

// The offset of (line, column) in `text`; CR, LF and CRLF end lines.
inline qsizetype offsetOf(QStringView text, qsizetype line, qsizetype column)
{
    qsizetype at = 0;
    for (qsizetype l = 1; l < line && at < text.size(); ++at) {
        if (text[at] == QLatin1Char('\n') || (text[at] == QLatin1Char('\r') && (at + 1 >= text.size() || text[at + 1] != QLatin1Char('\n'))))
            ++l;
    }
    return at + column - 1;
}

inline QString applied(const QString &text, const quendorak::Fix &fix)
{
    QString out = text;
    return out.replace(int(offsetOf(text, fix.line, fix.column)), int(fix.length), fix.replacement);
}

inline QList<quendorak::Diagnostic> withCode(const QList<quendorak::Diagnostic> &all, const QString &code)
{
    QList<quendorak::Diagnostic> found;
    for (const quendorak::Diagnostic &d : all)
        if (d.code == code)
            found.append(d);
    return found;
}

// Converts `pseudo` and builds the C with gcc -std=c99 -Wall -Werror=format
// against the POSIX console runtime; the compiler's messages on failure.
// Without gcc the test is skipped (failed in CI) and no error is returned.
inline QString compileError(const QString &pseudo)
{
    const QString gcc = QStandardPaths::findExecutable(QStringLiteral("gcc"));
    if (!haveTool(!gcc.isEmpty(), "gcc is not installed", __FILE__, __LINE__))
        return QString();
    QTemporaryDir dir;
    QString c = pseudo;
    myQuendorakClass::conversion(c);
    QFile file(dir.filePath(QStringLiteral("p.c")));
    if (!file.open(QIODevice::WriteOnly) || file.write(c.toUtf8()) < 0)
        return QStringLiteral("cannot write the C file");
    file.close();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(gcc, {QStringLiteral("-std=c99"), QStringLiteral("-Wall"), QStringLiteral("-Werror=format"),
                  QStringLiteral("-Werror=implicit-function-declaration"), QStringLiteral("-fsyntax-only"),
                  QStringLiteral("-I") + QStringLiteral(QUENDORAK_RUNTIME_DIR), file.fileName()});
    if (!p.waitForFinished(60000))
        return QStringLiteral("gcc did not finish");
    return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAll()) + QStringLiteral("\n--- C ---\n") + c;
}
