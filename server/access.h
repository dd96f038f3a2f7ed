// Who may come in: codes compared in constant time, session tokens, cookies,
// and the WebSocket's origin.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace quendorak::serve {

inline constexpr char pupilCookie[] = "quendorak_session";
inline constexpr char teacherCookie[] = "quendorak_teacher";

// 32 random bytes from the system's generator, base64url.
QByteArray newToken();

bool sameCode(const QString &given, const QString &expected);

// The value of cookie `name` in the request's Cookie header; empty if none.
QByteArray cookie(const QByteArray &header, const char *name);

// A Set-Cookie value: HttpOnly, SameSite=Strict, for the whole site, kept
// 30 days; Secure when the page came over https (through a proxy).
QByteArray setCookie(const char *name, const QByteArray &token, bool secure);

// A Set-Cookie value that removes cookie `name` from the browser.
QByteArray clearCookie(const char *name, bool secure);

// Whether a WebSocket's Origin names the host it was sent to: the page
// served here, not another site's script in the pupil's browser.
bool sameOrigin(const QByteArray &origin, const QByteArray &host);

// A header of a request's list, by name, any letter case.
QByteArray header(const QList<QPair<QByteArray, QByteArray>> &headers, const char *name);

// Whether the page came over https, through a proxy that says so.
bool forwardedHttps(const QList<QPair<QByteArray, QByteArray>> &headers);

} // namespace quendorak::serve
