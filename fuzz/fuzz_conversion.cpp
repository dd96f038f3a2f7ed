// libFuzzer: arbitrary UTF-16 through the conversion, checked against the
// plain chain; texts without patterns or probe words must come back as is.
#include "reference_chain.h"

#include <quendorak/quendorak.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
bool holdsVocabulary(const QString &text)
{
    for (std::string_view w : quendorak::probeWords)
        if (text.contains(reference::latin1(w), Qt::CaseInsensitive))
            return true;
    return text.contains(QLatin1Char('G')) || text.contains(QLatin1Char('['));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString text(int(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, (size / 2) * 2);
    const QString original = text;

    QString source = text;
    const QString result = myQuendorakClass::conversion(source);
    if (result != source)
        std::abort();
    QString chain = original;
    if (reference::conversion(chain) != result)
        std::abort();
    if (!holdsVocabulary(original) && result != original)
        std::abort();
    return 0;
}
