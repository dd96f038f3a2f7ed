// The language one call puts its messages into: a translator's, English
// where it has no translation; without one, the application's installed
// translations. Asked per call, so that threads (or a server's clients)
// may each have their own at once. No message uses %n.
#pragma once

#include "vocabularytext.h"

namespace quendorak {

class Language
{
public:
    explicit Language(const QTranslator *translator = nullptr) : m_translator(translator) {}

    QString translate(const char *context, const char *source, const char *disambiguation = nullptr, int n = -1) const
    {
        return vocabulary::translated(m_translator, context, source, disambiguation, n);
    }

private:
    const QTranslator *m_translator;
};

} // namespace quendorak
