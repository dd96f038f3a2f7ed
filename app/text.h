// The command line's texts are translated in one context, "quendorak":
// Text::tr("...") everywhere, which lupdate reads.
#pragma once

#include <QCoreApplication>

struct Text {
    Q_DECLARE_TR_FUNCTIONS(quendorak)
};
