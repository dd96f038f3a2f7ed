#include "convert.h"

#include <quendorak/quendorak.h>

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

QString withCrlf(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16 + 16);
    const QStringView view(text);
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

Converted convertBytes(QByteArray input, const Codec &codec, const WarningRequest *warnings)
{
    Converted result;
    Codec::Decoded decoded = codec.decode(input);
    input = QByteArray();
    if (!decoded.error.isEmpty()) {
        result.error = decoded.error;
        return result;
    }
    QString text = std::move(decoded.text);
    if (warnings)
        result.warnings = collectWarnings(text, *warnings);
    const bool crlf = allLineBreaksCrlf(text);
    myQuendorakClass::conversion(text);
    if (crlf)
        text = withCrlf(text);
    // A byte-order mark stays first, above any header line the conversion
    // puts on top.
    result.output = codec.encode(text, decoded.bom);
    return result;
}
