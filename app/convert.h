// One input's bytes to the C text's bytes: decoding, diagnostics, the
// library's conversion, line breaks and byte-order mark, encoding.
#pragma once

#include "codec.h"
#include "warnings.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <future>

struct Converted {
    QByteArray output;
    QString error; // empty on success, else why nothing was produced

    // None looked for when not asked. A large text's warnings may still be
    // looked for on a thread of their own: this waits for them, so that
    // the output can be written meanwhile.
    const Warnings &warnings()
    {
        if (pending.valid())
            found = pending.get();
        return found;
    }

    Warnings found;
    std::future<Warnings> pending;
};

// Takes the bytes by value so that they can be released once decoded.
// With no request, no diagnostics are looked for. A large text is converted
// on up to `threads` threads.
Converted convertBytes(QByteArray input, const Codec &codec, const WarningRequest *warnings = nullptr, int threads = 1);


