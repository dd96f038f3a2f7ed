// libFuzzer: arbitrary bytes through the host's decoding, diagnostics and
// conversion, in UTF-8 and in windows-1252; the diagnostics' scan that skips
// what no check needs must find what the scan of every token finds.
#include "convert.h"
#include "scan.h"

#include <tuple>

#include <quendorak/diagnostics.h>

#include <cstdint>
#include <cstdlib>

// The lengths of the lines of a text whose breaks are LF, CR or CRLF.
static QList<qsizetype> lineLengths(QStringView text)
{
    QList<qsizetype> lengths;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\n' && text[i] != u'\r')
            continue;
        lengths.append(i - start);
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lengths.append(text.size() - start);
    return lengths;
}

// Every diagnostic and its fix lie inside the text they were found in.
static void checkPlaces(QStringView text)
{
    const QList<qsizetype> lines = lineLengths(text);
    const auto inside = [&](qsizetype line, qsizetype column, qsizetype length) {
        return line >= 1 && line <= lines.size() && column >= 1 && length >= 0
            && column - 1 + length <= lines.at(line - 1) + 1;
    };
    for (const quendorak::Diagnostic &d : quendorak::diagnose(text)) {
        if (!inside(d.line, d.column, 0) || d.code.isEmpty() || d.message.isEmpty())
            std::abort();
        if (d.fix && !inside(d.fix->line, d.fix->column, d.fix->length))
            std::abort();
    }
}

static void checkSkipping(QStringView text)
{
    quendorak::Enabled all;
    all.fill(true);
    const quendorak::ScanResult a = quendorak::scan(text, all, 1000, true), b = quendorak::scan(text, all, 1000, false);
    if (a.total != b.total || a.findings.size() != b.findings.size())
        std::abort();
    for (std::size_t i = 0; i < a.findings.size(); ++i) {
        const quendorak::Finding &x = a.findings[i], &y = b.findings[i];
        if (std::tie(x.at, x.length, x.check, x.rule, x.detail, x.handleAt, x.handleEnd)
            != std::tie(y.at, y.length, y.check, y.rule, y.detail, y.handleAt, y.handleEnd))
            std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const auto utf8 = Codec::forName(QStringLiteral("utf-8"));
    static const auto cp1252 = Codec::forName(QStringLiteral("windows-1252"));
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const WarningRequest request {QStringLiteral("fuzz"), {}, 1000};
    for (const Codec *codec : {utf8.get(), cp1252.get()}) {
        Converted c = convertBytes(bytes, *codec, &request);
        if (c.error.isEmpty() == false && !c.output.isEmpty())
            std::abort(); // a failure must produce nothing
        if (c.warnings().total < c.warnings().shown.size())
            std::abort();
        const Codec::Decoded decoded = codec->decode(bytes);
        if (decoded.error.isEmpty()) {
            checkPlaces(decoded.text);
            checkSkipping(decoded.text);
        }
    }
    return 0;
}
