// A finding put into words: the message and, where one edit repairs it, the fix.
#pragma once

#include "findings.h"
#include "language.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace quendorak {

struct Edit {
    qsizetype at, length; // in the text, UTF-16 code units
    QString replacement;
};

struct Described {
    QString message;
    std::optional<Edit> fix;
};

Described describe(QStringView text, const Finding &f, const Language &language);

} // namespace quendorak
