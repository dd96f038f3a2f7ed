// Reading one input whole: a file named on the command line, or standard
// input. Failures carry the system's reason.
#pragma once

#include <QByteArray>
#include <QString>

struct Input {
    QByteArray bytes;
    QString error; // empty when read whole
};

Input readFile(const QString &name);
Input readStdin();

// Standard descriptors that are closed at start-up are opened on /dev/null,
// so that no file this program opens takes their number; a closed standard
// input is remembered and reported when it is read.
void guardStandardDescriptors();
