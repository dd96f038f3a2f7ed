#include "analysis.h"

#include "linemap.h"

#include <quendorak/quendorak.h>

#include <QStringView>
#include <QtConcurrent/QtConcurrentRun>

Analysis::Analysis(QObject *parent) : QObject(parent)
{
}

Analysis::~Analysis()
{
    if (m_watcher)
        m_watcher->waitForFinished();
}

namespace {

// The C lines of the pseudo-code's lines, read from the #line directives of
// the copy that is compiled: each directive names the line of the C line
// after it, and the lines that follow count on from there.
QList<int> cLinesOf(const QString &mapped)
{
    QList<int> starts;
    int cLine = 0, pseudoLine = 0;
    bool directives = false;
    const QStringView text(mapped);
    for (qsizetype at = 0; at <= text.size();) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), at);
        if (end < 0)
            end = text.size();
        const QStringView line = text.mid(at, end - at);
        at = end + 1;
        if (line.startsWith(QLatin1String("#line "))) {
            directives = true;
            pseudoLine = line.mid(6).left(line.indexOf(QLatin1Char(' '), 6) - 6).toString().toInt() - 1;
            continue;
        }
        if (directives) {
            while (starts.size() <= pseudoLine)
                starts.append(cLine);
            ++pseudoLine;
        }
        ++cLine;
    }
    return starts;
}

} // namespace

Analysis::Result Analysis::analyse(quint64 generation, const QStringList &pieces)
{
    Result r;
    r.generation = generation;
    QString text = pieces.join(QString());
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n')); // between the editor's blocks
    r.diagnostics = quendorak::diagnose(text, {}, 1000);
    const quendorak::run::MappedSource mapped = quendorak::run::mappedSource(text, QStringLiteral("studio"), false);
    if (mapped.mapped)
        r.cLines = cLinesOf(mapped.c);
    myQuendorakClass::conversion(text);
    r.c = std::move(text);
    return r;
}

void Analysis::request(const QStringList &text)
{
    const quint64 generation = ++m_latest;
    if (m_watcher && m_watcher->isRunning()) {
        // One run at a time; the newest text waits and older ones are dropped.
        m_pending = text;
        m_hasPending = true;
        return;
    }
    if (!m_watcher) {
        m_watcher = new QFutureWatcher<Result>(this);
        connect(m_watcher, &QFutureWatcher<Result>::finished, this, [this] {
            const Result result = m_watcher->result();
            if (result.generation == m_latest)
                Q_EMIT ready(result);
            if (m_hasPending) {
                m_hasPending = false;
                request(std::exchange(m_pending, QStringList()));
            }
        });
    }
    m_watcher->setFuture(QtConcurrent::run(&Analysis::analyse, generation, text));
}
