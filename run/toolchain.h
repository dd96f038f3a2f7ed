// What kind of C compiler a build uses, the options that make its messages
// readable back, and the language it writes them in.
#pragma once

#include "child.h"
#include "compiler.h"

#include <QProcessEnvironment>
#include <QStringList>

namespace quendorak::run {

enum class Family {
    Gcc,     // gcc before 10: text messages
    GccJson, // gcc 10 or later: -fdiagnostics-format=json
    Clang,   // text messages, never translated
    Msvc,    // cl: text messages with error codes
};

// From the compiler's name: clang, cl, or else gcc with JSON, which
// refusedJson() corrects after the first build.
Family guessFamily(const Compiler &compiler);

// Whether a build with -fdiagnostics-format=json failed on that option
// (gcc before 10, clang).
bool refusedJson(const ChildEnd &end);

// The options that shape the messages: JSON for gcc, no source excerpts
// for clang (the pseudo-code's own line is shown instead).
QStringList messageOptions(Family family);

// The compiler's environment: the user's, except that a language asked for
// by LANG or LANGUAGE whose locale is not installed is still given to the
// compiler's translations, through C.UTF-8 and LANGUAGE.
QProcessEnvironment compilerEnvironment(const QProcessEnvironment &user);

// Whether the compiler writes English in `environment`.
bool writesEnglish(const QProcessEnvironment &environment);

// The same environment in the C locale, for messages in English.
QProcessEnvironment englishEnvironment(QProcessEnvironment environment);

} // namespace quendorak::run
