// The pupil's flowchart and step-by-step session, over the pupil's socket.
#include "flowchartanswer.h"
#include "pupilconnection.h"
#include "servetext.h"
#include "stepsession.h"

#include <QJsonObject>
#include <QWebSocket>

namespace quendorak::serve {

namespace {

// A terminal's size from a message; out of range, the usual one.
QPair<int, int> terminalSize(const QJsonObject &message)
{
    const int columns = message.value(QLatin1String("columns")).toInt();
    const int rows = message.value(QLatin1String("rows")).toInt();
    // Each side is judged alone: 1200 columns and 50 rows give 80 by 50. A missing value reads as
    // 0 and so takes the usual size too.
    return {columns > 0 && columns < 1000 ? columns : 80, rows > 0 && rows < 1000 ? rows : 24};
}

} // namespace

// Returns whether the message was dealt with here. Flowchart, step-start and step always are, with
// or without a session; stop, input and resize only while a session exists, so that otherwise the
// caller can give them to an ordinary run.
bool PupilConnection::handleViews(const QString &type, const QJsonObject &message)
{
    if (type == QLatin1String("flowchart")) {
        // Made at the first request and kept for the later ones; as a child of the connection it
        // goes with it.
        if (!chart) {
            chart = new FlowchartAnswer(bubblewrap, this);
            connect(chart, &FlowchartAnswer::answered, this, &PupilConnection::send);
        }
        // Draws the text of the last accepted edit; the message itself brings only the language.
        chart->ask(text, message.value(QLatin1String("language")).toString(), language);
    } else if (type == QLatin1String("step-start")) {
        const auto [columns, rows] = terminalSize(message);
        startSteps(columns, rows);
    } else if (type == QLatin1String("step")) {
        static const QHash<QString, StepMove> moves = {{QStringLiteral("next"), StepMove::Next},
                                                       {QStringLiteral("in"), StepMove::In},
                                                       {QStringLiteral("out"), StepMove::Out},
                                                       {QStringLiteral("continue"), StepMove::Continue}};
        // Compared with the end before it is dereferenced; an unknown "how" gets an error and
        // moves nothing.
        const auto how = moves.constFind(message.value(QLatin1String("how")).toString());
        if (!stepper)
            error(ServeText::tr("no step-by-step session: start one first"));
        else if (how == moves.constEnd())
            error(ServeText::tr("a step is 'next', 'in', 'out' or 'continue'"));
        else
            stepper->move(*how);
    } else if (!stepper) {
        return false;
    } else if (type == QLatin1String("stop")) {
        stepper->stop(); // answered by step-ended, which gives back its place
    } else if (type == QLatin1String("input")) {
        stepper->write(message.value(QLatin1String("data")).toString().toUtf8());
    } else if (type == QLatin1String("resize")) {
        const auto [columns, rows] = terminalSize(message);
        stepper->resize(columns, rows);
    } else {
        return false;
    }
    return true;
}

void PupilConnection::startSteps(int columns, int rows)
{
    if (!mayStart())
        return;
    // Made before a place is granted, unlike a run's ProgramRun, so that a stop sent while waiting
    // already finds a session to stop.
    stepper = new StepSession(bubblewrap, StepLimits{}, language, this);
    const StepWorker *events = stepper->events();
    // All connected before ask() below, which may start the session before it returns.
    connect(events, &StepWorker::built, this, [this](bool ok, const QString &messages, const QString &why) {
        sendBuilt(ok, messages, why, QStringLiteral("step-started"));
    });
    connect(events, &StepWorker::output, this, &PupilConnection::forward);
    // Taken by value, so the type can be added to this copy before it is sent.
    connect(events, &StepWorker::at, this, [this](QJsonObject step) {
        step.insert(QStringLiteral("type"), QStringLiteral("step-at"));
        send(step);
    });
    connect(events, &StepWorker::ended, this, [this](const QString &how, int code, const QString &detail) {
        send({{QStringLiteral("type"), QStringLiteral("step-ended")}, {QStringLiteral("how"), how},
              {QStringLiteral("code"), code}, {QStringLiteral("detail"), detail}});
        stepper->stop();
        stepper->deleteLater();
        // Cleared before release(), which may start another owner's work at once. From here on
        // stop, input and resize are no longer taken by handleViews().
        stepper = nullptr;
        queue.release(this);
    });
    const QString source = text;
    // The queue watches only the connection, which can outlive the session; the QPointer turns
    // null when the session is deleted, and a place granted after that starts nothing.
    QPointer<StepSession> session = stepper;
    queue.ask(
        this, [session, source, columns, rows] { if (session) session->start(source, columns, rows); },
        [this](int position) { sendQueued(position); });
}

} // namespace quendorak::serve
