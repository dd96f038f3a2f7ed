// The run library's texts share the command line's context, "quendorak".
#pragma once

#include "textlanguage.h"

#include <QCoreApplication>

namespace quendorak::run {

struct RunText {
#if 0 // read by lupdate only: the context of RunText::tr()
    Q_DECLARE_TR_FUNCTIONS(quendorak)
#endif
    // In the language of the TextLanguage open on this thread.
    static QString tr(const char *source, const char *disambiguation = nullptr, int n = -1)
    {
        return translatedHere("quendorak", source, disambiguation, n);
    }
};

} // namespace quendorak::run
