#include "rewrite.h"

#include "rules.h"
#include "search.h"

#include <string>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace quendorak {
namespace {

// The rules' patterns and replacements in code units of type Char, laid out
// at compile time in one array.
constexpr std::size_t ruleChars()
{
    std::size_t n = 0;
    for (const Rule &r : rules)
        n += patternLength(r) + r.replacement.size();
    return n;
}

template<typename Char>
struct RuleTexts {
    struct Span {
        std::size_t at, size;
    };
    Char chars[ruleChars()] {};
    Span pattern[rules.size()] {};
    Span replacement[rules.size()] {};

    constexpr RuleTexts()
    {
        std::size_t at = 0;
        for (std::size_t i = 0; i < rules.size(); ++i) {
            const Rule &r = rules[i];
            pattern[i].at = at;
            if (r.kind == RuleKind::Keyword)
                chars[at++] = Char(keywordMarker);
            for (char c : r.word)
                chars[at++] = Char(c);
            pattern[i].size = at - pattern[i].at;
            replacement[i].at = at;
            for (char c : r.replacement)
                chars[at++] = Char(c);
            replacement[i].size = at - replacement[i].at;
        }
    }
    std::basic_string_view<Char> patternOf(std::size_t i) const { return {chars + pattern[i].at, pattern[i].size}; }
    std::basic_string_view<Char> replacementOf(std::size_t i) const
    {
        return {chars + replacement[i].at, replacement[i].size};
    }
};

template<typename Char>
static constexpr RuleTexts<Char> ruleTexts {};

// Characters per block. The scratch buffers of one block stay in the CPU's
// fast caches while all 57 passes run over them.
constexpr std::size_t blockSize = 8192;

// The rewrite primitive: one rule over a text held in a scratch buffer.
// Every match, left to right without overlap, is replaced, and the search
// resumes after the matched pattern. The text is rewritten in place, and
// only what follows the first match moves: a rule whose replacement is no
// longer than its pattern compacts the text towards the front, which never
// overtakes the search; a longer one first notes every match, then moves
// the pieces from the back.
template<typename Char>
void applyRule(FindExact<Char> find, std::basic_string<Char> &text, std::size_t rule,
                      std::vector<std::size_t> &hits)
{
    constexpr std::size_t none = std::basic_string_view<Char>::npos;
    const std::basic_string_view<Char> pattern = ruleTexts<Char>.patternOf(rule);
    const std::basic_string_view<Char> replacement = ruleTexts<Char>.replacementOf(rule);
    const std::size_t n = text.size(), m = pattern.size(), r = replacement.size();
    const std::basic_string_view<Char> view(text.data(), n);
    std::size_t at = find(view, pattern, 0);
    if (at == none)
        return;
    Char *d = &text[0];
    if (r <= m) {
        std::size_t write = at, read = at;
        do {
            std::char_traits<Char>::move(d + write, d + read, at - read);
            write += at - read;
            std::char_traits<Char>::copy(d + write, replacement.data(), r);
            write += r;
            read = at + m;
            at = find(view, pattern, read);
        } while (at != none);
        std::char_traits<Char>::move(d + write, d + read, n - read);
        text.resize(write + n - read);
        return;
    }
    hits.clear();
    do {
        hits.push_back(at);
        at = find(view, pattern, at + m);
    } while (at != none);
    text.resize(n + hits.size() * (r - m));
    d = &text[0];
    std::size_t readEnd = n, writeEnd = text.size();
    for (std::size_t k = hits.size(); k-- > 0;) {
        const std::size_t piece = readEnd - (hits[k] + m);
        writeEnd -= piece;
        std::char_traits<Char>::move(d + writeEnd, d + hits[k] + m, piece);
        writeEnd -= r;
        std::char_traits<Char>::copy(d + writeEnd, replacement.data(), r);
        readEnd = hits[k];
    }
}

// All rules, in step order, over one block. Returns the block's final text:
// `in` itself when no rule matches, else the scratch buffer `work`, which
// takes a copy of the block at the first rule that matches.
template<typename Char>
std::basic_string_view<Char> applyAllRules(FindExact<Char> find, std::basic_string_view<Char> in,
                                           std::basic_string<Char> &work, std::vector<std::size_t> &hits)
{
    std::size_t rule = 0;
    while (rule < rules.size() && find(in, ruleTexts<Char>.patternOf(rule), 0) == in.npos)
        ++rule;
    if (rule == rules.size())
        return in;
    work.assign(in);
    for (; rule < rules.size(); ++rule)
        applyRule(find, work, rule, hits);
    return work;
}

// Narrows a block to bytes when every code unit fits in one, which halves
// the work of every pass. Returns false (and `out` is unspecified) when a
// code unit above U+00FF is found.
bool narrowed(std::u16string_view in, std::string &out)
{
    out.resize(in.size());
    const char16_t *src = in.data();
    char *dst = &out[0];
    std::size_t i = 0;
#if defined(__SSE2__) || defined(_M_X64)
    __m128i high = _mm_setzero_si128();
    const __m128i highByte = _mm_set1_epi16(short(0xFF00));
    for (; i + 16 <= in.size(); i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i + 8));
        high = _mm_or_si128(high, _mm_and_si128(_mm_or_si128(a, b), highByte));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i), _mm_packus_epi16(a, b));
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(high, _mm_setzero_si128())) != 0xFFFF)
        return false;
