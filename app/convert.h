// One input's bytes to the C text's bytes: decoding, diagnostics, the
// library's conversion, line breaks and byte-order mark, encoding.
#pragma once

#include "codec.h"
#include "output.h"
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
    // Set when the output was written piece by piece: to be committed.
    std::unique_ptr<OutputStream> written;
};

// Takes the bytes by value so that they can be released once decoded.
// With no request, no diagnostics are looked for. A large text is converted
// on up to `threads` threads.
Converted convertBytes(QByteArray input, const Codec &codec, const WarningRequest *warnings = nullptr, int threads = 1);

// A large text, decoded as it was read, converted, encoded and written
// piece by piece into a stream on `output` (see stream.h), its warnings, if
// asked for, looked for on a thread of their own meanwhile. Nothing is
// converted when the output cannot be written.
Converted convertAndStream(QString text, const QByteArray &bom, const Codec &codec, const WarningRequest *warnings,
                           int threads, const QString &output);
