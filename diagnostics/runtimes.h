// What the include lines of the program frame and of the console header
// bring, worked out from the table, and the headers that each of the
// project's console runtimes (runtime/*/conio.c, which the console header
// includes) includes itself (a test compares them with the runtimes).
#pragma once

#include "rules.h"

#include <array>
#include <string_view>

namespace quendorak {

struct HeaderList {
    static constexpr std::size_t most = 8;
    std::array<std::string_view, most> name {};
    std::size_t count = 0;
    constexpr bool holds(std::string_view h) const
    {
        for (std::size_t i = 0; i < count; ++i)
            if (name[i] == h)
                return true;
        return false;
    }
};

// The headers of "#include <...>" lines in `text`.
constexpr HeaderList includedBy(std::string_view text)
{
    HeaderList list;
    constexpr std::string_view directive = "#include <";
    for (std::size_t at = text.find(directive); at != std::string_view::npos; at = text.find(directive, at + 1)) {
        const std::size_t from = at + directive.size(), to = text.find('>', from);
        if (to == std::string_view::npos || list.count == HeaderList::most)
            break;
        list.name[list.count++] = text.substr(from, to - from);
    }
    return list;
}

inline constexpr HeaderList frameHeaders = includedBy(frameOpening);
// The console header's one file ("conio.c").
inline constexpr std::string_view consoleFile = includedBy(consoleHeader).name[0];
static_assert(frameHeaders.count > 0 && includedBy(consoleHeader).count == 1);

struct Runtime {
    std::string_view name;    // as a message names it
    std::string_view folder;  // under runtime/
    HeaderList headers;       // what its console file includes, directly or through its own headers
};

inline constexpr std::array<Runtime, 2> runtimes = {{
    {"Windows", "windows", {{"conio.h", "stdarg.h", "stdio.h", "windows.h"}, 4}},
    {"POSIX", "posix", {{"stdio.h", "stdlib.h", "string.h", "ctype.h", "windows.h"}, 5}},
}};

// Whether every runtime's console file brings `header`.
constexpr bool everyRuntimeBrings(std::string_view header)
{
    for (const Runtime &r : runtimes)
        if (!r.headers.holds(header))
            return false;
    return true;
}

} // namespace quendorak
