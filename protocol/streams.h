// What the servers' programs share around the framing: writing to a
// descriptor whole, and their own command-line texts.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>

class QCommandLineParser;

namespace protocol {

// All of `bytes` to `fd`, through interruptions; false when it fails.
bool writeAll(int fd, const QByteArray &bytes);

// `text` to `to`; `status`, or 1 if it could not be written.
int print(const QString &text, std::FILE *to, int status);

// The parser's help with `program` in the usage line instead of the path
// the program was started by (man pages are made from it).
QString helpText(const QCommandLineParser &parser, const QString &program);

} // namespace protocol
