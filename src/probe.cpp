#include "probe.h"

#include "foldedsearch.h"
#include "rules.h"
#include "widen.h"

namespace quendorak {

bool needsConsoleHeader(std::u16string_view text)
{
    // Only presence matters: one pass for all the words.
    static constexpr FoldedWords<probeWords.size()> words(probeWords);
    return containsAnyFolded(text, words);
}

std::u16string_view consoleHeaderLine()
{
    static constexpr auto line = widen<consoleHeader.size()>(consoleHeader);
    return line.view();
}

} // namespace quendorak
