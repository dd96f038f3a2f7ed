// Who owns a name: the first join with a name claims it, and the server
// gives that pupil a personal rejoin code, which every later join with the
// name must bring. Only a salted PBKDF2-SHA256 of the code is kept, in
// pupils/ID/claim (owner-only); a pupil folder without that file (one made
// before codes existed, or never joined) is claimed by its next join, its
// files kept.
#pragma once

#include <QString>

namespace quendorak::serve {

class Claims
{
public:
    static constexpr int codeLength = 8;

    explicit Claims(QString folder);

    // "ABCD-EFGH": 8 characters that cannot be misread, from the system's
    // cryptographic generator.
    static QString newCode();
    // What a pupil typed, as compared: capitals, without spaces or dashes.
    static QString normalized(const QString &typed);

    bool claimed(const QString &id) const;
    // Claims an unclaimed name: its new code, or empty when it was claimed
    // meanwhile (by another instance sharing the folder) or cannot be written.
    QString claim(const QString &id);
    // Replaces the name's code (the teacher's reset, or the pupil's own
    // while in): the new code, empty when it cannot be written.
    QString renew(const QString &id);
    // Whether `typed` is the name's code, compared in constant time.
    bool matches(const QString &id, const QString &typed) const;

private:
    QString file(const QString &id) const;
    QString root;
};

} // namespace quendorak::serve
