// libFuzzer: arbitrary bytes through the host's decoding, diagnostics and
// conversion, in UTF-8 and in windows-1252.
#include "convert.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const auto utf8 = Codec::forName(QStringLiteral("utf-8"));
    static const auto cp1252 = Codec::forName(QStringLiteral("windows-1252"));
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    for (const Codec *codec : {utf8.get(), cp1252.get()}) {
        const Converted c = convertBytes(bytes, *codec);
        if (c.error.isEmpty() == false && !c.output.isEmpty())
            std::abort(); // a failure must produce nothing
        for (const Diagnostic &d : c.diagnostics.kept)
            if (d.line < 1 || d.column < 1)
                std::abort();
    }
    return 0;
}
