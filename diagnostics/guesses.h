// The words a pupil writes after the keyword marker when guessing: a
// keyword in another letter case, a marker's word, or a French word that is
// no keyword but means one (a small table beside the vocabulary, each row
// with what to write instead). Looked up as whole words, ignoring case.
#pragma once

#include "rules.h"

#include <QtGlobal>

#include <string_view>

namespace quendorak {

struct Guess {
    std::string_view word;  // as a pupil writes it after the marker
    Role meant;             // the rule to write instead, or Role::None
    std::string_view c;     // with Role::None: the C to write instead
    const char *why;        // message: %1 the word written, %2 what to write
};

// Rows with a role suggest that rule's pattern; the others a piece of C.
static constexpr Guess guesses[] = {
    {"Lire", Role::Input, {}, QT_TRANSLATE_NOOP("Diagnostics", "'%1' is no keyword and is left as is; to read what is typed, write '%2'")},
    {"Saisir", Role::Input, {}, QT_TRANSLATE_NOOP("Diagnostics", "'%1' is no keyword and is left as is; to read what is typed, write '%2'")},
    {"Ecrire", Role::Print, {}, QT_TRANSLATE_NOOP("Diagnostics", "'%1' is no keyword and is left as is; to print, write '%2'")},
    {"Imprimer", Role::Print, {}, QT_TRANSLATE_NOOP("Diagnostics", "'%1' is no keyword and is left as is; to print, write '%2'")},
    {"Retour", Role::Return, {}, QT_TRANSLATE_NOOP("Diagnostics", "'%1' is no keyword and is left as is; to give a function's result, write '%2'")},
    {"Faire", Role::Loop, {}, QT_TRANSLATE_NOOP("Diagnostics", "'%1' is no keyword and is left as is; a loop that runs at least once starts with '%2'")},
    {"Repeter", Role::Loop, {}, QT_TRANSLATE_NOOP("Diagnostics", "'%1' is no keyword and is left as is; a loop that runs at least once starts with '%2'")},
    {"Selon", Role::Switch, {}, QT_TRANSLATE_NOOP("Diagnostics", "'%1' is no keyword and is left as is; to choose by a value, write '%2'")},
    {"Reel", Role::RealType, {}, QT_TRANSLATE_NOOP("Diagnostics", "'%1' is no keyword and is left as is; the type of numbers with a decimal point is '%2'")},
    {"Vrai", Role::TrueValue, {}, QT_TRANSLATE_NOOP("Diagnostics", "'%1' is no keyword and is left as is; true is the marker '%2'")},
    {"Faux", Role::FalseValue, {}, QT_TRANSLATE_NOOP("Diagnostics", "'%1' is no keyword and is left as is; false is the marker '%2'")},
    {"Ouvrir", Role::OpenFile, {}, QT_TRANSLATE_NOOP("Diagnostics", "'%1' is no keyword and is left as is; to open a file, write '%2'")},
    {"Fermer", Role::CloseFile, {}, QT_TRANSLATE_NOOP("Diagnostics", "'%1' is no keyword and is left as is; to close a file, write '%2'")},
    {"LireFichier", Role::ReadFile, {}, QT_TRANSLATE_NOOP("Diagnostics", "'%1' is no keyword and is left as is; to read from a file, write '%2'")},
    {"EcrireFichier", Role::WriteFile, {}, QT_TRANSLATE_NOOP("Diagnostics", "'%1' is no keyword and is left as is; to write to a file, write '%2'")},
    {"Pour", Role::None, "for", QT_TRANSLATE_NOOP("Diagnostics", "'%1' is no keyword and is left as is; the vocabulary has no counting loop: write C's '%2 (i = 0; i < n; i++)'")},
    {"FinSi", Role::None, "}", QT_TRANSLATE_NOOP("Diagnostics", "'%1' is no keyword and is left as is; in C a block ends with '%2'")},
    {"FinTantQue", Role::None, "}", QT_TRANSLATE_NOOP("Diagnostics", "'%1' is no keyword and is left as is; in C a block ends with '%2'")},
    {"FinPour", Role::None, "}", QT_TRANSLATE_NOOP("Diagnostics", "'%1' is no keyword and is left as is; in C a block ends with '%2'")},
};

// What a word after the marker is, compared ignoring case.
struct WordEntry {
    enum Kind { Keyword, Marker, Guessed } kind;
    std::size_t index; // into rules or guesses
};

// The entry whose word is `typed` (lower case, letters only), or nullptr.
const WordEntry *wordIgnoringCase(std::string_view typed);

// The rule a guess suggests, or nullptr when it suggests a piece of C.
const Rule *suggestedRule(const Guess &g);

} // namespace quendorak
