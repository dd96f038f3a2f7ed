// One input's bytes to the C text's bytes: decoding, diagnostics, the
// library's conversion, line breaks and byte-order mark, encoding.
#pragma once

#include "codec.h"
#include "warnings.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct Converted {
    QByteArray output;
    Warnings warnings; // none looked for when not asked
    QString error; // empty on success, else why nothing was produced
};

// Takes the bytes by value so that they can be released once decoded.
// With no request, no diagnostics are looked for.
Converted convertBytes(QByteArray input, const Codec &codec, const WarningRequest *warnings = nullptr);


