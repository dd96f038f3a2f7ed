#include "rewrite.h"

#include "rules.h"
#include "search.h"

#include <string>

namespace quendorak {
namespace {

// The rules as UTF-16, laid out at compile time in one character array.
struct WideRule {
    std::size_t patternAt, patternSize, replacementAt, replacementSize;
};

constexpr std::size_t wideChars()
{
    std::size_t n = 0;
    for (const Rule &r : rules)
        n += patternLength(r) + r.replacement.size();
    return n;
}

struct WideRules {
    char16_t chars[wideChars()] {};
    WideRule rule[rules.size()] {};

    std::u16string_view pattern(std::size_t i) const { return {chars + rule[i].patternAt, rule[i].patternSize}; }
    std::u16string_view replacement(std::size_t i) const
    {
        return {chars + rule[i].replacementAt, rule[i].replacementSize};
    }
};

constexpr WideRules widenRules()
{
    WideRules w {};
    std::size_t at = 0;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const Rule &r = rules[i];
        w.rule[i].patternAt = at;
        if (r.kind == RuleKind::Keyword)
            w.chars[at++] = char16_t(keywordMarker);
        for (char c : r.word)
            w.chars[at++] = char16_t(c);
        w.rule[i].patternSize = at - w.rule[i].patternAt;
        w.rule[i].replacementAt = at;
        for (char c : r.replacement)
            w.chars[at++] = char16_t(c);
        w.rule[i].replacementSize = r.replacement.size();
    }
    return w;
}

static constexpr WideRules wide = widenRules();

// Characters per block. Two scratch buffers of about this size stay in the
// CPU's fast caches while all 57 passes run over them.
constexpr std::size_t blockSize = 8192;

// One rule over one text: every match, left to right without overlap, is
// replaced, and the search resumes after the matched pattern. Writes the
// result to `out` and returns true, or returns false when nothing matched.
bool applyRule(FindExact find, std::u16string_view in, std::size_t rule, std::u16string &out)
{
    const std::u16string_view pattern = wide.pattern(rule);
    std::size_t at = find(in, pattern, 0);
    if (at == std::u16string_view::npos)
        return false;
    const std::u16string_view replacement = wide.replacement(rule);
    out.clear();
    std::size_t done = 0;
    do {
        out.append(in.data() + done, at - done);
        out.append(replacement);
        done = at + pattern.size();
        at = find(in, pattern, done);
    } while (at != std::u16string_view::npos);
    out.append(in.data() + done, in.size() - done);
    return true;
}

// The block-wise sweep. Holds the two scratch buffers a block ping-pongs
// between, and the result, which is begun only once something changes.
class Sweep
{
public:
    explicit Sweep(const QString &text) : m_text(text) {}

    // Runs all rules over one block of the text (or the head line) and
    // appends the outcome. `offset` is where the block starts in the text
    // (ignored for a block that is not part of the text).
    void block(std::u16string_view in, std::size_t offset, bool partOfText)
    {
        std::u16string_view cur = in;
        bool changed = false;
        for (std::size_t rule = 0; rule < rules.size(); ++rule) {
            std::u16string &out = cur.data() == m_a.data() ? m_b : m_a;
            if (applyRule(m_find, cur, rule, out)) {
                cur = out;
                changed = true;
            }
        }
        if (changed || !partOfText) {
            begin(offset);
            append(cur);
        } else if (m_started) {
            append(cur);
        }
    }

    QString finish() const { return m_started ? m_result : m_text; }

private:
    // The first change: the result takes the unchanged text before it.
    void begin(std::size_t offset)
    {
        if (m_started)
            return;
        m_started = true;
        const std::size_t n = std::size_t(m_text.size());
        m_result.reserve(qsizetype(n + n / 8 + 256));
        append({reinterpret_cast<const char16_t *>(m_text.constData()), offset});
    }

    void append(std::u16string_view s)
    {
        m_result.append(reinterpret_cast<const QChar *>(s.data()), qsizetype(s.size()));
    }

    const QString &m_text;
    QString m_result;
    bool m_started = false;
    std::u16string m_a, m_b;
    const FindExact m_find = exactSearch();
};

} // namespace

QString applyRules(std::u16string_view head, const QString &text)
{
    Sweep sweep(text);
    if (!head.empty())
        sweep.block(head, 0, false);

    // Why blocks give the same result as whole-text passes: no pattern holds
    // a line feed and no rule removes one, so no match ever spans a line
    // feed. A text cut right after line feeds is therefore, at every step,
    // the concatenation of its blocks at that step, and each block may run
    // through all rules on its own. `head` ends with a line feed, so it is a
    // block too. A line longer than a block is kept whole in one block.
    const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
    const std::size_t n = std::size_t(text.size());
    std::size_t start = 0;
    while (start < n) {
        std::size_t end = start + blockSize;
        if (end >= n) {
            end = n;
        } else {
            std::size_t cut = end;
            while (cut > start && s[cut - 1] != u'\n')
                --cut;
            if (cut == start) {
                while (end < n && s[end - 1] != u'\n')
                    ++end;
            } else {
                end = cut;
            }
        }
        sweep.block({s + start, end - start}, start, true);
        start = end;
    }
    return sweep.finish();
}

} // namespace quendorak
