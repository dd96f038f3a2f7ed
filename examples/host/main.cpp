// Reads a pseudo-code file (UTF-8), prints its diagnostics on standard
// error ("LINE:COL: CODE: MESSAGE") and its C text on standard output.
#include <quendorak/diagnostics.h>
#include <quendorak/quendorak.h>

#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(file.errorString()));
        return 1;
    }
    QString text = QString::fromUtf8(file.readAll());
    for (const quendorak::Diagnostic &d : quendorak::diagnose(text))
        std::fprintf(stderr, "%lld:%lld: %s: %s\n", static_cast<long long>(d.line), static_cast<long long>(d.column),
                     qPrintable(d.code), qPrintable(d.message));
    myQuendorakClass::conversion(text);
    const QByteArray c = text.toUtf8();
    std::fwrite(c.constData(), 1, size_t(c.size()), stdout);
    return 0;
}
