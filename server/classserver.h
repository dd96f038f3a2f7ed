// The class's web server: the page and its files, joining with the class
// code, the pupils' WebSockets, and the teacher's requests.
#pragma once

#include "grading.h"
#include "options.h"
#include "runqueue.h"
#include "store.h"

#include <QHttpServer>
#include <QObject>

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
    // accepts (which the server then owns), listening or not: the fuzzer
    // hands it connections of its own. False with `*error` set.
    bool serve(QTcpServer *connections, QString *error);
    // Saves every pupil's unsaved text (before the server stops).
    void saveAll();

private:
    void routePages();
    void routePupils();
    void routeTeacher();
    void acceptWebSockets();
    QString sessionOf(const QHttpServerRequest &request, const char *cookieName) const;
    QString pupilOf(const QHttpServerRequest &request) const;
    bool teacherOf(const QHttpServerRequest &request) const;
    // Whether the body's "code" is `code`; wrong codes are counted per address.
    bool codeAccepted(const QHttpServerRequest &request, const QJsonObject &body, const QString &code,
                      QHttpServerResponse *refusal);

    ServeOptions options;
    Store store;
    RunQueue queue;
    Grading grading;
    QHttpServer http;
    std::map<QString, RateLimit> runLimits; // per pupil; its nodes stay where they are
    // Wrong codes per address, so that codes are not guessed; a whole
    // class behind one address joins freely with the right one.
    std::map<QString, RateLimit> failedCodes{};
    QList<PupilConnection *> connections;
};

} // namespace quendorak::serve
