// The class's data folder, plain files written atomically (QSaveFile):
//   pupils/ID/name       the pupil's name as entered
//   pupils/ID/program.qdk the pupil's current program, UTF-8
//   pupils/ID/claim      the hash of the name's rejoin code (claims.h)
//   sessions/HASH        "pupil ID" or "teacher": a session (sessions.h)
//   cases/EXERCISE/      the teacher's cases, as for quendorak test
// A pupil's ID is derived from the name, so that a name finds its work
// again, on any machine and in every instance sharing the folder, for whoever
// brings the name's rejoin code; nothing a request holds is ever used as a
// path.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

namespace quendorak::serve {

struct Pupil {
    QString id;
    QString name;
    QDateTime modified;
    qint64 size = 0;
};

class Store
{
public:
    static constexpr qint64 largestProgram = 256 * 1024;

    explicit Store(QString folder);
    // Creates the folders; false with `*error` when it cannot.
    bool open(QString *error);
    QString folder() const { return root; }

    // A name as pupils may write it: 1 to 60 characters, none invisible.
    static QString cleanName(const QString &name);
    // "p" and 24 hex digits of the SHA-256 of the name, case folded.
    static QString pupilId(const QString &cleanName);
    static bool validId(const QString &id);

    bool addPupil(const QString &id, const QString &name);
    QVector<Pupil> pupils() const;
    QString pupilName(const QString &id) const;
    QString program(const QString &id) const;
    // The program's file, for the checker; empty when the pupil has none.
    QString programFile(const QString &id) const;
    bool saveProgram(const QString &id, const QString &text, QString *error);

    // The exercises: the folders under cases/.
    QStringList exercises() const;
    QString exerciseFolder(const QString &name) const; // empty unless listed

private:
    QString pupilFolder(const QString &id) const;
    QString root;
};

} // namespace quendorak::serve
