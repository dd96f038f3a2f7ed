/*
 * Makes session tokens, carries them in cookies, compares codes and checks where a request came
 * from. A token from newToken goes out through setCookie; on later requests, header finds the
 * Cookie line and cookie picks the token out of it. No function here keeps state.
 */
#include "access.h"

#include <QRandomGenerator>
#include <QUrl>

namespace quendorak::serve {

QByteArray newToken()
{
    // 32 bytes make 44 base64 characters, the last a '='; without it the token has 43.
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char *>(words), sizeof words)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

bool sameCode(const QString &given, const QString &expected)
{
    const QByteArray a = given.toUtf8(), b = expected.toUtf8();
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    // Runs to the end of the expected code wherever the first difference lies, so the time taken
    // does not tell how much of a guess was right.
    for (qsizetype i = 0; i < b.size(); ++i)
        difference |= (unsigned char)(b.at(i) ^ (i < a.size() ? a.at(i) : 0));
    return difference == 0 && !expected.isEmpty();
}

QByteArray cookie(const QByteArray &header, const char *name)
{
    // With '=' in the key, looking for "a" does not find "ab=1".
    const QByteArray key = QByteArray(name) + '=';
    for (const QByteArray &part : header.split(';')) {
        const QByteArray p = part.trimmed();
        if (p.startsWith(key))
            return p.mid(key.size());
    }
    return QByteArray();
}

QByteArray setCookie(const char *name, const QByteArray &token, bool secure)
{
    QByteArray value = QByteArray(name) + '=' + token + "; Path=/; HttpOnly; SameSite=Strict; Max-Age=2592000";
    if (secure)
        value += "; Secure";
    return value;
}

QByteArray clearCookie(const char *name, bool secure)
{
    QByteArray value = QByteArray(name) + "=; Path=/; HttpOnly; SameSite=Strict; Max-Age=0";
    if (secure)
        value += "; Secure";
    return value;
}

bool sameOrigin(const QByteArray &origin, const QByteArray &host)
{
    if (origin.isEmpty() || host.isEmpty())
        return false;
    const QUrl url(QString::fromLatin1(origin));
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return false;
    // QUrl gives an IPv6 host without its brackets, but Host has them: "::1" with port 8080 must
    // become "[::1]:8080".
    QString authority = url.host(QUrl::FullyEncoded);
    if (authority.contains(QLatin1Char(':')))
        authority = QLatin1Char('[') + authority + QLatin1Char(']');
    if (url.port() != -1)
        authority += QLatin1Char(':') + QString::number(url.port());
    return authority.compare(QString::fromLatin1(host), Qt::CaseInsensitive) == 0;
}

QByteArray header(const QList<QPair<QByteArray, QByteArray>> &headers, const char *name)
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return QByteArray();
}

bool forwardedHttps(const QList<QPair<QByteArray, QByteArray>> &headers)
{
    return header(headers, "X-Forwarded-Proto").trimmed().compare("https", Qt::CaseInsensitive) == 0;
}

} // namespace quendorak::serve
