// The vocabulary of the pseudo-language: every rewrite rule, the console
// probe words and the fixed texts they produce.
//
// Header-only constant data with internal linkage: the library's engine,
// the diagnostics, the run library, the language server and the editors all
// read this one table, and it adds no symbol to any binary.
#pragma once

#include <QtGlobal>

#include <array>
#include <cstddef>
#include <string_view>

namespace quendorak {

// A keyword rule matches the keyword marker followed directly by its word;
// a marker rule matches its bracketed text as it stands.
enum class RuleKind { Keyword, Marker };

// Where a replacement belongs: in code, or inside a string literal (format
// conversions, the fopen mode, the words of a shell command).
enum class Place { Code, Literal };

// What a rule means to the diagnostics, the editors and the benchmarks, which
// find rules by role and never by their words. At most one rule per role.
enum class Role {
    None,
    FrameOpening, FrameClosing, // the program frame
    Print, Input, Return, Loop, Switch, RealType,
    Pause,                      // waits for a key: needs the console header
    OpenFile, ReadFile, WriteFile, CloseFile,
    EmptyingMode,               // the fopen mode that empties the file
    TrueValue, FalseValue, If, Else,
};

struct Rule {
    int step;
    RuleKind kind;
    std::string_view word;
    std::string_view replacement;
    // One line on its use, for editors' hover texts and help (English; the
    // French is in the translations, context "Vocabulary").
    std::string_view use;
    // The header that declares what the replacement names, if any.
    std::string_view header = {};
    Place place = Place::Code;
    Role role = Role::None;
};

static constexpr char keywordMarker = 'G';

static constexpr std::string_view frameOpening =
    "#include <stdio.h>\n"
    "#include <stdlib.h>\n"
    "#include <windows.h>\n"
    "\n"
    "int main(int argc, char *argv[])\n"
    "{";

static constexpr std::string_view frameClosing = "return 0;\n}\n\n";

static constexpr std::string_view consoleHeader = "#include <conio.c>\n";

// Searched ignoring letter case, in this order, on the text as passed in.
// Three carry the keyword marker in their own text; the third does not.
static constexpr std::array<std::string_view, 4> probeWords = {
    "GCouleurTexte", "GEffaceEcran", "DeplaceCurseur", "GAttend",
};

// The rule sequence, in the order it runs.
static constexpr std::array<Rule, 57> rules = {{
    {1, RuleKind::Keyword, "Debut", frameOpening,
     QT_TRANSLATE_NOOP("Vocabulary", "Opens the main program: the include lines, then 'int main(int argc, char *argv[])' and '{'."), {}, Place::Code, Role::FrameOpening},
    {2, RuleKind::Keyword, "Affiche", "printf",
     QT_TRANSLATE_NOOP("Vocabulary", "Prints text; the format markers say where values go: GAffiche(\"[%entier]\", n);"), "stdio.h", Place::Code, Role::Print},
    {3, RuleKind::Keyword, "Prend", "scanf",
     QT_TRANSLATE_NOOP("Vocabulary", "Reads what is typed into variables; give their addresses: GPrend(\"[%entier]\", &n);"), "stdio.h", Place::Code, Role::Input},
    {4, RuleKind::Keyword, "Systeme", "system",
     QT_TRANSLATE_NOOP("Vocabulary", "Runs a command of the Windows console: GSysteme(\"[couleur] 0A\");"), "stdlib.h"},
    {5, RuleKind::Keyword, "Entier", "int",
     QT_TRANSLATE_NOOP("Vocabulary", "The type of whole numbers: GEntier n = 0;")},
    {6, RuleKind::Keyword, "Double", "double",
     QT_TRANSLATE_NOOP("Vocabulary", "The type of numbers with a decimal point: GDouble moyenne;"), {}, Place::Code, Role::RealType},
    {7, RuleKind::Keyword, "Caractere", "char",
     QT_TRANSLATE_NOOP("Vocabulary", "The type of one character; an array of them holds text: GCaractere nom[20];")},
    {8, RuleKind::Keyword, "Vide", "void",
     QT_TRANSLATE_NOOP("Vocabulary", "No value: a function that returns nothing or takes nothing: GVide f(GVide)")},
    {9, RuleKind::Keyword, "Retourne", "return",
     QT_TRANSLATE_NOOP("Vocabulary", "Gives a function's result and leaves it: GRetourne n * 2;"), {}, Place::Code, Role::Return},
    {10, RuleKind::Keyword, "Boucler", "do",
     QT_TRANSLATE_NOOP("Vocabulary", "Starts a loop that runs at least once, closed by GTantQue: GBoucler { ... } GTantQue (n < 10);"), {}, Place::Code, Role::Loop},
    {11, RuleKind::Keyword, "TantQue", "while",
     QT_TRANSLATE_NOOP("Vocabulary", "Repeats while its condition holds: GTantQue (n > 0) { ... }")},
    {12, RuleKind::Keyword, "Choix", "switch",
     QT_TRANSLATE_NOOP("Vocabulary", "Chooses by a value, with case and default: GChoix (n) { case 1: ... }"), {}, Place::Code, Role::Switch},
    {13, RuleKind::Keyword, "QuitteChoix", "break;",
     QT_TRANSLATE_NOOP("Vocabulary", "Leaves a GChoix; brings its own ';'.")},
    {14, RuleKind::Keyword, "RevenirLigne", "printf(\"\\n\");",
     QT_TRANSLATE_NOOP("Vocabulary", "Goes to a new line; brings its own ';'."), "stdio.h"},
    {15, RuleKind::Keyword, "SauteLigne", "printf(\"\\n\\n\");",
     QT_TRANSLATE_NOOP("Vocabulary", "Leaves a blank line; brings its own ';'."), "stdio.h"},
    {16, RuleKind::Keyword, "Pause", "getch();",
     QT_TRANSLATE_NOOP("Vocabulary", "Waits for one key; brings its own ';' and needs the console header."), "conio.c", Place::Code, Role::Pause},
    {17, RuleKind::Keyword, "EffaceEcran", "clrscr();",
     QT_TRANSLATE_NOOP("Vocabulary", "Clears the console; brings its own ';'."), "conio.c"},
    {18, RuleKind::Keyword, "CouleurTexte", "textcolor",
     QT_TRANSLATE_NOOP("Vocabulary", "Sets the text colour, a colour marker or 0-15: GCouleurTexte([rouge]);"), "conio.c"},
    {19, RuleKind::Keyword, "DeplaceCurseur", "gotoxy",
     QT_TRANSLATE_NOOP("Vocabulary", "Moves the cursor to a column and a line, (1, 1) at the top left: GDeplaceCurseur(10, 5);"), "conio.c"},
    {20, RuleKind::Keyword, "Attend", "sleep",
     QT_TRANSLATE_NOOP("Vocabulary", "Waits that many milliseconds: GAttend(500);"), "conio.c"},
    {21, RuleKind::Keyword, "NomProgramme", "SetConsoleTitle",
     QT_TRANSLATE_NOOP("Vocabulary", "Sets the console window's title: GNomProgramme(\"Jeu\");"), "windows.h"},
    {22, RuleKind::Marker, "[%fichier]", "w+",
     QT_TRANSLATE_NOOP("Vocabulary", "The file mode \"w+\": read and write, emptying the file first; to read a file, write \"r\" or \"r+\"."), {}, Place::Literal, Role::EmptyingMode},
    {23, RuleKind::Keyword, "Fichier", "FILE*",
     QT_TRANSLATE_NOOP("Vocabulary", "The type of an open file: GFichier f;"), "stdio.h"},
    {24, RuleKind::Keyword, "OuvrirFichier", "fopen",
     QT_TRANSLATE_NOOP("Vocabulary", "Opens a file in a mode: f = GOuvrirFichier(\"notes.txt\", \"r\");"), "stdio.h", Place::Code, Role::OpenFile},
    {25, RuleKind::Keyword, "EcrireDansFichier", "fprintf",
     QT_TRANSLATE_NOOP("Vocabulary", "Writes to an open file, as GAffiche does: GEcrireDansFichier(f, \"[%entier]\", n);"), "stdio.h", Place::Code, Role::WriteFile},
    {26, RuleKind::Keyword, "LireDansFichier", "fscanf",
     QT_TRANSLATE_NOOP("Vocabulary", "Reads from an open file, as GPrend does: GLireDansFichier(f, \"[%entier]\", &n);"), "stdio.h", Place::Code, Role::ReadFile},
    {27, RuleKind::Keyword, "FermeFichier", "fclose",
     QT_TRANSLATE_NOOP("Vocabulary", "Closes an open file: GFermeFichier(f);"), "stdio.h", Place::Code, Role::CloseFile},
    {28, RuleKind::Keyword, "SupprimeFichier", "remove",
     QT_TRANSLATE_NOOP("Vocabulary", "Deletes a file: GSupprimeFichier(\"notes.txt\");"), "stdio.h"},
    {29, RuleKind::Marker, "[%programmePrincipal]", "main(0, 0);",
     QT_TRANSLATE_NOOP("Vocabulary", "Calls the main program again, as one statement.")},
    // "%d", not "%u": the marker stands for the signed int an Entier declares.
    {30, RuleKind::Marker, "[%entier]", "%d",
     QT_TRANSLATE_NOOP("Vocabulary", "In a format, a whole number (GEntier)."), {}, Place::Literal},
    // "%lf", not "%d": right for a double in both printf and scanf.
    {31, RuleKind::Marker, "[%double]", "%lf",
     QT_TRANSLATE_NOOP("Vocabulary", "In a format, a number with a decimal point (GDouble)."), {}, Place::Literal},
    {32, RuleKind::Marker, "[%caractere]", "%c",
     QT_TRANSLATE_NOOP("Vocabulary", "In a format, one character (GCaractere)."), {}, Place::Literal},
    {33, RuleKind::Marker, "[%chaineCar]", "%s",
     QT_TRANSLATE_NOOP("Vocabulary", "In a format, a text (an array of GCaractere)."), {}, Place::Literal},
    // The marker's real name is spelt without the second "c".
    {34, RuleKind::Marker, "[finInorrect]", "0",
     QT_TRANSLATE_NOOP("Vocabulary", "False, 0 (spelt without the 'c')."), {}, Place::Code, Role::FalseValue},
    {35, RuleKind::Marker, "[finCorrect]", "1",
     QT_TRANSLATE_NOOP("Vocabulary", "True, 1."), {}, Place::Code, Role::TrueValue},
    {36, RuleKind::Marker, "[ou]", "||",
     QT_TRANSLATE_NOOP("Vocabulary", "Logical or: [si] (a < 0 [ou] a > 9)")},
    {37, RuleKind::Marker, "[et]", "&&",
     QT_TRANSLATE_NOOP("Vocabulary", "Logical and: [si] (a >= 0 [et] a <= 9)")},
    {38, RuleKind::Marker, "[si]", "if",
     QT_TRANSLATE_NOOP("Vocabulary", "If its condition holds: [si] (n > 0) GAffiche(\"positif\");"), {}, Place::Code, Role::If},
    {39, RuleKind::Marker, "[sinon]", "else",
     QT_TRANSLATE_NOOP("Vocabulary", "Otherwise, after a [si]: [sinon] GAffiche(\"non\");"), {}, Place::Code, Role::Else},
    {40, RuleKind::Marker, "[couleur]", "color",
     QT_TRANSLATE_NOOP("Vocabulary", "The Windows command that colours the whole console, in GSysteme: GSysteme(\"[couleur] 1E\");"), {}, Place::Literal},
    // Console palette indices; 12 (light red) has no marker.
    {41, RuleKind::Marker, "[noir]", "0",
     QT_TRANSLATE_NOOP("Vocabulary", "Colour 0, black.")},
    {42, RuleKind::Marker, "[bleu]", "1",
     QT_TRANSLATE_NOOP("Vocabulary", "Colour 1, blue.")},
    {43, RuleKind::Marker, "[vert]", "2",
     QT_TRANSLATE_NOOP("Vocabulary", "Colour 2, green.")},
    {44, RuleKind::Marker, "[bleuG]", "3",
     QT_TRANSLATE_NOOP("Vocabulary", "Colour 3, cyan.")},
    {45, RuleKind::Marker, "[rouge]", "4",
     QT_TRANSLATE_NOOP("Vocabulary", "Colour 4, red.")},
    {46, RuleKind::Marker, "[violet]", "5",
     QT_TRANSLATE_NOOP("Vocabulary", "Colour 5, purple.")},
    {47, RuleKind::Marker, "[marron]", "6",
     QT_TRANSLATE_NOOP("Vocabulary", "Colour 6, brown.")},
    {48, RuleKind::Marker, "[grisC]", "7",
     QT_TRANSLATE_NOOP("Vocabulary", "Colour 7, light grey.")},
    {49, RuleKind::Marker, "[gris]", "8",
     QT_TRANSLATE_NOOP("Vocabulary", "Colour 8, grey.")},
    {50, RuleKind::Marker, "[bleuC]", "9",
     QT_TRANSLATE_NOOP("Vocabulary", "Colour 9, light blue.")},
    {51, RuleKind::Marker, "[vertC]", "10",
     QT_TRANSLATE_NOOP("Vocabulary", "Colour 10, light green.")},
    {52, RuleKind::Marker, "[cyan]", "11",
     QT_TRANSLATE_NOOP("Vocabulary", "Colour 11, light cyan.")},
    {53, RuleKind::Marker, "[rose]", "13",
     QT_TRANSLATE_NOOP("Vocabulary", "Colour 13, pink.")},
    {54, RuleKind::Marker, "[jaune]", "14",
     QT_TRANSLATE_NOOP("Vocabulary", "Colour 14, yellow.")},
    {55, RuleKind::Marker, "[blanc]", "15",
     QT_TRANSLATE_NOOP("Vocabulary", "Colour 15, white.")},
    {56, RuleKind::Marker, "[supprime]", "DEL",
     QT_TRANSLATE_NOOP("Vocabulary", "The Windows command that deletes a file, in GSysteme: GSysteme(\"[supprime] vieux.txt\");"), {}, Place::Literal},
    {57, RuleKind::Keyword, "Fin", frameClosing,
     QT_TRANSLATE_NOOP("Vocabulary", "Closes the main program: 'return 0;' and '}'."), {}, Place::Code, Role::FrameClosing},
}};

// Length of a rule's pattern: the marker plus the word for keyword rules.
constexpr std::size_t patternLength(const Rule &rule)
{
    return rule.word.size() + (rule.kind == RuleKind::Keyword ? 1 : 0);
}

namespace checks {
constexpr bool stepsAscendWithoutGaps()
{
    for (std::size_t i = 0; i < rules.size(); ++i)
        if (rules[i].step != int(i) + 1)
            return false;
    return true;
}
// The block-wise engine relies on this: a match never spans a line feed.
constexpr bool noLineFeedInPatterns()
{
    for (const Rule &r : rules)
        for (char c : r.word)
            if (c == '\n')
                return false;
    return true;
}
} // namespace checks

// The rule with a role. Used where a constant is needed (ruleWith<Role::X>),
// a role that no rule has fails to build.
constexpr std::size_t roleIndex(Role role)
{
    std::size_t found = rules.size();
    for (std::size_t i = 0; i < rules.size(); ++i)
        if (rules[i].role == role) {
            if (found != rules.size())
                throw "two rules have the same role";
            found = i;
        }
    if (found == rules.size())
        throw "no rule has this role";
    return found;
}

template<Role R>
constexpr const Rule &ruleWith()
{
    constexpr std::size_t index = roleIndex(R);
    return rules[index];
}

// The rule a console probe word names: the keyword whose pattern (or word,
// for the probe written without the marker) it is, ignoring case.
constexpr bool sameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] + 32) : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] + 32) : b[i];
        if (x != y)
            return false;
    }
    return true;
}

constexpr std::size_t probeRuleIndex(std::size_t probe)
{
    const std::string_view w = probeWords[probe];
    const std::string_view bare = !w.empty() && w[0] == keywordMarker ? w.substr(1) : w;
    for (std::size_t i = 0; i < rules.size(); ++i)
        if (rules[i].kind == RuleKind::Keyword && sameLetters(rules[i].word, bare))
            return i;
    throw "a console probe word names no keyword";
}

namespace checks {
constexpr bool everyProbeNamesAKeyword()
{
    for (std::size_t p = 0; p < probeWords.size(); ++p)
        (void)probeRuleIndex(p);
    return true;
}
} // namespace checks

static_assert(checks::stepsAscendWithoutGaps(), "rules must run in steps 1..57");
static_assert(checks::everyProbeNamesAKeyword());
static_assert(checks::noLineFeedInPatterns(), "a pattern must not hold a line feed");
static_assert(frameOpening.size() == 95 && frameClosing.size() == 13 && consoleHeader.size() == 19);

} // namespace quendorak
