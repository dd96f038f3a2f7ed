// What the scan finds, before it is put into words: a check, where it
// applies, and the rule involved. Messages and fixes are made only for the
// findings that are kept.
#pragma once

#include "rules.h"

#include <QtGlobal>

#include <array>
#include <string_view>

namespace quendorak {

enum class Check {
    UnknownKeyword,      // G + a capitalised word close to a keyword
    UnknownMarker,       // a bracketed word close to a marker
    KeywordSuffix,       // a keyword glued to more identifier characters
    MarkerAfterName,     // a marker right after a name or "]": a subscript lost
    VocabularyInComment, // rewritten inside a comment
    VocabularyInString,  // rewritten inside a string literal
    DoubleSemicolon,     // ";" after a replacement that brings its own
    CallBeforeFrame,     // a library call above the frame's include lines
    PauseWithoutConsole, // getch() with no console header
    FileEmptied,         // opened with "w+", then read before any write
    FrameStructure,      // the frame's opening and closing missing, doubled or reversed
    MarkerAsKeyword,     // a marker's word written as a keyword ("GSi")
    KeywordCase,         // a keyword in another letter case ("Gaffiche", "gAffiche")
    MarkerWithoutBrackets, // "si (", "sinon {": a marker's word with no brackets
    GuessedKeyword,      // a French word taken for a keyword ("GLire", "GPour")
};

static constexpr std::array<std::string_view, 15> checkCodes = {
    "unknown-keyword", "unknown-marker", "keyword-suffix", "marker-after-name",
    "vocabulary-in-comment", "vocabulary-in-string", "double-semicolon",
    "call-before-frame", "pause-without-console", "file-emptied", "frame-structure",
    "marker-as-keyword", "keyword-case", "marker-without-brackets", "guessed-keyword",
};

constexpr std::string_view codeOf(Check c)
{
    return checkCodes[std::size_t(c)];
}

// What a frame-structure finding is about.
enum class FrameFault { Unclosed, Unopened, SecondOpening, SecondClosing, ClosedFirst };

struct Finding {
    qsizetype at = 0, length = 0; // in the text, UTF-16 code units
    Check check = Check::UnknownKeyword;
    const Rule *rule = nullptr;   // the keyword or marker involved, if any
    // Check-specific: a frame-structure finding's FrameFault, a guessed
    // keyword's index in the guesses, 1 for a header missing only under some
    // runtimes' console header.
    qsizetype detail = 0;
    qsizetype handleAt = 0, handleEnd = 0; // an emptied file: its handle's name in the text
};

} // namespace quendorak
