// Reads a pseudo-code file (UTF-8), converts it and prints the C text.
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
    myQuendorakClass::conversion(text);
    const QByteArray c = text.toUtf8();
    std::fwrite(c.constData(), 1, size_t(c.size()), stdout);
    return 0;
}
