// Pieces of the text quoted in messages, bounded: a name glued to a
// keyword or a handle may run for a whole line of any length.
#pragma once

#include <QString>
#include <QStringView>

namespace quendorak {

// `s` as it stands when short; else its first characters and "…".
inline QString excerpt(QStringView s)
{
    constexpr qsizetype longest = 40;
    if (s.size() <= longest)
        return s.toString();
    qsizetype n = longest;
    if (s[n - 1].isHighSurrogate())
        --n;
    return s.left(n).toString() + QChar(0x2026);
}

} // namespace quendorak
