#include "claims.h"
#include "access.h"
#include "options.h"
#include "store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <cstdio>

namespace quendorak::serve {

namespace {

// Slow enough that a copy of the data folder does not give the codes away
// at once, fast enough for a class joining together (about 18 ms each here,
// on the event loop). The fuzzer's build of the server takes fewer, to try
// more requests.
#ifndef QUENDORAK_CLAIM_ITERATIONS
#define QUENDORAK_CLAIM_ITERATIONS 10000
#endif
constexpr int iterations = QUENDORAK_CLAIM_ITERATIONS;
constexpr char scheme[] = "pbkdf2-sha256";

QByteArray derive(const QString &code, const QByteArray &salt, int rounds)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, code.toUtf8(), salt, rounds, 32).toHex();
}

// The line kept for `code`: the scheme, the rounds, a fresh salt, the key.
QByteArray record(const QString &code)
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    const QByteArray salt(reinterpret_cast<const char *>(words), sizeof words);
    return QByteArray(scheme) + ' ' + QByteArray::number(iterations) + ' ' + salt.toHex() + ' '
        + derive(code, salt, iterations) + '\n';
}

// `bytes` in an owner-only file beside `path`, not yet in its place.
bool writeBeside(const QString &path, const QByteArray &bytes, QTemporaryFile *temporary)
{
    temporary->setFileTemplate(path + QStringLiteral(".XXXXXX"));
    temporary->setAutoRemove(true);
    return temporary->open() && temporary->write(bytes) == bytes.size() && temporary->flush();
}

} // namespace

Claims::Claims(QString folder)
    : root(std::move(folder))
{
}

QString Claims::newCode()
{
    const QString code = generateCode(codeLength);
    return code.left(codeLength / 2) + QLatin1Char('-') + code.mid(codeLength / 2);
}

QString Claims::normalized(const QString &typed)
{
    QString code;
    for (const QChar c : typed.left(64))
        if (c.isLetterOrNumber())
            code += c.toUpper();
    return code;
}

QString Claims::file(const QString &id) const
{
    if (!Store::validId(id))
        return QString();
    return QDir(root).filePath(QStringLiteral("pupils/") + id + QStringLiteral("/claim"));
}

bool Claims::claimed(const QString &id) const
{
    const QString path = file(id);
    return !path.isEmpty() && QFile::exists(path);
}

QString Claims::claim(const QString &id)
{
    const QString path = file(id);
    const QString code = newCode();
    QTemporaryFile temporary;
    // Renaming never replaces a claim made meanwhile: the first one stands.
    if (path.isEmpty() || !writeBeside(path, record(normalized(code)), &temporary) || !temporary.rename(path))
        return QString();
    temporary.setAutoRemove(false);
    return code;
}

QString Claims::renew(const QString &id)
{
    const QString path = file(id);
    const QString code = newCode();
    QTemporaryFile temporary;
    if (path.isEmpty() || !writeBeside(path, record(normalized(code)), &temporary))
        return QString();
    temporary.close();
    // rename(2) puts the new claim in place of the old one at once.
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return QString();
    temporary.setAutoRemove(false);
    return code;
}

bool Claims::matches(const QString &id, const QString &typed) const
{
    QFile f(file(id));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> parts = f.read(512).trimmed().split(' ');
    if (parts.size() != 4 || parts.at(0) != scheme)
        return false;
    bool ok = false;
    const int rounds = parts.at(1).toInt(&ok);
    if (!ok || rounds < 1 || rounds > 10 * iterations)
        return false;
    const QString code = normalized(typed);
    return code.size() == codeLength
        && sameCode(QString::fromLatin1(derive(code, QByteArray::fromHex(parts.at(2)), rounds)), QString::fromLatin1(parts.at(3)));
}

} // namespace quendorak::serve
