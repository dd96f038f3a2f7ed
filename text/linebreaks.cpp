#include "linebreaks.h"

bool allLineBreaksCrlf(QStringView text)
{
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            if (i + 1 >= text.size() || text[i + 1] != QLatin1Char('\n'))
                return false; // a lone CR
            any = true;
            ++i;
        } else if (c == QLatin1Char('\n')) {
            return false; // a lone LF
        }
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
            done = i;
        }
    }
    out.append(view.mid(done));
    return out;
}
