/*
 * Builds, at compile time, one table of the words a pupil may write after the keyword marker,
 * sorted ignoring case: keywords, markers' inner words and guesses. wordIgnoringCase() searches it
 * by halves and returns an entry whose kind says whether its index is into the rules or the
 * guesses; for a guess, suggestedRule() then gives the rule to propose. Static assertions stop the
 * build when the tables break what the search relies on.
 */
#include "guesses.h"

#include <array>

namespace quendorak {

namespace {

constexpr char lower(char c)
{
    return char(c >= 'A' && c <= 'Z' ? c + 32 : c);
}

// -1, 0 or 1 as `a` (lower case) sorts before, with or after `b` compared in lower case.
constexpr int compareFolded(std::string_view a, std::string_view b)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // Both sides are lowered because the table's own words, such as "Lire", also come in as
        // `a` while it is built.
        const char x = lower(a[i]), y = lower(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // A word that begins another sorts before it: "Lire" comes before "LireFichier".
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

constexpr bool lettersOnly(std::string_view s)
{
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    // An empty word does not count as letters, so a marker with nothing between its brackets gets
    // no entry.
    return !s.empty();
}

// A marker's word inside its brackets.
constexpr std::string_view innerWord(const Rule &r)
{
    return r.word.substr(1, r.word.size() - 2);
}

constexpr std::size_t guessCount = sizeof guesses / sizeof *guesses;

constexpr std::size_t entryCount()
{
    // Must count by the same conditions as the constructor of Entries adds, since it sizes both
    // arrays.
    std::size_t n = guessCount;
    for (const Rule &r : rules)
        n += r.kind == RuleKind::Keyword || lettersOnly(innerWord(r));
    return n;
}

struct Entries {
    std::array<WordEntry, entryCount()> entry {};
    std::array<std::string_view, entryCount()> word {};
    bool distinct = true;

    constexpr Entries()
    {
        std::size_t n = 0;
        for (std::size_t i = 0; i < rules.size(); ++i) {
            const Rule &r = rules[i];
            if (r.kind == RuleKind::Keyword)
                add(n, {WordEntry::Keyword, i}, r.word);
            else if (lettersOnly(innerWord(r)))
                add(n, {WordEntry::Marker, i}, innerWord(r));
        }
        for (std::size_t i = 0; i < guessCount; ++i)
            add(n, {WordEntry::Guessed, i}, guesses[i].word);
    }
    // Kept sorted as they come: an insertion sort, at compile time.
    constexpr void add(std::size_t &n, WordEntry e, std::string_view w)
    {
        std::size_t at = n++;
        // Larger words move up one place to make room: after "Lire" and "Saisir", "Ecrire" shifts
        // both and lands at 0. Equal words are shifted too, which is how the loop comes to see a
        // duplicate and clear `distinct`.
        for (; at > 0 && compareFolded(w, word[at - 1]) <= 0; --at) {
            distinct = distinct && compareFolded(w, word[at - 1]) != 0;
            entry[at] = entry[at - 1];
            word[at] = word[at - 1];
        }
        entry[at] = e;
        word[at] = w;
    }
};

constexpr Entries entries;
static_assert(entries.distinct, "a guessed word, keyword or marker word is written as another, ignoring case");

constexpr bool guessesSuggestSomething()
{
    for (const Guess &g : guesses)
        if ((g.meant == Role::None) == g.c.empty())
            return false;
    return true;
}
static_assert(guessesSuggestSomething(), "a guess suggests either a rule or a piece of C");

// Every role a guess suggests has its rule: fails to build otherwise.
constexpr bool guessRolesHeld()
{
    for (const Guess &g : guesses)
        if (g.meant != Role::None)
            (void)roleIndex(g.meant);
    return true;
}
static_assert(guessRolesHeld());

} // namespace

const WordEntry *wordIgnoringCase(std::string_view typed)
{
    // The match, if there is one, lies in [lo, hi). The pointer returned is into the constant
    // table and stays valid throughout the program.
    std::size_t lo = 0, hi = entries.word.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        const int c = compareFolded(typed, entries.word[mid]);
        if (c == 0)
            return &entries.entry[mid];
        if (c < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    return nullptr;
}

const Rule *suggestedRule(const Guess &g)
{
    return g.meant == Role::None ? nullptr : &rules[roleIndex(g.meant)];
}

} // namespace quendorak
