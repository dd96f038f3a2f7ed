// The scan's checks on words: keywords and markers as written, misspelt,
// glued to a name, and the guesses made for them.
#include "guesses.h"
#include "scanner.h"
#include "vocabulary.h"

namespace quendorak {

namespace {

bool isUpper(QChar c)
{
    return c.unicode() >= 'A' && c.unicode() <= 'Z';
}

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool endsWithSemicolon(const Rule &r)
{
    return !r.replacement.empty() && r.replacement.back() == ';';
}

// The longest word after the marker that is compared with the vocabulary.
constexpr qsizetype longestGuess = 24;

constexpr char lowerKeywordMarker = char(keywordMarker >= 'A' && keywordMarker <= 'Z' ? keywordMarker + 32 : keywordMarker);

} // namespace

void Scanner::identifier(const Token &t)
{
    const qsizetype at = t.begin;
    const QChar first = m_text[at];
    if (first != QLatin1Char(keywordMarker)) {
        if (first == QLatin1Char(lowerKeywordMarker) && at + 1 < t.end && isUpper(m_text[at + 1])) {
            const Finding f = guessedWord(t);
            if (f.rule || f.check == Check::GuessedKeyword)
                emit(f);
        } else {
            bareMarkerWord(t);
        }
        return;
    }
    if (at + 1 >= t.end)
        return;
    // A word met before gets what was worked out for it then; in a large
    // memo, its place is fetched while the keyword is looked up.
    constexpr qsizetype longestRemembered = 64;
    const bool remembered = t.end - at <= longestRemembered;
    const bool prefetched = remembered && m_memo.large();
    const std::uint32_t hash = prefetched ? m_memo.prefetch(at, t.end - at, 0) : 0;
    const Rule *r = keywordAt(m_text, at);
    const qsizetype end = r ? at + qsizetype(patternLength(*r)) : at;
    if (r && end == t.end) {
        keywordUse(*r, at, end);
        return;
    }
    WordMemo::Slot *slot = !remembered ? nullptr
        : prefetched             ? m_memo.find(at, t.end - at, 0, hash)
                                 : m_memo.find(at, t.end - at, 0);
    if (slot && (slot->state == 2 || (slot->state == 1 && !detailWanted()))) {
        if (slot->value >= 0)
            emitWord(at, t.end - at, Check(slot->value >> 8), slot->value & 0xff);
        return;
    }
    Finding f = guessedWord(t);
    bool complete = true;
    if (!f.rule && f.check != Check::GuessedKeyword) {
        f = {at, t.end - at, Check::UnknownKeyword, nullptr};
        if (r) {
            f = {at, t.end - at, Check::KeywordSuffix, r};
        } else if (isUpper(m_text[at + 1]) && t.end - at - 1 <= 20) {
            // The marker and a capitalised word of letters: compared with the keywords.
            bool letters = true;
            for (qsizetype i = at + 1; i < t.end && letters; ++i)
                letters = isAsciiLetter(m_text[i]);
            if (letters) {
                complete = detailWanted();
                f.rule = closestKeyword(typedForm(m_text.mid(at + 1, t.end - at - 1)), complete);
            }
        }
    }
    const bool found = f.rule || f.check == Check::GuessedKeyword;
    const int index = !found ? 0 : f.check == Check::GuessedKeyword ? int(f.detail) : f.rule->step - 1;
    if (slot) {
        slot->value = found ? (int(f.check) << 8) | index : -1;
        slot->state = complete ? 2 : 1;
    }
    if (found)
        emitWord(at, t.end - at, f.check, index);
}

// Emits a finding on a word, with its rule (by its index in the table, its
// step less one: each file has its own copy of the table) or guess given by
// index; a keyword glued to more letters is still a keyword's use.
void Scanner::emitWord(qsizetype at, qsizetype length, Check check, int index)
{
    // Built here, in place: a finding copied through the stack right after
    // its fields were stored costs a stalled load.
    const Rule *r = check == Check::GuessedKeyword ? suggestedRule(guesses[std::size_t(index)]) : &rules[std::size_t(index)];
    emit({at, length, check, r, check == Check::GuessedKeyword ? qsizetype(index) : 0});
    if (check == Check::KeywordSuffix)
        keywordUse(*r, at, at + qsizetype(patternLength(*r)));
}

// A keyword marker (or its lower case before a capital) and a word that,
// ignoring case, is a keyword not written as one, a marker's word or a
// French word taken for a keyword; a finding with no rule and another
// check when there is none.
Finding Scanner::guessedWord(const Token &t)
{
    const qsizetype at = t.begin, length = t.end - at - 1;
    const Finding none{at, t.end - at, Check::UnknownKeyword, nullptr};
    if (length < 1 || length > longestGuess)
        return none;
    char typed[longestGuess];
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = m_text[at + 1 + i];
        if (!isAsciiLetter(c))
            return none;
        typed[i] = char(c.toLatin1() | 0x20);
    }
    const WordEntry *e = wordIgnoringCase({typed, std::size_t(length)});
    if (!e)
        return none;
    const bool marked = m_text[at] == QLatin1Char(keywordMarker);
    switch (e->kind) {
    case WordEntry::Keyword:
        // The exact pattern is the keyword itself.
        if (marked && spelt(m_text.mid(at + 1, length), rules[e->index].word))
            return none;
        return {at, t.end - at, Check::KeywordCase, &rules[e->index]};
    case WordEntry::Marker: {
        // A name in capitals of two letters is C's own ("GET", "GOU").
        bool capitals = length <= 2;
        for (qsizetype i = 0; capitals && i < length; ++i)
            capitals = isUpper(m_text[at + 1 + i]);
        return marked && !capitals ? Finding{at, t.end - at, Check::MarkerAsKeyword, &rules[e->index]} : none;
    }
    case WordEntry::Guessed:
        return marked ? Finding{at, t.end - at, Check::GuessedKeyword, suggestedRule(guesses[e->index]), qsizetype(e->index)} : none;
    }
    return none;
}

