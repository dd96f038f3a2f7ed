// libFuzzer: arbitrary bytes through every encoding that gives each byte
// sequence one text. Bytes that decode encode back to the same bytes (the
// byte-order mark included), with CRLF too; bytes that do not are refused
// with the place where the longest valid start of them ends.
#include "codec.h"
#include "linebreaks.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Stateful and multi-byte legacy encodings (ISO-2022-JP, Shift_JIS, ...)
// may write a text back in another of its spellings: they are left out.
const std::vector<std::unique_ptr<Codec>> &codecs()
{
    static const std::vector<std::unique_ptr<Codec>> all = [] {
        std::vector<std::unique_ptr<Codec>> list;
        for (const char *name : {"utf-8", "windows-1252", "latin1", "iso-8859-15", "cp850", "utf-16", "utf-16le",
                                 "utf-16be", "utf-32", "utf-32le", "utf-32be"}) {
            list.push_back(Codec::forName(QString::fromLatin1(name)));
            if (!list.back())
                std::abort(); // every one of them must be known
        }
        return list;
    }();
    return all;
}

// Whether the first `size` bytes are all valid (they may still be refused
// for not coming back the same, or for their byte-order mark).
bool decodes(const Codec &codec, const QByteArray &bytes, qsizetype size)
{
    return !codec.decode(bytes.left(size)).error.startsWith(QLatin1String("not valid "));
}

// The longest start of `bytes` that decodes. A character takes at most
// four bytes, so some start ending in every four bytes before the first
// invalid one decodes, and none after it: a search over those windows.
qsizetype longestValidStart(const Codec &codec, const QByteArray &bytes)
{
    const auto anyIn = [&](qsizetype from) {
        for (qsizetype k = from; k < from + 4 && k <= bytes.size(); ++k)
            if (decodes(codec, bytes, k))
                return true;
        return false;
    };
    qsizetype low = 0, high = bytes.size(); // anyIn(low) holds; find the last such window
    while (low < high) {
        const qsizetype mid = low + (high - low + 1) / 2;
        if (anyIn(mid))
            low = mid;
        else
            high = mid - 1;
    }
    qsizetype valid = low;
    for (qsizetype k = low; k < low + 4 && k <= bytes.size(); ++k)
        if (decodes(codec, bytes, k))
            valid = k;
    return valid;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    for (const auto &codec : codecs()) {
        const Codec::Decoded decoded = codec->decode(bytes);
        if (decoded.error.isEmpty()) {
            if (!bytes.startsWith(decoded.bom) || codec->encode(decoded.text, decoded.bom) != bytes)
                std::abort();
            if (codec->encodeCrlf(decoded.text, decoded.bom) != codec->encode(withCrlf(decoded.text), decoded.bom))
                std::abort();
            continue;
        }
        if (!decoded.text.isEmpty())
            std::abort(); // nothing half decoded
        if (!decoded.error.startsWith(QLatin1String("not valid ")))
            continue; // a missing or contrary byte-order mark, or bytes that would not come back the same
        if (!decodes(*codec, bytes, 0))
            std::abort(); // no bytes at all always decode
        const qsizetype valid = longestValidStart(*codec, bytes);
        if (valid >= bytes.size())
            std::abort();
        const QString before = codec->decode(bytes.left(valid)).text;
        if (before.isEmpty() && valid > 0)
            continue; // that start is refused for another reason: no text to place the error after
        if (!decoded.error.contains(QLatin1String(" at ") + placeAfter(before)))
            std::abort();
    }
    return 0;
}
