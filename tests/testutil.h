// Small helpers shared by the tests.
#pragma once

#include <quendorak/quendorak.h>

#include <QString>

// Converts a copy, for tests that only look at the result.
inline QString converted(QString text)
{
    return myQuendorakClass::conversion(text);
}

inline const QString &frameOpening()
{
    static const QString s = QStringLiteral(
        "#include <stdio.h>\n#include <stdlib.h>\n#include <windows.h>\n\nint main(int argc, char *argv[])\n{");
    return s;
}

inline const QString &frameClosing()
{
    static const QString s = QStringLiteral("return 0;\n}\n\n");
    return s;
}

inline const QString &consoleHeader()
{
    static const QString s = QStringLiteral("#include <conio.c>\n");
    return s;
}
