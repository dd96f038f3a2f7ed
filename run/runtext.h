// The run library's texts share the command line's context, "quendorak".
#pragma once

#include <QCoreApplication>

namespace quendorak::run {

struct RunText {
    Q_DECLARE_TR_FUNCTIONS(quendorak)
};

} // namespace quendorak::run
