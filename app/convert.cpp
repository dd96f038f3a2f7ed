#include "convert.h"

#include "linebreaks.h"

#include <quendorak/quendorak.h>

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
