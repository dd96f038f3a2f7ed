#include "diagnostics.h"

#include "rules.h"

#include <algorithm>
#include <vector>

namespace {

using quendorak::RuleKind;

// The number of single-character edits (insert, delete, substitute, swap
// two neighbours) between two lower-cased ASCII words.
int editDistance(const std::vector<char> &a, std::string_view b)
{
    const std::size_t n = a.size(), m = b.size();
    std::vector<int> prev2(m + 1), prev(m + 1), cur(m + 1);
    for (std::size_t j = 0; j <= m; ++j)
        prev[j] = int(j);
    for (std::size_t i = 1; i <= n; ++i) {
        cur[0] = int(i);
        for (std::size_t j = 1; j <= m; ++j) {
            const char bj = char(b[j - 1] >= 'A' && b[j - 1] <= 'Z' ? b[j - 1] + 32 : b[j - 1]);
            const int cost = a[i - 1] == bj ? 0 : 1;
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost});
            if (i > 1 && j > 1) {
                const char bj1 = char(b[j - 2] >= 'A' && b[j - 2] <= 'Z' ? b[j - 2] + 32 : b[j - 2]);
                if (a[i - 1] == bj1 && a[i - 2] == bj)
                    cur[j] = std::min(cur[j], prev2[j - 2] + 1);
            }
        }
        std::swap(prev2, prev);
        std::swap(prev, cur);
    }
    return prev[m];
}

// How far a word may be from a vocabulary word of `letters` letters and
// still be taken for a misspelling of it.
int allowedEdits(std::size_t letters)
{
    return letters <= 3 ? 0 : letters <= 6 ? 1 : 2;
}

std::size_t letterCount(std::string_view word)
{
    return std::size_t(std::count_if(word.begin(), word.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }));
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

// The closest vocabulary word to `typed` (lower-cased), or an empty view.
// `compact` is `typed` without spaces; a word equal to a vocabulary word but
// for letter case and spaces is always a match.
template<typename Words>
std::string_view closest(const std::vector<char> &compact, const Words &words)
{
    std::string_view best;
    int bestDistance = 1 << 20;
    for (std::string_view word : words) {
        const int d = editDistance(compact, word);
        const int allowed = d == 0 ? 0 : allowedEdits(letterCount(word));
        if (d <= allowed && d < bestDistance) {
            best = word;
            bestDistance = d;
        }
    }
    return best;
}

std::vector<std::string_view> markerInners()
{
    std::vector<std::string_view> inner;
    for (const quendorak::Rule &r : quendorak::rules)
        if (r.kind == RuleKind::Marker)
            inner.push_back(r.word.substr(1, r.word.size() - 2));
    return inner;
}

std::vector<std::string_view> keywordWords()
{
    std::vector<std::string_view> words;
    for (const quendorak::Rule &r : quendorak::rules)
        if (r.kind == RuleKind::Keyword)
            words.push_back(r.word);
    return words;
}

QString latin1(std::string_view s)
{
    return QString::fromLatin1(s.data(), int(s.size()));
}

constexpr qsizetype longestBracketed = 40;

} // namespace

QList<Diagnostic> findDiagnostics(QStringView text)
{
    const std::vector<std::string_view> markers = markerInners();
    const std::vector<std::string_view> keywords = keywordWords();
    std::size_t longestKeyword = 0;
    for (std::string_view k : keywords)
        longestKeyword = std::max(longestKeyword, k.size());

    QList<Diagnostic> found;
    qsizetype line = 1, lineStart = 0;
    auto report = [&](qsizetype at, const QString &message) {
        qsizetype column = 1;
        for (qsizetype i = lineStart; i < at; ++i)
            if (!text[i].isLowSurrogate())
                ++column;
        found.append({line, column, message});
    };

    std::vector<char> compact;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n')) {
            ++line;
            lineStart = i + 1;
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
            for (std::string_view m : markers)
                fine = fine || (bracketed.size() == qsizetype(m.size()) + 2 && startsWith(text, i + 1, m));
            for (qsizetype j = i + 1; j < close && !fine; ++j)
                for (std::string_view k : keywords)
                    fine = fine || (text[j] == QLatin1Char(quendorak::keywordMarker) && startsWith(text, j + 1, k));
            if (fine)
                continue;
            compact.clear();
            for (QChar k : text.mid(i + 1, close - i - 1))
                if (k != QLatin1Char(' '))
                    compact.push_back(char(k.toLower().unicode()));
            const std::string_view match = closest(compact, markers);
            if (!match.empty())
                report(i, QStringLiteral("unknown marker '%1' left as is; did you mean '[%2]'?")
                              .arg(bracketed.toString(), latin1(match)));
            continue;
        }

        if (c == QLatin1Char(quendorak::keywordMarker) && i + 1 < text.size()
            && text[i + 1] >= QLatin1Char('A') && text[i + 1] <= QLatin1Char('Z')
            && (i == 0 || !isIdentifierChar(text[i - 1]))) {
            // The marker and a capitalised word: fine when it starts with a
            // real keyword (the rules rewrite it), else compared with them.
            bool known = false;
            for (std::string_view k : keywords)
                known = known || startsWith(text, i + 1, k);
            qsizetype end = i + 1;
            bool lettersOnly = true;
            while (end < text.size() && isIdentifierChar(text[end])) {
                lettersOnly = lettersOnly && isAsciiLetter(text[end]);
                ++end;
            }
            if (known || !lettersOnly || std::size_t(end - i - 1) > longestKeyword + 2)
                continue;
            compact.clear();
            for (QChar k : text.mid(i + 1, end - i - 1))
                compact.push_back(char(k.toLower().unicode()));
            const std::string_view match = closest(compact, keywords);
            if (!match.empty())
                report(i, QStringLiteral("unknown keyword '%1' left as is; did you mean '%2'?")
                              .arg(text.mid(i, end - i).toString(), QLatin1Char(quendorak::keywordMarker) + latin1(match)));
        }
    }
    return found;
}
