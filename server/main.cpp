// quendorak-serve, which `quendorak serve` runs: the classroom server.
#include "serve.h"

#include "translator.h"

#include <QCoreApplication>

// The application object must exist before translations are installed and arguments read; what
// serve() returns becomes the exit status.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quendorak serve"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUENDORAK_VERSION));
    installTranslations(app);
    return quendorak::serve::serve(app.arguments());
}
