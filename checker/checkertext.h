// The checker's texts, in the command line's translation context.
#pragma once

#include <QCoreApplication>

namespace quendorak::checker {

struct CheckerText {
    Q_DECLARE_TR_FUNCTIONS(quendorak)
};

} // namespace quendorak::checker