// The condition markers' words with no brackets, where C would read a call
// ("si (") or a statement ("sinon {"): after the end of a statement, a
// block or a condition, not after a type or an operator.
void Scanner::bareMarkerWord(const Token &t)
{
    static constexpr const Rule &condition = ruleWith<Role::If>();
    static constexpr const Rule &otherwise = ruleWith<Role::Else>();
    static constexpr std::string_view ifWord = condition.word.substr(1, condition.word.size() - 2);
    static constexpr std::string_view elseWord = otherwise.word.substr(1, otherwise.word.size() - 2);
    const QStringView word = m_text.mid(t.begin, t.end - t.begin);
    const bool isIf = spelt(word, ifWord), isElse = !isIf && spelt(word, elseWord);
    if (!isIf && !isElse)
        return;
    qsizetype before = t.begin;
    while (before > 0 && m_text[before - 1].unicode() <= ' ')
        --before;
    if (before > 0) {
        const char16_t p = m_text[before - 1].unicode();
        if (p != ';' && p != '{' && p != '}' && p != ')' && p != ']' && p != '/' && p != ':')
            return;
    }
    qsizetype after = t.end;
    while (after < m_text.size() && m_text[after].unicode() <= ' ')
        ++after;
    const QChar next = after < m_text.size() ? m_text[after] : QChar();
    bool reads;
    if (isIf) {
        reads = next == QLatin1Char('(');
    } else {
        // "sinon {", "sinon si (", "sinon [si]", "sinon GAffiche(...)".
        qsizetype wordEnd = after;
        while (wordEnd < m_text.size() && isAsciiLetter(m_text[wordEnd]))
            ++wordEnd;
        reads = next == QLatin1Char('{') || next == QLatin1Char('[') || next == QLatin1Char(keywordMarker)
            || spelt(m_text.mid(after, wordEnd - after), ifWord);
    }
    if (reads)
        emit({t.begin, t.end - t.begin, Check::MarkerWithoutBrackets, isIf ? &condition : &otherwise});
}

void Scanner::semicolonAfter(const Rule &r, qsizetype end)
{
    if (!endsWithSemicolon(r))
        return;
    qsizetype k = end;
    while (k < m_text.size() && (m_text[k] == QLatin1Char(' ') || m_text[k] == QLatin1Char('\t')))
        ++k;
    if (k < m_text.size() && m_text[k] == QLatin1Char(';'))
        emit({k, 1, Check::DoubleSemicolon, &r});
}

void Scanner::bracket(const Token &t)
{
    const qsizetype at = t.begin;
    const bool afterName = at > 0 && (isIdentifierChar(m_text[at - 1]) || m_text[at - 1] == QLatin1Char(']'));
    if (const Rule *r = markerAt(m_text, at)) {
        const char first = r->replacement.front();
        const bool gluesOn = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || (first >= '0' && first <= '9');
        if (afterName && gluesOn)
            emit({at, qsizetype(r->word.size()), Check::MarkerAfterName, r});
        semicolonAfter(*r, at + qsizetype(r->word.size()));
        return;
    }
    spelling(at, afterName);
}

// A bracketed word close to a marker. In code, right after a name it is a
// subscript (a variable that happens to look like a marker) and stays silent.
void Scanner::spelling(qsizetype open, bool afterName)
{
    if (afterName)
        return;
    const qsizetype close = bracketedWordEnd(m_text, open);
    if (close < 0)
        return;
    WordMemo::Slot *slot = m_memo.find(open, close - open + 1, 1);
    if (slot && (slot->state == 2 || (slot->state == 1 && !detailWanted()))) {
        if (slot->value >= 0)
            emit({open, close - open + 1, Check::UnknownMarker, &rules[std::size_t(slot->value)]});
        return;
    }
    const bool best = detailWanted();
    const Rule *r = closestMarker(typedForm(m_text.mid(open + 1, close - open - 1)), best);
    if (slot) {
        slot->value = r ? r->step - 1 : -1;
        slot->state = best ? 2 : 1;
    }
    if (r) // this file's copy of the table, as when the word is met again
        emit({open, close - open + 1, Check::UnknownMarker, &rules[std::size_t(r->step - 1)]});
}

} // namespace quendorak
