// A test that needs something the machine may lack (a tool, a right, a
// facility of the system) skips without it, except in CI (CI=true), where
// it fails and names what is missing. Every such skip goes through here.
#pragma once

#include <QByteArray>
#include <QTest>

inline bool runningInCi()
{
    return qgetenv("CI") == "true";
}

// Returns `available`. When it is false, the current test is failed in CI
// and marked skipped elsewhere; the caller then stops.
inline bool haveTool(bool available, const char *missing, const char *file, int line)
{
    if (available)
        return true;
    if (runningInCi())
        QTest::qFail(QByteArray(QByteArray(missing) + " (required in CI)").constData(), file, line);
    else
        QTest::qSkip(missing, file, line);
    return false;
}

#define QUENDORAK_REQUIRE(available, missing)                      \
    do {                                                           \
        if (!haveTool((available), (missing), __FILE__, __LINE__)) \
            return;                                                \
    } while (false)
