// The server's texts, in the command line's context, "quendorak", and in
// the language of whom the server is answering.
#pragma once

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

// While it lives, ServeText::tr() on this thread answers in `translator`'s
// language: each pupil's or the teacher's own, while the others get theirs.
class LanguageScope
{
public:
    explicit LanguageScope(const QTranslator *translator);
    ~LanguageScope();
    LanguageScope(const LanguageScope &) = delete;
    LanguageScope &operator=(const LanguageScope &) = delete;

private:
    const QTranslator *previous;
};

} // namespace quendorak::serve
