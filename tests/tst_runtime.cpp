// The POSIX console runtime: escape sequences on a terminal (a pty from
// script(1)), getch reading one key without Enter or echo there, and clean
// text with no escape at all when redirected.
#include "require.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The terminal that script(1) gave the program: its child's standard input.
QString childTerminal(qint64 scriptPid)
{
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(scriptPid));
    if (!children.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray child = children.readAll().trimmed().split(' ').value(0);
    return child.isEmpty() ? QString() : QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/0").arg(QString::fromLatin1(child)));
}

// Whether the terminal no longer waits for Enter, as getch sets it while it
// waits for a key (the same call turns echo off; the screen shows if not).
bool readsKeysRaw(const QString &terminal)
{
    const int fd = ::open(QFile::encodeName(terminal).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    termios mode;
    const bool raw = ::tcgetattr(fd, &mode) == 0 && (mode.c_lflag & ICANON) == 0;
    ::close(fd);
    return raw;
}

} // namespace

class TestRuntime : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void testOnTerminal();
    void testRedirected();

private:
    QTemporaryDir m_dir;
    QString m_program;
};

void TestRuntime::initTestCase()
{
    QString cc = QStandardPaths::findExecutable(QStringLiteral("cc"));
    QUENDORAK_REQUIRE(!cc.isEmpty(), "no C compiler (cc) on this machine");
    m_program = m_dir.filePath(QStringLiteral("console_calls"));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(cc, {QStringLiteral("-std=c99"), QStringLiteral("-Wall"), QStringLiteral("-Wextra"), QStringLiteral("-Werror"),
                 QStringLiteral("-I"), QStringLiteral(QUENDORAK_RUNTIME_DIR "/posix"), QStringLiteral("-o"), m_program,
                 QStringLiteral(QUENDORAK_FIXTURES_DIR "/console_calls.c")});
    QVERIFY(p.waitForFinished(60000));
    QVERIFY2(p.exitCode() == 0, p.readAll().constData());
}

void TestRuntime::testOnTerminal()
{
    QUENDORAK_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty(), "script(1) is not installed");
    QProcess p;
    p.start(QStringLiteral("script"), {QStringLiteral("-q"), QStringLiteral("-e"), QStringLiteral("-c"), m_program,
                                       QStringLiteral("/dev/null")});
    QVERIFY(p.waitForStarted());
    // The key goes in only once the program waits for it (getch has turned
    // echo and line editing off), so that an echo would show; no Enter
    // follows it.
    QByteArray screen;
    QElapsedTimer timer;
    timer.start();
    while (!screen.contains("ready") && timer.elapsed() < 30000) {
        p.waitForReadyRead(1000);
        screen += p.readAllStandardOutput();
    }
    QVERIFY2(screen.contains("ready"), screen.constData());
    const QString terminal = childTerminal(p.processId());
    QVERIFY2(terminal.startsWith(QLatin1String("/dev/")), qPrintable(terminal));
    QTRY_VERIFY_WITH_TIMEOUT(readsKeysRaw(terminal), 30000);
    p.write("k");
    QVERIFY(p.waitForFinished(30000));
    screen += p.readAllStandardOutput();
    QCOMPARE(p.exitCode(), 0);

    QVERIFY2(screen.contains("\033[93m\033[44m"), screen.constData()); // color 1E: yellow on blue
    QVERIFY(screen.contains("\033[91m"));                               // textcolor(12): light red, background kept
    QVERIFY(screen.contains("\033[4;3H"));                              // gotoxy(3, 4)
    QVERIFY(screen.contains("\033[2J\033[H"));                          // clrscr
    QVERIFY(screen.contains("\033]0;Titre\007"));
    QVERIFY2(screen.contains("ready\r\ngot k"), screen.constData());   // no echo, no Enter needed
    QVERIFY(screen.endsWith("\033[0m"));                                // colours reset at exit
}

void TestRuntime::testRedirected()
{
    QProcess p;
    p.start(m_program, QStringList());
    QVERIFY(p.waitForStarted());
    p.write("xyz");
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(p.readAllStandardOutput(), QByteArray("ready\ngot x\n"));
}

QTEST_GUILESS_MAIN(TestRuntime)
#include "tst_runtime.moc"
