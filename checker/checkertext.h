// The checker's texts, in the command line's translation context.
#pragma once

#include "textlanguage.h"

#include <QCoreApplication>

namespace quendorak::checker {

struct CheckerText {
#if 0 // read by lupdate only: the context of CheckerText::tr()
    Q_DECLARE_TR_FUNCTIONS(quendorak)
#endif
    // In the language of the run library's TextLanguage open on this thread.
    static QString tr(const char *source, const char *disambiguation = nullptr, int n = -1)
    {
        return run::translatedHere("quendorak", source, disambiguation, n);
    }
};

} // namespace quendorak::checker
