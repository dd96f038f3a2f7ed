/*
 * Builds the server's options from the command line, the environment and defaults, ending the
 * process with a message at the first bad value. For the two codes, an option wins over the
 * environment, and generation comes last. Given codes are checked before missing ones are
 * generated, and the two are compared once both are settled.
 */
#include "options.h"
#include "servetext.h"

#include "contained.h"

#include <QCommandLineParser>
#include <QDir>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace quendorak::serve {

namespace {

// Never returns, so the parsing code needs no return after calling it and can rely on the checked
// condition from there on.
[[noreturn]] void usage(const QString &message)
{
    std::fprintf(stderr, "%s\n", qPrintable(ServeText::tr("quendorak serve: %1").arg(message)));
    std::exit(2);
}

// "127.0.0.1:8080", "[::]:8080", "0.0.0.0:80", or a port alone.
bool parseListen(const QString &text, QHostAddress *address, quint16 *port)
{
    // The last colon is the separator, so an IPv6 address keeps its own: "[::1]:8080" splits into
    // "[::1]" and "8080". With no colon the index is -1, and mid(0) below takes the whole text as
    // the port.
    const int colon = int(text.lastIndexOf(QLatin1Char(':')));
    QString host = colon < 0 ? QStringLiteral("127.0.0.1") : text.left(colon);
    // QHostAddress parses the address without its brackets.
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    bool ok = false;
    const uint number = text.mid(colon + 1).toUInt(&ok);
    // Checked before the narrowing to quint16, where 65536 would turn into 0.
    if (!ok || number == 0 || number > 65535)
        return false;
    // setAddress() parses numeric addresses and looks up no names, so this one is translated by
    // hand.
    if (host == QLatin1String("localhost"))
        host = QStringLiteral("127.0.0.1");
    if (!address->setAddress(host))
        return false;
    *port = quint16(number);
    return true;
}

bool acceptableCode(const QString &code)
{
    if (code.size() < 6 || code.size() > 64)
        return false;
    // The range runs from "!" to "~", which leaves out the space and control characters.
    for (const QChar c : code)
        if (c.unicode() < 0x21 || c.unicode() > 0x7e)
            return false;
    return true;
}

} // namespace

QString generateCode(int length)
{
    // I, L, O, 0 and 1 are left out because they are easily mistaken for one another when read or
    // copied.
    static const char alphabet[] = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
    QString code;
    // sizeof counts the closing zero byte, so the bound is 31 and the index runs from 0 to 30.
    // system() draws from the operating system's secure generator.
    for (int i = 0; i < length; ++i)
        code += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet - 1))]);
    return code;
}

QString maskedCode(const QString &code)
{
    // "ABCD2345" becomes "AB…".
    return code.left(2) + QStringLiteral("\u2026");
}

ServeOptions parseServeOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(ServeText::tr("A classroom server: pupils write, convert and run pseudo-code in a browser."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption listen(QStringLiteral("listen"), ServeText::tr("Address and port to listen on (default 127.0.0.1:8080)."), QStringLiteral("ADDR:PORT"));
    const QCommandLineOption data(QStringLiteral("data"), ServeText::tr("Folder of the pupils' work (default: the user's data folder)."), QStringLiteral("DIR"));
    const QCommandLineOption code(QStringLiteral("code"), ServeText::tr("The class code pupils enter (default: one is generated; also $QUENDORAK_CLASS_CODE)."), QStringLiteral("CODE"));
    const QCommandLineOption teacher(QStringLiteral("teacher-code"), ServeText::tr("The teacher's code (default: one is generated; also $QUENDORAK_TEACHER_CODE)."), QStringLiteral("CODE"));
    const QCommandLineOption runs(QStringLiteral("runs"), ServeText::tr("Programs running at once (default: the cores)."), QStringLiteral("N"));
    const QCommandLineOption sessionHours(QStringLiteral("session-hours"), ServeText::tr("Hours unused after which a pupil or the teacher enters again (default 12)."), QStringLiteral("HOURS"));
    parser.addOptions({listen, data, code, teacher, runs, sessionHours});
    // process() ends the program itself for --help, --version and unknown options.
    parser.process(arguments);
    if (!parser.positionalArguments().isEmpty())
        usage(ServeText::tr("unexpected argument '%1'").arg(parser.positionalArguments().first()));

    ServeOptions o;
    if (parser.isSet(listen) && !parseListen(parser.value(listen), &o.address, &o.port))
        usage(ServeText::tr("--listen wants ADDR:PORT, such as 0.0.0.0:8080, not '%1'").arg(parser.value(listen)));
    o.data = parser.isSet(data) ? parser.value(data)
        : QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("quendorak/class"));
    // Must come before absolutePath(), which would turn an empty name into the current folder.
    if (o.data.isEmpty())
        usage(ServeText::tr("--data names no folder"));
    o.data = QDir(o.data).absolutePath();

    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An unset variable reads as empty, which counts as no code. An option given with an empty
    // value also counts as none, and the environment is then not consulted.
    o.classCode = parser.isSet(code) ? parser.value(code) : environment.value(QStringLiteral("QUENDORAK_CLASS_CODE"));
    o.teacherCode = parser.isSet(teacher) ? parser.value(teacher) : environment.value(QStringLiteral("QUENDORAK_TEACHER_CODE"));
    if (!o.classCode.isEmpty() && !acceptableCode(o.classCode))
        usage(ServeText::tr("a class code has 6 to 64 visible ASCII characters"));
    if (!o.teacherCode.isEmpty() && !acceptableCode(o.teacherCode))
        usage(ServeText::tr("a teacher code has 6 to 64 visible ASCII characters"));
    // The class code can remain empty only when localOnly() holds; the teacher's code below is
    // generated in either case.
    if (o.classCode.isEmpty() && !o.localOnly())
        o.classCode = generateCode(8);
    if (o.teacherCode.isEmpty())
        o.teacherCode = generateCode(12);
    // Both codes are final here, so a given code is compared with a generated one too.
    if (!o.classCode.isEmpty() && o.classCode == o.teacherCode)
        usage(ServeText::tr("the class code and the teacher code must differ"));

    // Qt returns 1 when it cannot detect the number of cores, so the default is at least one run.
    o.runs = QThread::idealThreadCount();
    if (parser.isSet(runs)) {
        bool ok = false;
        o.runs = parser.value(runs).toInt(&ok);
        // A failed toInt() returns 0, and `ok` tells it from a number that was typed.
        if (!ok || o.runs < 1 || o.runs > 1024)
            usage(ServeText::tr("--runs wants a number from 1 to 1024"));
    }
    if (parser.isSet(sessionHours)) {
        bool ok = false;
        const int hours = parser.value(sessionHours).toInt(&ok);
        if (!ok || hours < 1 || hours > 8760)
            usage(ServeText::tr("--session-hours wants a number of hours from 1 to 8760"));
        // Hours become seconds: 12 gives 43200.
        o.sessionIdle = qint64(hours) * 3600;
    }
    o.bubblewrap = run::findBubblewrap();
    return o;
}

} // namespace quendorak::serve
