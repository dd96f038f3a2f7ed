// The texts of the decoding and encoding: their own translation context,
// "Encoding", whichever program shows them.
#pragma once

#include <QCoreApplication>

namespace quendorak::text {

struct EncodingText {
    Q_DECLARE_TR_FUNCTIONS(Encoding)
};

} // namespace quendorak::text
