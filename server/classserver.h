// The class's web server: the page and its files, joining with the class
// code, the pupils' WebSockets, and the teacher's requests.
#pragma once

#include "claims.h"
#include "grading.h"
#include "options.h"
#include "runqueue.h"
#include "sessions.h"
#include "store.h"

#include <QHash>
#include <QHttpServer>
#include <QObject>
#include <QTimer>

#include <map>

class QTcpServer;

namespace quendorak::serve {

class PupilConnection;

class ClassServer : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 largestBody = 64 * 1024;

    explicit ClassServer(ServeOptions options, QObject *parent = nullptr);
    ~ClassServer() override;
    // Opens the data folder and listens; the port, 0 with `*error` set.
    quint16 start(QString *error);
    // Opens the data folder and answers the connections that `connections`
    // (listening; then the server's) accepts: the fuzzer hands it its own.
    // False with `*error` set.
    bool serve(QTcpServer *connections, QString *error);
    // Saves every pupil's unsaved text (before the server stops).
    void saveAll();

private:
    void routePages();
    void routePupils();
    void routeTeacher();
    void acceptWebSockets();
    // Logging out, and the sessions that end while their page is open
    // (sessionroutes.cpp).
    void routeSessions();
    void checkSessions();
    // Joining, which claims a name or needs its rejoin code, and the new
    // codes of the pupil and of the teacher's reset (claimroutes.cpp).
    void routeClaims();
    QHttpServerResponse join(const QHttpServerRequest &request);
    bool rejoinAccepted(const QHttpServerRequest &request, const QString &id, const QJsonObject &body,
                        QHttpServerResponse *refusal);
    // Ends the open pages whose session is over now.
    void endClosedSessions();
    QString sessionOf(const QHttpServerRequest &request, const char *cookieName) const;
    QString pupilOf(const QHttpServerRequest &request) const;
    bool teacherOf(const QHttpServerRequest &request) const;
    // The body of a teacher's POST; false with `*refusal` when it is not one.
    bool teacherBody(const QHttpServerRequest &request, QJsonObject *body, QHttpServerResponse *refusal) const;
    // Whether the body's "code" is `code`; wrong codes are counted per
    // address, and refused with `wrong`, which says which code it was.
    bool codeAccepted(const QHttpServerRequest &request, const QJsonObject &body, const QString &code,
                      const QString &wrong, QHttpServerResponse *refusal);

    ServeOptions options;
    Store store;
    Claims claims;
    Sessions sessions;
    RunQueue queue;
    Grading grading;
    QHttpServer http;
    std::map<QString, RateLimit> runLimits; // per pupil; its nodes stay where they are
    // Wrong codes per address, so that codes are not guessed; a whole
    // class behind one address joins freely with the right one.
    std::map<QString, RateLimit> failedCodes{};
    // Wrong rejoin codes per name and per address, so that a classmate's
    // code is not guessed.
    std::map<QString, RateLimit> failedRejoinsOfName;
    std::map<QString, RateLimit> failedRejoinsFrom;
    QList<PupilConnection *> connections;
    QHash<PupilConnection *, QByteArray> connectionTokens; // the session each came with
    QTimer sessionCheck;
    int sessionChecks = 0;
};

} // namespace quendorak::serve
