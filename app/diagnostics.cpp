#include "diagnostics.h"

#include "rules.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using quendorak::RuleKind;

// Words compared here are short: bracketed text of at most 40 characters,
// keywords of at most 17 letters plus two.
constexpr std::size_t longestCompared = 48;

inline char lower(char c)
{
    return char(c >= 'A' && c <= 'Z' ? c + 32 : c);
}

// The number of single-character edits (insert, delete, substitute, swap
// two neighbours) between a lower-cased word and a vocabulary word.
int editDistance(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size(), m = b.size();
    int rows[3][longestCompared + 1];
    int *prev2 = rows[0], *prev = rows[1], *cur = rows[2];
    for (std::size_t j = 0; j <= m; ++j)
        prev[j] = int(j);
    for (std::size_t i = 1; i <= n; ++i) {
        cur[0] = int(i);
        for (std::size_t j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == lower(b[j - 1]) ? 0 : 1;
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == lower(b[j - 2]) && a[i - 2] == lower(b[j - 1]))
                cur[j] = std::min(cur[j], prev2[j - 2] + 1);
        }
        int *oldest = prev2;
        prev2 = prev;
        prev = cur;
        cur = oldest;
    }
    return prev[m];
}

// A vocabulary word, and how many edits away a word may be and still be
// taken for a misspelling of it: none for three letters or fewer, one up to
// six, two beyond.
struct VocabularyWord {
    std::string_view text;
    int allowed;
};

VocabularyWord vocabularyWord(std::string_view text)
{
    const auto letters = std::count_if(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
    return {text, letters <= 3 ? 0 : letters <= 6 ? 1 : 2};
}

// The closest vocabulary word to `typed` (lower-cased, spaces removed) within
// its allowance, or an empty view. Equal but for letter case and spaces is
// always a match.
std::string_view closest(std::string_view typed, const std::vector<VocabularyWord> &words)
{
    std::string_view best;
    int bestDistance = 1 << 20;
    for (const VocabularyWord &word : words) {
        const int lengthGap = int(typed.size()) - int(word.text.size());
        if (std::abs(lengthGap) > word.allowed || typed.size() > longestCompared)
            continue;
        const int d = editDistance(typed, word.text);
        if (d <= word.allowed && d < bestDistance) {
            best = word.text;
            bestDistance = d;
        }
    }
    return best;
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isIdentifierChar(QChar c)
{
    return isAsciiLetter(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
}

bool startsWith(QStringView text, qsizetype at, std::string_view word)
{
    if (text.size() - at < qsizetype(word.size()))
        return false;
    for (std::size_t j = 0; j < word.size(); ++j)
        if (text[at + qsizetype(j)] != QLatin1Char(word[j]))
            return false;
    return true;
}

// The rule table's words of one kind; markers without their brackets.
std::vector<VocabularyWord> vocabulary(RuleKind kind)
{
    std::vector<VocabularyWord> words;
    for (const quendorak::Rule &r : quendorak::rules)
        if (r.kind == kind)
            words.push_back(vocabularyWord(kind == RuleKind::Marker ? r.word.substr(1, r.word.size() - 2) : r.word));
    return words;
}

QString latin1(std::string_view s)
{
    return QString::fromLatin1(s.data(), int(s.size()));
}

constexpr qsizetype longestBracketed = 40;

} // namespace

Diagnostics findDiagnostics(QStringView text, qsizetype keep)
{
    const std::vector<VocabularyWord> markers = vocabulary(RuleKind::Marker);
    const std::vector<VocabularyWord> keywords = vocabulary(RuleKind::Keyword);
    std::size_t longestKeyword = 0;
    for (const VocabularyWord &k : keywords)
        longestKeyword = std::max(longestKeyword, k.text.size());
    auto startsWithKeyword = [&](qsizetype at) {
        for (const VocabularyWord &k : keywords)
            if (startsWith(text, at, k.text))
                return true;
        return false;
    };

    Diagnostics found;
    // Columns count characters from the line's start; they are advanced
    // from the previous report so that a long line stays linear.
    qsizetype line = 1, counted = 0, column = 1;
    auto report = [&](qsizetype at, auto message) {
        if (found.total++ >= keep)
            return;
        for (; counted < at; ++counted)
            if (!text[counted].isLowSurrogate())
                ++column;
        found.kept.append({line, column, message()});
    };

    std::string typed;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // CR, LF and CRLF each end a line, as editors count them.
        if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && (i + 1 >= text.size() || text[i + 1] != QLatin1Char('\n')))) {
            ++line;
            counted = i + 1;
            column = 1;
            continue;
        }

        if (c == QLatin1Char('[')) {
            // A bracketed word on one line, made of letters, "%" and spaces.
            qsizetype close = i + 1;
            bool wordLike = true, hasLetter = false;
            while (close < text.size() && close - i <= longestBracketed && text[close] != QLatin1Char(']')
                   && text[close] != QLatin1Char('[') && text[close] != QLatin1Char('\n')) {
                const QChar k = text[close];
                hasLetter = hasLetter || isAsciiLetter(k);
                wordLike = wordLike && (isAsciiLetter(k) || k == QLatin1Char('%') || k == QLatin1Char(' '));
                ++close;
            }
            if (close >= text.size() || text[close] != QLatin1Char(']') || !wordLike || !hasLetter)
                continue;
            const QStringView bracketed = text.mid(i, close - i + 1);
            // A real marker, or one a keyword inside completes ("[%GDouble]").
            bool fine = false;
            for (const VocabularyWord &m : markers)
                fine = fine || (bracketed.size() == qsizetype(m.text.size()) + 2 && startsWith(text, i + 1, m.text));
            for (qsizetype j = i + 1; j < close && !fine; ++j)
                fine = text[j] == QLatin1Char(quendorak::keywordMarker) && startsWithKeyword(j + 1);
            if (fine)
                continue;
            typed.clear();
            for (QChar k : text.mid(i + 1, close - i - 1))
                if (k != QLatin1Char(' '))
                    typed.push_back(lower(char(k.unicode())));
            const std::string_view match = closest(typed, markers);
            if (!match.empty())
                report(i, [&] {
                    return QStringLiteral("unknown marker '%1' left as is; did you mean '[%2]'?")
                        .arg(bracketed.toString(), latin1(match));
                });
            continue;
        }

        if (c == QLatin1Char(quendorak::keywordMarker) && i + 1 < text.size()
            && text[i + 1] >= QLatin1Char('A') && text[i + 1] <= QLatin1Char('Z')
            && (i == 0 || !isIdentifierChar(text[i - 1]))) {
            // The marker and a capitalised word: fine when it starts with a
            // real keyword (the rules rewrite it), else compared with them.
            qsizetype end = i + 1;
            bool lettersOnly = true;
            while (end < text.size() && isIdentifierChar(text[end])) {
                lettersOnly = lettersOnly && isAsciiLetter(text[end]);
                ++end;
            }
            if (!lettersOnly || std::size_t(end - i - 1) > longestKeyword + 2 || startsWithKeyword(i + 1))
                continue;
            typed.clear();
            for (QChar k : text.mid(i + 1, end - i - 1))
                typed.push_back(lower(char(k.unicode())));
            const std::string_view match = closest(typed, keywords);
            if (!match.empty())
                report(i, [&] {
                    return QStringLiteral("unknown keyword '%1' left as is; did you mean '%2'?")
                        .arg(text.mid(i, end - i).toString(), QLatin1Char(quendorak::keywordMarker) + latin1(match));
                });
        }
    }
    return found;
}
