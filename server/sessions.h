// Who a browser is: a random token in its HttpOnly cookie, and on the server
// only the token's SHA-256, the name of a file under sessions/ in the data
// folder holding "pupil ID" or "teacher". The file's modification time is the
// session's last use: once it is older than the idle time the session is
// over and its file removed, so a forgotten browser on a school machine does
// not stay in. Several instances sharing the folder share the sessions.
#pragma once

#include <QByteArray>
#include <QString>

namespace quendorak::serve {

class Sessions
{
public:
    Sessions(QString folder, qint64 idleSeconds);

    bool add(const QByteArray &token, const QString &who);
    // Who the token's session is; empty when there is none or it is over.
    // Marks it used.
    QString who(const QByteArray &token) const;
    // Whether the token's session is open, without marking it used.
    bool open(const QByteArray &token) const;
    // Marks it used (at most once a minute on the disk).
    void touch(const QByteArray &token) const;
    // Ends it: logging out.
    void forget(const QByteArray &token);
    // Ends every session of `who` but `keep`'s (a pupil whose rejoin code
    // was renewed).
    void forgetAll(const QString &who, const QByteArray &keep = {});
    // Removes the files of the sessions that are over.
    void purge();

private:
    QString file(const QByteArray &token) const;
    bool over(const QString &path) const;

    QString folder;
    qint64 idleSeconds;
};

} // namespace quendorak::serve
