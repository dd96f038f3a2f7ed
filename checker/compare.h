// Comparing a program's output with the expected one, as a teacher would:
// CRLF and LF alike, spaces at the ends of lines and empty lines at the end
// ignored; on request letter case, all spacing, and numbers within a
// tolerance.
#pragma once

#include <QString>

namespace quendorak::checker {

struct Comparison {
    bool ignoreCase = false;
    bool ignoreSpace = false;
    double tolerance = -1; // negative: numbers compared as text
};

struct Difference {
    bool same = true;
    int line = 0;          // 1-based, the first that differs
    QString expected, got; // those lines, or empty past the end
};

Difference compareOutputs(const QString &expected, const QString &got, const Comparison &how);

// A line as a message shows it: quoted, tabs, carriage returns and other
// invisible characters written out.
QString visible(const QString &line);

} // namespace quendorak::checker
