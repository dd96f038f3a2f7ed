/*
 * Keeps login sessions as files, one per token, so that they outlast the process. file() turns a
 * token into a path, over() compares the file's age with the idle time, and the public methods are
 * built on these. No session is held in memory, so each call looks at the disk again and sees what
 * other instances did.
 */
#include "sessions.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quendorak::serve {

namespace {

constexpr qint64 touchEvery = 60; // seconds

} // namespace

Sessions::Sessions(QString folder_, qint64 idleSeconds_)
    : folder(QDir(folder_).filePath(QStringLiteral("sessions"))), idleSeconds(idleSeconds_)
{
}

QString Sessions::file(const QByteArray &token) const
{
    if (token.isEmpty() || token.size() > 128)
        return QString();
    // The hash gives 64 hex digits whatever the cookie holds, so a token cannot shape the path.
    return QDir(folder).filePath(QString::fromLatin1(QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex()));
}

bool Sessions::over(const QString &path) const
{
    const QFileInfo info(path);
    // An age equal to idleSeconds is still open: with 3600, the session is over at 3601 seconds.
    return !info.exists() || info.lastModified().secsTo(QDateTime::currentDateTime()) > idleSeconds;
}

bool Sessions::add(const QByteArray &token, const QString &who)
{
    QSaveFile saved(file(token));
    const QByteArray bytes = who.toUtf8();
    return !token.isEmpty() && saved.open(QIODevice::WriteOnly) && saved.write(bytes) == bytes.size() && saved.commit();
}

QString Sessions::who(const QByteArray &token) const
{
    const QString path = file(token);
    if (path.isEmpty())
        return QString();
    if (over(path)) {
        QFile::remove(path);
        return QString();
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QString who = QString::fromUtf8(f.read(256));
    f.close();
    touch(token);
    return who;
}

bool Sessions::open(const QByteArray &token) const
{
    const QString path = file(token);
    return !path.isEmpty() && !over(path);
}

void Sessions::touch(const QByteArray &token) const
{
    const QString path = file(token);
    // A missing file has no valid time and secsTo() then gives 0, so touch() returns here; opening
    // it ReadWrite would bring a forgotten session back as an empty file.
    if (path.isEmpty() || QFileInfo(path).lastModified().secsTo(QDateTime::currentDateTime()) < touchEvery)
        return;
    QFile f(path);
    if (f.open(QIODevice::ReadWrite))
        f.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
}

void Sessions::forget(const QByteArray &token)
{
    const QString path = file(token);
    if (!path.isEmpty())
        QFile::remove(path);
}

void Sessions::forgetAll(const QString &who, const QByteArray &keep)
{
    const QDir dir(folder);
    // With no token to keep, `kept` is empty and equals no file's name, so none is spared.
    const QString kept = keep.isEmpty() ? QString() : QFileInfo(file(keep)).fileName();
    const QByteArray wanted = who.toUtf8();
    for (const QString &name : dir.entryList(QDir::Files)) {
        QFile f(dir.filePath(name));
        if (name != kept && f.open(QIODevice::ReadOnly) && f.read(256) == wanted) {
            f.close();
            f.remove();
        }
    }
}

void Sessions::purge()
{
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files))
        if (over(dir.filePath(name)))
            QFile::remove(dir.filePath(name));
}

} // namespace quendorak::serve
