#include <quendorak/quendorak.h>

#include "probe.h"
#include "rewrite.h"

QString myQuendorakClass::conversion(QString &source)
{
    const std::u16string_view text(reinterpret_cast<const char16_t *>(source.constData()),
                                   std::size_t(source.size()));

    // The probe looks at the text as passed in; its header line, if any,
    // goes above everything and passes through the rules with the rest.
    const std::u16string_view head =
        quendorak::needsConsoleHeader(text) ? quendorak::consoleHeaderLine() : std::u16string_view();

    // Everything is built in a new text; `source` changes only by the
    // assignment below, which cannot fail, so a failure leaves it intact.
    QString result = quendorak::applyRules(head, source);
    source = result;
    return result;
}
