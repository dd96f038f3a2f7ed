// The vocabulary of the pseudo-language: every rewrite rule, the console
// probe words and the fixed texts they produce.
//
// Header-only constant data with internal linkage: the library's engine and
// the command-line host's diagnostics both read this one table, and it adds
// no symbol to either binary.
#pragma once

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

struct Rule {
    int step;
    RuleKind kind;
    std::string_view word;
    std::string_view replacement;
    // The header that declares what the replacement names, if any.
    std::string_view header = {};
    Place place = Place::Code;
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
    {1, RuleKind::Keyword, "Debut", frameOpening},
    {2, RuleKind::Keyword, "Affiche", "printf", "stdio.h"},
    {3, RuleKind::Keyword, "Prend", "scanf", "stdio.h"},
    {4, RuleKind::Keyword, "Systeme", "system", "stdlib.h"},
    {5, RuleKind::Keyword, "Entier", "int"},
    {6, RuleKind::Keyword, "Double", "double"},
    {7, RuleKind::Keyword, "Caractere", "char"},
    {8, RuleKind::Keyword, "Vide", "void"},
    {9, RuleKind::Keyword, "Retourne", "return"},
    {10, RuleKind::Keyword, "Boucler", "do"},
    {11, RuleKind::Keyword, "TantQue", "while"},
    {12, RuleKind::Keyword, "Choix", "switch"},
    {13, RuleKind::Keyword, "QuitteChoix", "break;"},
    {14, RuleKind::Keyword, "RevenirLigne", "printf(\"\\n\");", "stdio.h"},
    {15, RuleKind::Keyword, "SauteLigne", "printf(\"\\n\\n\");", "stdio.h"},
    {16, RuleKind::Keyword, "Pause", "getch();", "conio.c"},
    {17, RuleKind::Keyword, "EffaceEcran", "clrscr();", "conio.c"},
    {18, RuleKind::Keyword, "CouleurTexte", "textcolor", "conio.c"},
    {19, RuleKind::Keyword, "DeplaceCurseur", "gotoxy", "conio.c"},
    {20, RuleKind::Keyword, "Attend", "sleep", "conio.c"},
    {21, RuleKind::Keyword, "NomProgramme", "SetConsoleTitle", "windows.h"},
    {22, RuleKind::Marker, "[%fichier]", "w+", {}, Place::Literal},
    {23, RuleKind::Keyword, "Fichier", "FILE*", "stdio.h"},
    {24, RuleKind::Keyword, "OuvrirFichier", "fopen", "stdio.h"},
    {25, RuleKind::Keyword, "EcrireDansFichier", "fprintf", "stdio.h"},
    {26, RuleKind::Keyword, "LireDansFichier", "fscanf", "stdio.h"},
    {27, RuleKind::Keyword, "FermeFichier", "fclose", "stdio.h"},
    {28, RuleKind::Keyword, "SupprimeFichier", "remove", "stdio.h"},
    {29, RuleKind::Marker, "[%programmePrincipal]", "main(0, 0);"},
    // "%d", not "%u": the marker stands for the signed int an Entier declares.
    {30, RuleKind::Marker, "[%entier]", "%d", {}, Place::Literal},
    // "%lf", not "%d": right for a double in both printf and scanf.
    {31, RuleKind::Marker, "[%double]", "%lf", {}, Place::Literal},
    {32, RuleKind::Marker, "[%caractere]", "%c", {}, Place::Literal},
    {33, RuleKind::Marker, "[%chaineCar]", "%s", {}, Place::Literal},
    // The marker's real name is spelt without the second "c".
    {34, RuleKind::Marker, "[finInorrect]", "0"},
    {35, RuleKind::Marker, "[finCorrect]", "1"},
    {36, RuleKind::Marker, "[ou]", "||"},
    {37, RuleKind::Marker, "[et]", "&&"},
    {38, RuleKind::Marker, "[si]", "if"},
    {39, RuleKind::Marker, "[sinon]", "else"},
    {40, RuleKind::Marker, "[couleur]", "color", {}, Place::Literal},
    // Console palette indices; 12 (light red) has no marker.
    {41, RuleKind::Marker, "[noir]", "0"},
    {42, RuleKind::Marker, "[bleu]", "1"},
    {43, RuleKind::Marker, "[vert]", "2"},
    {44, RuleKind::Marker, "[bleuG]", "3"},
    {45, RuleKind::Marker, "[rouge]", "4"},
    {46, RuleKind::Marker, "[violet]", "5"},
    {47, RuleKind::Marker, "[marron]", "6"},
    {48, RuleKind::Marker, "[grisC]", "7"},
    {49, RuleKind::Marker, "[gris]", "8"},
    {50, RuleKind::Marker, "[bleuC]", "9"},
    {51, RuleKind::Marker, "[vertC]", "10"},
    {52, RuleKind::Marker, "[cyan]", "11"},
    {53, RuleKind::Marker, "[rose]", "13"},
    {54, RuleKind::Marker, "[jaune]", "14"},
    {55, RuleKind::Marker, "[blanc]", "15"},
    {56, RuleKind::Marker, "[supprime]", "DEL", {}, Place::Literal},
    {57, RuleKind::Keyword, "Fin", frameClosing},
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

static_assert(checks::stepsAscendWithoutGaps(), "rules must run in steps 1..57");
static_assert(checks::noLineFeedInPatterns(), "a pattern must not hold a line feed");
static_assert(frameOpening.size() == 95 && frameClosing.size() == 13 && consoleHeader.size() == 19);

} // namespace quendorak
