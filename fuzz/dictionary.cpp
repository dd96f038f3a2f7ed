// Writes a libFuzzer dictionary from the rule table: every pattern, every
// replacement, and the fragments of both (their halves, and a pattern's
// first and last characters), so that the fuzzers build cascades and cut
// patterns across word edges.
//   quendorak-fuzz-dictionary utf8|utf16le > FILE
#include "rules.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

void entry(const std::string &text, bool utf16)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        char buffer[16];
        if (utf16)
            std::snprintf(buffer, sizeof buffer, "\\x%02X\\x00", c);
        else if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\')
            std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
        else
            std::snprintf(buffer, sizeof buffer, "%c", c);
        out += buffer;
    }
    std::printf("%s\"\n", out.c_str());
}

} // namespace

int main(int argc, char **argv)
{
    const bool utf16 = argc > 1 && std::string(argv[1]) == "utf16le";
    std::set<std::string> texts;
    for (const quendorak::Rule &r : quendorak::rules) {
        const std::string pattern = (r.kind == quendorak::RuleKind::Keyword ? std::string(1, quendorak::keywordMarker) : std::string())
            + std::string(r.word);
        const std::string replacement(r.replacement);
        for (const std::string &t : {pattern, replacement}) {
            texts.insert(t);
            if (t.size() > 1) {
                texts.insert(t.substr(0, t.size() / 2));
                texts.insert(t.substr(t.size() / 2));
            }
        }
        texts.insert(pattern.substr(0, pattern.size() - 1));
        texts.insert(pattern.substr(1));
    }
    // Where a later pattern can share characters with a replacement: the
    // parts of that pattern on either side, which the engine looks for
    // around each occurrence (such as "GF" before GEntier's "int").
    std::vector<std::string> patterns, replacements;
    for (const quendorak::Rule &r : quendorak::rules) {
        patterns.push_back((r.kind == quendorak::RuleKind::Keyword ? std::string(1, quendorak::keywordMarker) : std::string())
                           + std::string(r.word));
        replacements.emplace_back(r.replacement);
    }
    for (std::size_t j = 0; j < patterns.size(); ++j) {
        const std::string &r = replacements[j];
        for (std::size_t k = j + 1; k < patterns.size(); ++k) {
            const std::string &p = patterns[k];
            for (long d = 1 - long(p.size()); d < long(r.size()); ++d) {
                bool same = true;
                for (long t = std::max(d, 0L); same && t < long(r.size()) && t < d + long(p.size()); ++t)
                    same = r[std::size_t(t)] == p[std::size_t(t - d)];
                if (!same)
                    continue;
                if (d < 0)
                    texts.insert(p.substr(0, std::size_t(-d)));
                if (d + long(p.size()) > long(r.size()))
                    texts.insert(p.substr(std::size_t(long(r.size()) - d)));
            }
        }
    }
    for (const std::string &t : texts)
        if (!t.empty() && t.size() <= 64)
            entry(t, utf16);
    return 0;
}
