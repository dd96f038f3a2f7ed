// The console header probe: does the text need the console library?
#pragma once

#include <string_view>

namespace quendorak {

// True when any probe word occurs in `text`, ignoring letter case.
bool needsConsoleHeader(std::u16string_view text);

// The include line put at the top of a text that needs the console library.
std::u16string_view consoleHeaderLine();

} // namespace quendorak
