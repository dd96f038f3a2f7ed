// Quendorak: converts a program written in the French-keyword pseudo-language
// into C source for a Windows console C tool chain.
#pragma once

#include <QString>

#include <quendorak/quendorak_export.h>

class QUENDORAK_EXPORT myQuendorakClass
{
public:
    // Converts `source` in place and returns the converted text, which shares
    // storage with `source`. If memory runs out, std::bad_alloc reaches the
    // caller and `source` is left exactly as it was passed in. Calls on
    // different texts may run at the same time on different threads.
    static QString conversion(QString &source);
};
