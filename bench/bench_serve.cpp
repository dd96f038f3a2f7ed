// A class on quendorak serve: 30 pupils on their WebSockets, each sending a
// change of the program every 200 ms and running it every 10 s, against the
// server started on a free localhost port. Measured from the client's side:
// an edit sent to its diagnostics received, and a run asked to the first
// byte of the program's output. QUENDORAK_BENCH_SECONDS sets how long the
// class lasts (25 s by default).
#include "serveclient.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <vector>

namespace {

constexpr int typingPeriod = 200;  // ms between two changes of one pupil
constexpr int runningPeriod = 10000; // ms between two runs of one pupil

// A short program that prints at once and asks nothing, as a pupil's first
// exercises do, with a keyword in a comment: each change has its warning.
QString program(int pupil, int change)
{
    return QStringLiteral(
               "GDebut\n"
               "    GEntier compteur%2 = 0;\n"
               "    GBoucler {\n"
               "        compteur%2 = compteur%2 + 1;\n"
               "        GAffiche(\"eleve %1 : [%entier]\", compteur%2);\n"
               "        GRevenirLigne\n"
               "    } GTantQue (compteur%2 < 3);\n"
               "    // trois fois GAffiche\n"
               "GFin\n")
        .arg(pupil)
        .arg(change % 7);
}

struct Figures {
    std::vector<double> edits, runs;
    int runsUnanswered = 0;
    int errors = 0;
};

// One pupil: its edits are answered in order, one preview each, so the
// times of the edits not yet answered are a queue.
class Pupil
{
public:
    Pupil(quint16 port, int number, Figures &figures) : client(port), number(number), figures(figures) {}

    bool join() { return client.join(QStringLiteral("Élève %1").arg(number), QString()); }

    void open()
    {
        client.open();
        QObject::connect(client.socket.get(), &QWebSocket::textMessageReceived, [this](const QString &m) { received(m); });
        QObject::connect(client.socket.get(), &QWebSocket::binaryMessageReceived, [this] {
            if (runAsked.isValid()) {
                figures.runs.push_back(double(runAsked.nsecsElapsed()) / 1e6);
                runAsked.invalidate();
            }
        });
    }
    bool ready() const { return previewsBeforeTyping == 0; }

    void startClass()
    {
        auto *random = QRandomGenerator::global();
        inClass = true;
        change(); // the program is there before the first run
        typing.setInterval(typingPeriod);
        QObject::connect(&typing, &QTimer::timeout, [this] { change(); });
        QTimer::singleShot(random->bounded(typingPeriod), &typing, [this] {
            if (inClass)
                typing.start();
        });
        running.setInterval(runningPeriod);
        QObject::connect(&running, &QTimer::timeout, [this] { run(); });
        QTimer::singleShot(random->bounded(runningPeriod), &running, [this] {
            if (!inClass)
                return;
            run();
            running.start();
        });
    }

    void endClass()
    {
        inClass = false;
        typing.stop();
        running.stop();
    }
    bool finished() const { return !programRunning; }
    // A run asked for that did not end by then.
    void countUnfinished() const
    {
        if (programRunning)
            qWarning("pupil %d: a run did not end", number);
        if (programRunning)
            ++figures.runsUnanswered;
    }

private:
    void change()
    {
        ++changes;
        client.send({{QStringLiteral("type"), QStringLiteral("edit")}, {QStringLiteral("text"), program(number, changes)}});
        QElapsedTimer sent;
        sent.start();
        unanswered.push_back(sent);
    }
    void run()
    {
        if (programRunning) // still running from the last time: the pupil waits
            return;
        programRunning = true;
        runAsked.start();
        client.send({{QStringLiteral("type"), QStringLiteral("run")}, {QStringLiteral("columns"), 80}, {QStringLiteral("rows"), 24}});
    }
    void received(const QString &message)
    {
        const QString type = QJsonDocument::fromJson(message.toUtf8()).object().value(QLatin1String("type")).toString();
        if (type == QLatin1String("preview")) {
            if (previewsBeforeTyping > 0) {
                --previewsBeforeTyping; // the one sent with the hello
            } else if (!unanswered.empty()) {
                figures.edits.push_back(double(unanswered.front().nsecsElapsed()) / 1e6);
                unanswered.pop_front();
            }
        } else if (type == QLatin1String("ended")) {
            if (runAsked.isValid()) { // ended without printing: not a figure
                ++figures.runsUnanswered;
                qWarning("pupil %d: the run ended without output: %s", number, qPrintable(message));
                runAsked.invalidate();
            }
            programRunning = false;
        } else if (type == QLatin1String("built") && !message.contains(QLatin1String("\"ok\":true"))) {
            qWarning("pupil %d: %s", number, qPrintable(message));
        } else if (type == QLatin1String("error")) {
            ++figures.errors;
            qWarning("pupil %d: %s", number, qPrintable(message));
        }
    }

