/*
 * Keeps pupils' names and programs, and the exercises' cases, as plain files under one root folder
 * whose subfolders open() makes. A name goes through cleanName() to pupilId(), and the id then
 * names the pupil's folder; the methods that read or write a pupil's files test the id with
 * validId() before building a path. Nothing is cached in memory, so a call sees what is on the
 * disk at that moment.
 */
#include "store.h"
#include "servetext.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace quendorak::serve {

namespace {

bool writeAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    // QSaveFile writes to a temporary file and renames it on commit(), so a failed or short write
    // leaves the old file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// A file longer than the limit is cut there, and a missing one reads as empty.
QByteArray readSmall(const QString &path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(limit);
}

} // namespace

Store::Store(QString folder)
    : root(std::move(folder))
{
}

bool Store::open(QString *error)
{
    QDir dir(root);
    for (const char *sub : {"pupils", "sessions", "cases"}) {
        if (!dir.mkpath(QString::fromLatin1(sub))) {
            *error = ServeText::tr("cannot create %1").arg(dir.filePath(QString::fromLatin1(sub)));
            return false;
        }
    }
    // Sessions are secrets of a kind: only this user reads them.
    QFile::setPermissions(dir.filePath(QStringLiteral("sessions")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

QString Store::cleanName(const QString &name)
{
    const QString simple = name.simplified();
    // simplified() has already trimmed the ends and made each run of blanks one space, so "a   b"
    // counts as 3 of the 60.
    if (simple.isEmpty() || simple.size() > 60)
        return QString();
    for (const QChar c : simple)
        if (!c.isPrint())
            return QString();
    return simple;
}

QString Store::pupilId(const QString &cleanName)
{
    // Case is folded first, so ANA and Ana get the same id. Of the 64 hex digits 24 are kept, the
    // length validId() expects.
    const QByteArray hash = QCryptographicHash::hash(cleanName.toCaseFolded().toUtf8(), QCryptographicHash::Sha256);
    return QLatin1Char('p') + QString::fromLatin1(hash.toHex().left(24));
}

bool Store::validId(const QString &id)
{
    static const QRegularExpression form(QStringLiteral("^p[0-9a-f]{24}$"));
    return form.match(id).hasMatch();
}

QString Store::pupilFolder(const QString &id) const
{
    // Gone in release builds, so callers must have tested the id themselves.
    Q_ASSERT(validId(id));
    return QDir(root).filePath(QStringLiteral("pupils/") + id);
}

bool Store::addPupil(const QString &id, const QString &name)
{
    if (!validId(id) || !QDir().mkpath(pupilFolder(id)))
        return false;
    const QString file = QDir(pupilFolder(id)).filePath(QStringLiteral("name"));
    // An existing name file is left alone: the first spelling stays when the same id is added
    // again.
    return QFileInfo::exists(file) || writeAtomically(file, name.toUtf8(), nullptr);
}

QVector<Pupil> Store::pupils() const
{
    QVector<Pupil> list;
    const QStringList ids = QDir(QDir(root).filePath(QStringLiteral("pupils"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &id : ids) {
        if (!validId(id))
            continue;
        Pupil p;
        p.id = id;
        p.name = pupilName(id);
        // Without a saved program the size is 0 and the date invalid; the pupil is still listed.
        const QFileInfo program(QDir(pupilFolder(id)).filePath(QStringLiteral("program.qdk")));
        p.modified = program.lastModified();
        p.size = program.size();
        list.push_back(p);
    }
    std::sort(list.begin(), list.end(), [](const Pupil &a, const Pupil &b) { return a.name.localeAwareCompare(b.name) < 0; });
    return list;
}

QString Store::pupilName(const QString &id) const
{
    if (!validId(id))
        return QString();
    return QString::fromUtf8(readSmall(QDir(pupilFolder(id)).filePath(QStringLiteral("name")), 1024));
}

QString Store::program(const QString &id) const
{
    if (!validId(id))
        return QString();
    return QString::fromUtf8(readSmall(QDir(pupilFolder(id)).filePath(QStringLiteral("program.qdk")), largestProgram));
}

QString Store::programFile(const QString &id) const
{
    if (!validId(id))
        return QString();
    const QString file = QDir(pupilFolder(id)).filePath(QStringLiteral("program.qdk"));
    return QFileInfo::exists(file) ? file : QString();
}

bool Store::saveProgram(const QString &id, const QString &text, QString *error)
{
    // A valid id with no folder yet gets one here; only a malformed id or a failing mkpath() is
    // refused.
    if (!validId(id) || !QDir().mkpath(pupilFolder(id))) {
        *error = ServeText::tr("no such pupil");
        return false;
    }
    return writeAtomically(QDir(pupilFolder(id)).filePath(QStringLiteral("program.qdk")), text.toUtf8(), error);
}

QStringList Store::exercises() const
{
    return QDir(QDir(root).filePath(QStringLiteral("cases"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QString Store::exerciseFolder(const QString &name) const
{
    // Only a name read from the folder itself, compared whole.
    const QStringList names = exercises();
    // A name such as ../pupils is not in the list, so it gives an empty string and does not become
    // a path.
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? QString() : QDir(root).filePath(QStringLiteral("cases/") + *found);
}

} // namespace quendorak::serve
