/*
 * Checks whether a text breaks its lines with CRLF alone, and puts a CR before each LF that lacks
 * one.
 */
#include "linebreaks.h"

#include <lineindex.h>

#include <algorithm>

bool allLineBreaksCrlf(QStringView text)
{
    bool any = false;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = quendorak::text::breakLength(text, i);
        if (length == 1)
            return false; // a lone CR or LF
        any = any || length == 2;
        // An ordinary character has length 0 and still has to be stepped over.
        i += std::max<qsizetype>(length, 1);
    }
    return any;
}

QString withCrlf(QStringView text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16 + 16);
    const QStringView view = text;
    qsizetype done = 0;
    for (qsizetype i = 0; i < view.size(); ++i) {
        if (view[i] == QLatin1Char('\n') && (i == 0 || view[i - 1] != QLatin1Char('\r'))) {
            out.append(view.mid(done, i - done));
            out.append(QLatin1Char('\r'));
            // The LF itself is left for the next run, after its CR.
            done = i;
        }
    }
    out.append(view.mid(done));
    return out;
}