    Client client;
    int number;
    Figures &figures;
    int previewsBeforeTyping = 1;
    int changes = 0;
    std::deque<QElapsedTimer> unanswered;
    QElapsedTimer runAsked;
    bool programRunning = false;
    bool inClass = false;
    QTimer typing, running;
};

// The run fails (its exit status too, for the smoke test) when the class
// could not be held at all.
bool failed = false;

void fail(benchmark::State &state, const char *why)
{
    failed = true;
    state.SkipWithError(why);
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    const auto at = values.begin() + long(double(values.size() - 1) * p);
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

void classOfPupils(benchmark::State &state)
{
    const int pupils = int(state.range(0));
    const int seconds = qEnvironmentVariableIsSet("QUENDORAK_BENCH_SECONDS")
        ? qMax(1, qEnvironmentVariableIntValue("QUENDORAK_BENCH_SECONDS")) : 25;
    QTemporaryDir data;
    ServerProcess server;
    if (!data.isValid() || !server.start(data.path())) {
        fail(state, "the server did not start");
        return;
    }
    Figures figures;
    for (auto _ : state) {
        std::vector<std::unique_ptr<Pupil>> everyone;
        for (int i = 0; i < pupils; ++i) {
            everyone.push_back(std::make_unique<Pupil>(server.port, i, figures));
            if (!everyone.back()->join()) {
                fail(state, "a pupil could not join");
                return;
            }
            everyone.back()->open();
        }
        const bool ready = QTest::qWaitFor([&] {
            return std::all_of(everyone.begin(), everyone.end(), [](const auto &p) { return p->ready(); });
        }, 30000);
        if (!ready) {
            fail(state, "a pupil's page did not open");
            return;
        }
        for (auto &p : everyone)
            p->startClass();
        // An event loop of its own: QTest::qWait sleeps 10 ms between its
        // rounds of events, which would be counted in every answer.
        QEventLoop lesson;
        QTimer::singleShot(seconds * 1000, &lesson, &QEventLoop::quit);
        lesson.exec();
        for (auto &p : everyone)
            p->endClass();
        // The runs asked for last are let end.
        const bool allEnded = QTest::qWaitFor([&] {
            return std::all_of(everyone.begin(), everyone.end(), [](const auto &p) { return p->finished(); });
        }, 30000);
        Q_UNUSED(allEnded) // those still running are counted
        for (const auto &p : everyone)
            p->countUnfinished();
    }
    if (figures.edits.empty() || figures.runs.empty()) {
        fail(state, "no edit or no run was answered");
        return;
    }
    state.counters["edit_median_ms"] = percentile(figures.edits, 0.5);
    state.counters["edit_p95_ms"] = percentile(figures.edits, 0.95);
    state.counters["run_median_ms"] = percentile(figures.runs, 0.5);
    state.counters["run_p95_ms"] = percentile(figures.runs, 0.95);
    state.counters["edits"] = double(figures.edits.size());
    state.counters["runs"] = double(figures.runs.size());
    state.counters["runs_unanswered"] = figures.runsUnanswered;
    state.counters["errors"] = figures.errors;
    if (figures.runsUnanswered > 0 || figures.errors > 0)
        fail(state, "a run or an edit was not answered");
    if (!server.stop())
        fail(state, "the server did not stop cleanly");
}

} // namespace

BENCHMARK(classOfPupils)->Arg(30)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return failed ? 1 : 0;
}
