// A pupil's flowchart for the page: the program drawn as SVG by
// quendorak-flowchart (libclang), a helper beside the server, run off the
// event loop, contained (the sandbox when there is one, time and memory
// limits), so that a text libclang chokes on costs a helper, never the
// server. One drawing at a time per pupil: asked again meanwhile, the
// newest text is drawn next.
#pragma once

#include <QFutureWatcher>
#include <QJsonObject>
#include <QObject>

class QTranslator;

namespace quendorak::serve {

struct Drawing {
    QByteArray svg;  // empty when there is none
    QString error;   // then why
};

// Draws `pseudo` in `language` ("fr", "en"); blocks, for a worker thread.
Drawing drawFlowchart(const QString &pseudo, const QString &language, const QString &bubblewrap);

class FlowchartAnswer : public QObject
{
    Q_OBJECT
public:
    FlowchartAnswer(QString bubblewrap, QObject *parent = nullptr);
    ~FlowchartAnswer() override;
    // The chart's words in `language` ("fr", "en"), its errors in `translator`'s.
    void ask(const QString &pseudo, const QString &language, const QTranslator *translator);

signals:
    // {type: "flowchart", svg} or {type: "flowchart", error}
    void answered(const QJsonObject &message);

private:
    void next();

    QString bubblewrap;
    QFutureWatcher<Drawing> watcher;
    bool pending = false;
    QString pendingText, pendingLanguage;
    const QTranslator *pendingTranslator = nullptr;
};

} // namespace quendorak::serve
