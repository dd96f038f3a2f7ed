// gdb's machine interface: one output line read into its parts. Values are
// strings, tuples (QVariantMap) and lists (QVariantList; a list of named
// results keeps only the values).
#pragma once

#include <QString>
#include <QVariant>

namespace quendorak::run::mi {

struct Record {
    enum Type { Result, Exec, Notify, Status, Console, Target, Log, Prompt, Unknown } type = Unknown;
    int token = -1;      // the command's token on a result record
    QString klass;       // "done", "error", "stopped", "thread-group-exited", ...
    QVariantMap results; // the named values after the class
    QString text;        // a stream record's text
};

Record parse(const QString &line);

// The text of a C string literal as gdb writes it, for commands.
QString quoted(const QString &text);

} // namespace quendorak::run::mi
