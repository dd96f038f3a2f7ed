#include "convert.h"

#include "linebreaks.h"

#include <quendorak/quendorak.h>

#include <thread>

namespace {

constexpr qsizetype parallelFrom = 1024 * 1024;

} // namespace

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
    // A large text's warnings are looked for on a thread of their own while
    // it converts; `original` keeps the text they read alive meanwhile.
    QString original = text;
    std::thread diagnostics;
    if (warnings && text.size() >= parallelFrom)
        diagnostics = std::thread([&result, &original, warnings] { result.warnings = collectWarnings(original, *warnings); });
    else if (warnings)
        result.warnings = collectWarnings(text, *warnings);
    const bool crlf = allLineBreaksCrlf(text);
    try {
        myQuendorakClass::conversion(text);
    } catch (...) {
        if (diagnostics.joinable())
            diagnostics.join();
        throw;
    }
    if (diagnostics.joinable())
        diagnostics.join();
    original = QString();
    // A byte-order mark stays first, above any header line the conversion
    // puts on top.
    result.output = crlf ? codec.encodeCrlf(text, decoded.bom) : codec.encode(text, decoded.bom);
    return result;
}
