// The command line: what the user asked for, checked before anything runs.
#pragma once

#include "input.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

struct Options {
    QStringList inputs;  // "-" for standard input
    QString output;      // empty: standard output
    QString outputDir;   // empty: no batch folder
    QString encoding;
    bool quiet = false;
    bool strict = false;
    int jobs = 0;        // 0: as many as the machine allows
    qint64 maxInputSize = defaultInputLimit; // bytes
    QStringList disabledWarnings; // codes given as -Wno-CODE
};

// Parses `arguments` (argv as paths::arguments() gives it). Help, version
// and usage errors are printed here and end the program.
Options parseOptions(const QStringList &arguments);

// Takes -Wno-CODE (silence one kind of warning) and -WCODE (bring it back)
// out of the arguments, as gcc spells them; everything after "--" is left,
// and so is the argument of an option that takes one (-o -W.c names a
// file). An unknown code is a usage error.
QStringList takeWarningOptions(const QStringList &arguments, QStringList *disabled);

// Writes `text` to standard output; false (after a message on standard
// error) when it cannot be written whole.
bool writeStdout(const QByteArray &bytes);

// The parser's help, its usage line naming "quendorak" (and the
// subcommand, if any) whatever path the program was started by.
QString helpText(const QCommandLineParser &parser, const QString &subcommand);

// Prints help or version text and ends the program (status 1 if it could
// not be written).
[[noreturn]] void printAndExit(const QString &text);

// "quendorak: REASON" on standard error.
void printError(const QString &line);

// Whether a message could not be written whole to standard error (closed,
// a broken pipe, a full disk): the exit status says so.
bool messagesLost();
[[noreturn]] void usageError(const QString &reason);

enum ExitCode { Success = 0, Failure = 1, UsageError = 2 };