#endif
    char16_t rest = 0;
    for (; i < in.size(); ++i) {
        rest |= src[i];
        dst[i] = char(src[i]);
    }
    return rest <= 0xFF;
}

// The block-wise sweep. Holds the scratch buffers a block is rewritten in,
// and the result, which is begun only once something changes.
class Sweep
{
public:
    explicit Sweep(const QString &text) : m_text(text) {}

    // Runs all rules over one block and appends the outcome. `offset` is
    // where the block starts in the text, or npos for the head line.
    void block(std::u16string_view in, std::size_t offset)
    {
        if (narrowed(in, m_narrow)) {
            const std::string_view out = applyAllRules<char>(m_find8, m_narrow, m_work8, m_hits);
            if (out.data() != m_narrow.data() || offset == npos) {
                begin(offset);
                m_result.append(QLatin1String(out.data(), qsizetype(out.size())));
            } else if (m_started) {
                append(in);
            }
            return;
        }
        const std::u16string_view out = applyAllRules<char16_t>(m_find16, in, m_work16, m_hits);
        if (out.data() != in.data() || offset == npos) {
            begin(offset);
            append(out);
        } else if (m_started) {
            append(in);
        }
    }

    QString finish() const { return m_started ? m_result : m_text; }

    static constexpr std::size_t npos = std::size_t(-1);

private:
    // The first change: the result takes the unchanged text before it.
    void begin(std::size_t offset)
    {
        if (m_started)
            return;
        m_started = true;
        const std::size_t n = std::size_t(m_text.size());
        m_result.reserve(qsizetype(n + n / 8 + 256));
        if (offset != npos)
            append({reinterpret_cast<const char16_t *>(m_text.constData()), offset});
    }

    void append(std::u16string_view s)
    {
        m_result.append(reinterpret_cast<const QChar *>(s.data()), qsizetype(s.size()));
    }

    const QString &m_text;
    QString m_result;
    bool m_started = false;
    std::string m_narrow, m_work8;
    std::u16string m_work16;
    std::vector<std::size_t> m_hits;
    const FindExact<char> m_find8 = exactSearch<char>();
    const FindExact<char16_t> m_find16 = exactSearch<char16_t>();
};

} // namespace

QString applyRules(std::u16string_view head, const QString &text)
{
    Sweep sweep(text);
    if (!head.empty())
        sweep.block(head, Sweep::npos);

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
        sweep.block({s + start, end - start}, start);
        start = end;
    }
    return sweep.finish();
}

} // namespace quendorak
