// The programs speak the user's language; the tests that read their words
// read the English ones. What is set here, the programs they start inherit.
#pragma once

#include <QByteArray>

inline void useEnglish()
{
    qunsetenv("LANGUAGE");
    qunsetenv("LC_MESSAGES");
    qputenv("LC_ALL", QByteArray("C.UTF-8"));
    qputenv("LANG", QByteArray("C.UTF-8"));
}
