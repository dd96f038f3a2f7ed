// One pupil's WebSocket: the protocol of the page. Text messages are JSON
// objects with a "type"; the program's terminal output goes as binary
// messages, its bytes as they came.
//   page -> server: edit {text}, run {columns, rows}, input {data},
//                   resize {columns, rows}, stop, and hover and complete
//                   (languageanswers.h)
//   server -> page: hello {name, text}, preview {c, diagnostics,
//                   total}, saved, queued {position}, built {ok, messages},
//                   started, ended {how, code, detail}, error {message}
// The flowchart and step by step (pupilviews.cpp):
//   page -> server: flowchart {language}, step-start {columns, rows},
//                   step {how: "next" | "continue"}; stop, input and resize
//                   go to the step session while there is one
//   server -> page: flowchart {svg | error}, queued, built, step-started,
//                   step-at {line, frames, columns, row}, step-ended {how, code, detail}
#pragma once

#include "runqueue.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>

class QTranslator;
class QWebSocket;

namespace quendorak::serve {

class FlowchartAnswer;
class ProgramRun;
class StepSession;
class Store;

class PupilConnection : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 largestMessage = 1024 * 1024;

    PupilConnection(std::unique_ptr<QWebSocket> socket, QString pupil, Store &store, RunQueue &queue,
                    RateLimit &runs, QString bubblewrap, QObject *parent = nullptr);
    ~PupilConnection() override;
    // Writes the program if it changed since it was last saved.
    void save();
    // Milliseconds since the page last sent anything.
    qint64 idle() const { return lastMessage.elapsed(); }
    // Saves and closes the socket with sessionEndedCode: the session is over
    // (logged out, or unused too long), the page goes back to its join form.
    void endSession();
    static constexpr int sessionEndedCode = 4001;

signals:
    void closed();

private:
    void received(const QString &message);
    void handle(const QJsonObject &message);
    void send(const QJsonObject &message);
    void error(const QString &text);
    void edit(const QString &text);
    void startRun(int columns, int rows);
    // Whether a run or a step session may start now (else the pupil is told why).
    bool mayStart();
    void sendBuilt(bool ok, const QString &messages, const QString &why, const QString &startedType);
    void forward(const QByteArray &bytes);
    void sendQueued(int position);
    bool handleViews(const QString &type, const QJsonObject &message);
    void startSteps(int columns, int rows, const QList<int> &breakpoints);

    std::unique_ptr<QWebSocket> socket;
    QString pupil;
    Store &store;
    RunQueue &queue;
    RateLimit &runs;
    QString bubblewrap;
    QString text;
    bool dirty = false;
    QTimer autosave;
    ProgramRun *program = nullptr;
    StepSession *stepper = nullptr;
    FlowchartAnswer *chart = nullptr;
    // At most this many messages a second; past them, an error and nothing done.
    int messagesThisSecond = 0;
    QElapsedTimer second;
    QElapsedTimer lastMessage;
    // The page's language (its "lang" when it connected), for the
    // diagnostics and every message to it.
    const QTranslator *language;
};

} // namespace quendorak::serve
