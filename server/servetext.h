// The server's texts, in the command line's context, "quendorak".
#pragma once

#include <QCoreApplication>

namespace quendorak::serve {

struct ServeText {
    Q_DECLARE_TR_FUNCTIONS(quendorak)
};

} // namespace quendorak::serve
