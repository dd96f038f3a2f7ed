// The rewrite engine: runs the rule sequence over a text.
#pragma once

#include <QString>

#include <string_view>

namespace quendorak {

// Returns `head` followed by `text`, with every rule applied in step order to
// the whole, exactly as a chain of QString::replace calls would. `head` must
// be empty or end with a line feed. Neither input is modified; when nothing
// changes, the result shares `text`'s storage.
QString applyRules(std::u16string_view head, const QString &text);

} // namespace quendorak
