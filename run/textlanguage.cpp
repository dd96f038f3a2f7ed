/*
 * Keeps one translator pointer per thread; TextLanguage objects replace it and put it back in
 * nested order, and translatedHere() hands it to the vocabulary's lookup.
 */
#include "textlanguage.h"

#include "vocabularytext.h"

namespace quendorak::run {

namespace {

thread_local const QTranslator *current = nullptr;

} // namespace

const QTranslator *threadLanguage()
{
    return current;
}

QString translatedHere(const char *context, const char *source, const char *disambiguation, int n)
{
    return vocabulary::translated(current, context, source, disambiguation, n);
}

// The enclosing translator is saved before current is overwritten.
TextLanguage::TextLanguage(const QTranslator *translator)
    : previous(current)
{
    current = translator;
}

TextLanguage::~TextLanguage()
{
    current = previous;
}

} // namespace quendorak::run
