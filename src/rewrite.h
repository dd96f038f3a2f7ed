// The rewrite engine: runs the rule sequence over a text.
#pragma once

#include "search.h"

#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace quendorak {

// Returns `head` followed by `text`, with every rule applied in step order to
// the whole, exactly as a chain of QString::replace calls would. `head` must
// be empty or end with a line feed. Neither input is modified; when nothing
// changes, the result shares `text`'s storage.
QString applyRules(std::u16string_view head, const QString &text);

// The rule sequence over one piece of text, the plain way: each rule in step
// order over the whole piece. Exact for any piece; the sweep gives it only
// the few pieces that can change.
class Rewriter
{
public:
    Rewriter();
    // The piece's final text: `in` itself when no rule matches, else a view
    // of scratch storage that the next call reuses.
    std::u16string_view rewrite(std::u16string_view in);

private:
    FindExact m_find;
    std::u16string m_work;
    std::vector<std::size_t> m_hits;
};

} // namespace quendorak
