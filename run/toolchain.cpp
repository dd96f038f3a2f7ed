/*
 * Picks the message options for a compiler family, guessed from file names, and prepares the
 * environments that decide the language of the messages. The locale helpers at the top serve both
 * compilerEnvironment() and writesEnglish(). The environments returned are changed copies, so the
 * caller's own stays as it was.
 */
#include "toolchain.h"

#include <QFileInfo>

#ifndef Q_OS_WIN
#include <clocale>
#include <locale.h>
#endif

namespace quendorak::run {

namespace {

// The locale that decides the messages' language, as the C library reads it.
QString messagesLocale(const QProcessEnvironment &environment)
{
    // The order is the precedence: the first variable that is not empty wins, so an empty LC_ALL
    // falls through to LC_MESSAGES.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = environment.value(QString::fromLatin1(name));
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

bool isPlain(const QString &locale)
{
    return locale.isEmpty() || locale == QLatin1String("C") || locale == QLatin1String("POSIX")
        || locale.startsWith(QLatin1String("C."));
}

#ifndef Q_OS_WIN
// Asks by creating the locale object, which leaves the process's own locale alone.
bool installed(const QString &locale)
{
    const locale_t l = newlocale(LC_MESSAGES_MASK, locale.toLocal8Bit().constData(), locale_t(nullptr));
    if (!l)
        return false;
    freelocale(l);
    return true;
}
#endif

} // namespace

Family guessFamily(const Compiler &compiler)
{
    if (compiler.msvc)
        return Family::Msvc;
    const QString name = QFileInfo(compiler.program).fileName();
    // The compiler may stand behind a launcher: program "ccache" with first argument "clang" gives
    // Clang.
    const QString wrapped = compiler.arguments.isEmpty() ? QString() : QFileInfo(compiler.arguments.first()).fileName();
    return name.contains(QLatin1String("clang")) || wrapped.contains(QLatin1String("clang")) ? Family::Clang : Family::GccJson;
}

// "[{" in the output means that JSON messages were written, so the option was understood and the
// failure lies in the compiled code.
bool refusedJson(const ChildEnd &end)
{
    return end.kind == ChildEnd::Exited && end.code != 0 && !end.output.contains("[{")
        && end.output.contains("diagnostics-format");
}

QStringList messageOptions(Family family)
{
    switch (family) {
    case Family::GccJson:
        return {QStringLiteral("-fdiagnostics-format=json")};
    case Family::Gcc:
        return {QStringLiteral("-fno-diagnostics-show-caret"), QStringLiteral("-fdiagnostics-color=never")};
    case Family::Clang:
        return {QStringLiteral("-fno-caret-diagnostics"), QStringLiteral("-fno-color-diagnostics")};
    case Family::Msvc:
        break;
    }
    return {};
}

QProcessEnvironment compilerEnvironment(const QProcessEnvironment &user)
{
    QProcessEnvironment environment = user;
#ifndef Q_OS_WIN
    const QString locale = messagesLocale(user);
    QString language = user.value(QStringLiteral("LANGUAGE"));
    // "fr_CA.UTF-8" gives "fr_CA", and "de_DE@euro" gives "de_DE".
    if (language.isEmpty() && !isPlain(locale))
        language = locale.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    // Nothing changes when no language is asked for, when the user's locale works by itself, or
    // when C.UTF-8 is not there to replace it.
    if (language.isEmpty() || (!isPlain(locale) && installed(locale)) || !installed(QStringLiteral("C.UTF-8")))
        return environment;
    // gettext follows LANGUAGE in any locale but C and POSIX.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("LANGUAGE"), language);
#endif
    return environment;
}

bool writesEnglish(const QProcessEnvironment &environment)
{
    const QString locale = messagesLocale(environment);
    const QString language = environment.value(QStringLiteral("LANGUAGE"));
    if (locale.isEmpty() || locale == QLatin1String("C") || locale == QLatin1String("POSIX"))
        return true; // gettext ignores LANGUAGE there
    // LANGUAGE is a list by preference: "fr:en" counts as "fr" and gives false. Without it the
    // locale's name decides.
    const QString first = language.isEmpty() ? locale : language.section(QLatin1Char(':'), 0, 0);
    return isPlain(first) || first.startsWith(QLatin1String("en"));
}

QProcessEnvironment englishEnvironment(QProcessEnvironment environment)
{
    environment.remove(QStringLiteral("LANGUAGE"));
    environment.remove(QStringLiteral("LC_MESSAGES"));
    // LC_ALL outranks LANG, which can therefore stay.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    return environment;
}

} // namespace quendorak::run
