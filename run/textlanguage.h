// The language of the texts made on one thread. A server that answers
// pupils in different languages at once opens one around each answer, on
// the thread that makes the texts; everywhere else the application's
// installed translations hold.
#pragma once

class QString;
class QTranslator;

namespace quendorak::run {

// The translator open on this thread; nullptr: the installed translations.
const QTranslator *threadLanguage();

// A text of `context` in this thread's language (the source where the
// translator has none).
QString translatedHere(const char *context, const char *source, const char *disambiguation = nullptr, int n = -1);

// While it lives, texts made on this thread are in `translator`'s language.
class TextLanguage
{
public:
    explicit TextLanguage(const QTranslator *translator);
    ~TextLanguage();
    TextLanguage(const TextLanguage &) = delete;
    TextLanguage &operator=(const TextLanguage &) = delete;

private:
    const QTranslator *previous;
};

} // namespace quendorak::run
