#include "convert.h"

#include "linebreaks.h"
#include "pieces.h"
#include "stream.h"
#include "tasks.h"


namespace {

constexpr qsizetype parallelFrom = 1024 * 1024;

} // namespace

Converted convertBytes(QByteArray input, const Codec &codec, const WarningRequest *warnings, int threads)
{
    Converted result;
    Codec::Decoded decoded = decodeInPieces(codec, input, threads);
    input = QByteArray();
    if (!decoded.error.isEmpty()) {
        result.error = decoded.error;
        return result;
    }
    QString text = std::move(decoded.text);
    // A large text's warnings are looked for on a thread of their own while
    // it converts, encodes and is written; the thread keeps its own
    // reference to the text it reads.
    if (warnings && text.size() >= parallelFrom) {
        result.pending = startTask([original = text, request = *warnings] {
            return collectWarnings(original, request);
        });
    } else if (warnings) {
        result.found = collectWarnings(text, *warnings);
    }
    const bool crlf = allLineBreaksCrlf(text);
    // A byte-order mark stays first, above any header line the conversion
    // puts on top.
    result.output = convertAndEncodeInPieces(text, codec, decoded.bom, crlf, threads);
    return result;
}

Converted convertAndStream(QString text, const QByteArray &bom, const Codec &codec, const WarningRequest *warnings,
                           int threads, const QString &output)
{
    Converted result;
    if (warnings) {
        result.pending = startTask([original = text, request = *warnings] {
            return collectWarnings(original, request);
        });
    }
    result.written = std::make_unique<OutputStream>(output);
    OutputStream &out = *result.written;
    const ByteSink sink = [&out](const QByteArray &bytes) {
        out.write(bytes);
        return !out.failed();
    };
    if (!out.failed() && !convertAndWriteInPieces(text, codec, bom, threads, sink) && !out.failed()) {
        // The pieces' results did not have the form they rely on: the whole
        // text's conversion instead.
        out.rewind();
        out.write(convertAndEncodeInPieces(text, codec, bom, allLineBreaksCrlf(text), threads));
    }
    return result;
}
