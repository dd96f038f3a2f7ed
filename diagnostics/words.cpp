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

// What a slot's value holds: a check and a rule's index (its step less one:
// each file has its own copy of the table), or the rule's own word as
// written ("itself"), or -1 for nothing.
constexpr int itself = int(checkCodes.size());
static_assert(itself < 128 && rules.size() <= 256, "a check and a rule index fit a slot's value");

constexpr int encoded(int check, int index)
{
    return (check << 8) | index;
}

// A slot's word known as a keyword or a marker itself must be one whatever
// follows it: a keyword's word is a name's characters, and a marker's
// bracketed text holds no other closing bracket, so that it is the whole of
// the word-like bracketed text it starts. No two markers are spelt the same
// ignoring case and none holds a space (which a typed word leaves out), so
// that the closest to a marker's word is that marker.
constexpr bool wordsAreWholeTokens()
{
    for (const Rule &r : rules) {
        if (r.kind == RuleKind::Keyword) {
            for (char c : r.word)
                if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
                    return false;
        } else {
            if (r.word.size() < 2 || r.word.front() != '[' || r.word.back() != ']')
                return false;
            if (r.word.substr(1, r.word.size() - 2).find_first_of("] ") != std::string_view::npos)
                return false;
            for (const Rule &other : rules)
                if (&other != &r && other.kind == RuleKind::Marker && sameLetters(other.word, r.word))
                    return false;
        }
    }
    return true;
}
static_assert(wordsAreWholeTokens(), "keyword words are names and marker words whole bracketed texts");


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
    // A word met before gets what was worked out for it then, the keyword
    // itself included. In a memo larger than a core's cache, the word's slot
    // is fetched while the keyword is looked up, and a keyword as written
    // does not wait for it.
    constexpr qsizetype longestRemembered = 64;
    const qsizetype length = t.end - at;
    const WordMemo::Key key = length <= longestRemembered ? m_memo.key(at, length, 0) : WordMemo::Key{};
    WordMemo::Slot *slot = nullptr;
    const Rule *r = nullptr;
    if (key.ok && !m_memo.large()) {
        slot = m_memo.find(at, key);
        if (slot && known(*slot)) {
            replayWord(at, length, slot->value);
            return;
        }
        r = keywordAt(m_text, at);
    } else {
        m_memo.prefetch(key);
        r = keywordAt(m_text, at);
        if (!r || at + qsizetype(patternLength(*r)) != t.end) {
            slot = m_memo.find(at, key);
            if (slot && known(*slot)) {
                replayWord(at, length, slot->value);
                return;
            }
        }
    }
    const qsizetype end = r ? at + qsizetype(patternLength(*r)) : at;
    if (r && end == t.end) {
        if (slot) {
            slot->value = std::int16_t(encoded(itself, r->step - 1));
            slot->setState(2);
        }
        keywordUse(*r, at, end);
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
        slot->value = std::int16_t(found ? encoded(int(f.check), index) : -1);
        slot->setState(complete ? 2 : 1);
    }
    if (found)
        emitWord(at, t.end - at, f.check, index);
}

// What a slot holds for a word after the keyword marker: the keyword
// itself, a finding, or nothing.
void Scanner::replayWord(qsizetype at, qsizetype length, int value)
{
    if (value < 0)
        return;
    if ((value >> 8) == itself) {
        const Rule &r = rules[std::size_t(value & 0xff)];
        keywordUse(r, at, at + qsizetype(patternLength(r)));
        return;
    }
    emitWord(at, length, Check(value >> 8), value & 0xff);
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
    const qsizetype close = bracketedWordEnd(m_text, at);
    if (close < 0) {
        if (const Rule *r = markerAt(m_text, at))
            markerUse(*r, at, afterName);
        return;
    }
    // A word-like bracketed text is a marker exactly when its pattern is
    // the whole text: the slot of the text says which, or how close to one.
    const WordMemo::Key key = m_memo.key(at, close - at + 1, 1);
    if (m_memo.large()) {
        // The slot fetched while the marker is looked up: a marker as
        // written does not wait for it.
        m_memo.prefetch(key);
        if (const Rule *r = markerAt(m_text, at)) {
            markerUse(*r, at, afterName);
            return;
        }
    }
    WordMemo::Slot *slot = m_memo.find(at, key);
    // In code, right after a name it is a subscript (a variable that
    // happens to look like a marker) and a misspelling stays silent.
    const int value = bracketedWord(at, close, slot, !afterName);
    if (value < 0)
        return;
    const Rule &r = rules[std::size_t(value & 0xff)];
    if ((value >> 8) == itself)
        markerUse(r, at, afterName);
    else if (!afterName)
        emit({at, close - at + 1, Check::UnknownMarker, &r});
}

// A marker as written: glued to a name, or followed by a second ";".
void Scanner::markerUse(const Rule &r, qsizetype at, bool afterName)
{
    const char first = r.replacement.front();
    const bool gluesOn = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || (first >= '0' && first <= '9');
    if (afterName && gluesOn)
        emit({at, qsizetype(r.word.size()), Check::MarkerAfterName, &r});
    semicolonAfter(r, at + qsizetype(r.word.size()));
}

// What the bracketed word [open, close] is, as a slot keeps it: a marker
// itself, close to one (worked out only when `nearWanted`), or nothing
// (-1); stored in `slot`, if there is one, once worked out.
int Scanner::bracketedWord(qsizetype open, qsizetype close, WordMemo::Slot *slot, bool nearWanted)
{
    if (slot && known(*slot))
        return slot->value;
    if (const Rule *r = markerAt(m_text, open)) {
        // This file's copy of the table, as when the word is met again.
        const int value = encoded(itself, r->step - 1);
        if (slot) {
            slot->value = std::int16_t(value);
            slot->setState(2);
        }
        return value;
    }
    if (!nearWanted)
        return -1;
    const bool best = detailWanted();
    const Rule *r = closestMarker(typedForm(m_text.mid(open + 1, close - open - 1)), best);
    const int value = r ? encoded(int(Check::UnknownMarker), r->step - 1) : -1;
    if (slot) {
        slot->value = std::int16_t(value);
        slot->setState(best ? 2 : 1);
    }
    return value;
}

// A bracketed word close to a marker, inside a string literal.
void Scanner::spelling(qsizetype open)
{
    const qsizetype close = bracketedWordEnd(m_text, open);
    if (close < 0)
        return;
    // A marker itself is its own closest.
    const int value = bracketedWord(open, close, m_memo.find(open, close - open + 1, 1), true);
    if (value >= 0)
        emit({open, close - open + 1, Check::UnknownMarker, &rules[std::size_t(value & 0xff)]});
}

} // namespace quendorak
