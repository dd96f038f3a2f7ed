// The console header probe: does the text need the console library?
// The library's own, and the one the diagnostics and the run library ask,
// through the internal QuendorakSearch library, so that all three agree.
#pragma once

#include <QStringView>

#include <string_view>

namespace quendorak {

// True when any probe word occurs in `text`, ignoring letter case.
bool needsConsoleHeader(std::u16string_view text);

inline bool needsConsoleHeader(QStringView text)
{
    return needsConsoleHeader(std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())));
}

// The include line put at the top of a text that needs the console library.
std::u16string_view consoleHeaderLine();

} // namespace quendorak
