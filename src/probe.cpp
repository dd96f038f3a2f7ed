#include "probe.h"

#include "rules.h"
#include "search.h"
#include "widen.h"

namespace quendorak {

bool needsConsoleHeader(std::u16string_view text)
{
    // Only presence matters; the words are tried in table order and the
    // first one found ends the search.
    for (std::string_view word : probeWords)
        if (containsFolded(text, word))
            return true;
    return false;
}

std::u16string_view consoleHeaderLine()
{
    static constexpr auto line = widen<consoleHeader.size()>(consoleHeader);
    return line.view();
}

} // namespace quendorak
