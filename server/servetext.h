// The server's texts, in the command line's context, "quendorak", and in
// the language of whom the server is answering.
#pragma once

#include "textlanguage.h"

#include <QCoreApplication>

class QTranslator;

namespace quendorak::serve {

struct ServeText {
#if 0 // read by lupdate only: the context of ServeText::tr()
    Q_DECLARE_TR_FUNCTIONS(quendorak)
#endif
    // In the language of the LanguageScope open on this thread, else the
    // application's (the terminal's, for what the server prints).
    static QString tr(const char *source, const char *disambiguation = nullptr, int n = -1);
};

// While it lives, ServeText::tr() and the run library's and the checker's
// texts on this thread answer in its translator's language: each pupil's or
// the teacher's own, while the others get theirs.
using LanguageScope = run::TextLanguage;

} // namespace quendorak::serve
