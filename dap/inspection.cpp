// What the client asks about the program: its breakpoints, its one thread,
// the pupil's frames at the last stop and their variables, arrays opening
// onto their elements.
#include "session.h"

#include <QFileInfo>

#include <limits>

namespace dap {

using quendorak::run::Variable;

// Except for breakpoints and threads, the answers are read from the last stop, reached through
// suspended, which refuses while the program runs. The client works downwards: stackTrace gives
// frame ids, scopes turns an id into a reference, and variables turns a reference into a list,
// with new references for arrays. Ids and references are positions plus one, which leaves 0 to
// mean nothing to open. Breakpoints may come before the launch or during a run, and wait in
// m_breakpointLines until there is a debugger.
std::optional<QJsonObject> Session::setBreakpoints(const QJsonObject &arguments)
{
    const QJsonObject source = arguments.value(QLatin1String("source")).toObject();
    const QJsonArray asked = arguments.value(QLatin1String("breakpoints")).toArray();
    QList<int> lines;
    for (const QJsonValue &b : asked) {
        // In 64 bits: the client's number may be the largest int.
        const qint64 l = qint64(b.toObject().value(QLatin1String("line")).toInt(0)) + (m_linesStartAt1 ? 0 : 1);
        lines << (l > 0 && l <= std::numeric_limits<int>::max() ? int(l) : 0);
    }
    // Only the program's own file has lines to stop on.
    const QString path = source.value(QLatin1String("path")).toString();
    // Before a launch m_program is empty and any file is accepted. Afterwards the full path or
    // just the file name has to match.
    const bool ours = m_program.isEmpty() || path.isEmpty() || QFileInfo(path).absoluteFilePath() == m_program
                      || QFileInfo(path).fileName() == m_sourceName;
    // One entry per line asked for: positive is the line where the breakpoint was set, negative
    // means it waits for the launch, 0 means it was not set.
    QList<int> landed;
    if (!ours) {
        for (int i = 0; i < lines.size(); ++i)
            landed << 0;
    } else if (!m_debugger) {
        // The whole list is replaced, so an empty request clears what was waiting; startDebugger
        // hands it over.
        m_breakpointLines = lines; // set once the program is loaded
        for (int l : lines)
            landed << -l;
    } else {
        // gdb takes them while the program runs too.
        QList<int> valid;
        for (int l : lines)
            if (l > 0)
                valid << l;
        const QList<int> set = m_debugger->setBreakpoints(valid);
        // Results are matched by position among the valid lines. For 3, 0, 7 the debugger gets 3
        // and 7, and the answers at 0 and 1 go to the first and third entries. A line asked for
        // twice finds the same answer both times, and a missing answer reads as 0.
        for (int l : lines)
            landed << (l > 0 ? set.value(int(valid.indexOf(l))) : 0);
    }
    QJsonArray breakpoints;
    for (int i = 0; i < lines.size(); ++i) {
        QJsonObject b;
        if (landed.at(i) > 0) {
            // The line sent back is where the breakpoint landed, which may differ from the one
            // asked for.
            b = {{QStringLiteral("verified"), true}, {QStringLiteral("line"), line(landed.at(i))},
                 {QStringLiteral("source"), this->source()}};
        } else {
            b = {{QStringLiteral("verified"), false}, {QStringLiteral("line"), line(lines.at(i))},
                 {QStringLiteral("message"), landed.at(i) < 0 ? Text::tr("set when the program is launched")
                                                               : Text::tr("no code on this line or after it")}};
        }
        breakpoints.append(b);
    }
    return QJsonObject {{QStringLiteral("breakpoints"), breakpoints}};
}

// A crash always stops the program on its line: there are no filters to set,
// but some clients ask all the same.
std::optional<QJsonObject> Session::setExceptionBreakpoints(const QJsonObject &)
{
    return QJsonObject {{QStringLiteral("breakpoints"), QJsonArray()}};
}

std::optional<QJsonObject> Session::threads(const QJsonObject &)
{
    QJsonArray threads;
    // The id is the threadId of the stopped event. The thread is listed while the program runs
    // too, but not before the launch or after the end.
    if (m_debugger && !m_exited)
        threads.append(QJsonObject {{QStringLiteral("id"), 1}, {QStringLiteral("name"), m_sourceName}});
    return QJsonObject {{QStringLiteral("threads"), threads}};
}

QJsonObject Session::source() const
{
    return {{QStringLiteral("name"), m_sourceName}, {QStringLiteral("path"), m_program}};
}

const quendorak::run::Stop &Session::suspended() const
{
    // Callers get a reference to m_stop itself, good until the next stop overwrites it.
    if (!m_suspended)
        throw Refused {Text::tr("the program is not stopped")};
    return m_stop;
}

std::optional<QJsonObject> Session::stackTrace(const QJsonObject &arguments)
{
    const quendorak::run::Stop &stop = suspended();
    const int start = std::max(0, arguments.value(QLatin1String("startFrame")).toInt(0));
    const int levels = arguments.value(QLatin1String("levels")).toInt(0);
    QJsonArray frames;
    // With five frames, startFrame 1 and levels 2, this gives indexes 1 and 2, sent as ids 2 and
    // 3, while totalFrames stays 5. Levels of 0 or none means all the rest.
    for (int i = start; i < stop.frames.size() && (levels <= 0 || i - start < levels); ++i) {
        const quendorak::run::Frame &f = stop.frames.at(i);
        const QString name = f.function == QLatin1String("main") ? Text::tr("main program") : f.function;
        frames.append(QJsonObject {{QStringLiteral("id"), i + 1}, {QStringLiteral("name"), name},
                                   {QStringLiteral("source"), source()}, {QStringLiteral("line"), line(f.line)},
                                   {QStringLiteral("column"), m_linesStartAt1 ? 1 : 0}});
    }
    return QJsonObject {{QStringLiteral("stackFrames"), frames}, {QStringLiteral("totalFrames"), int(stop.frames.size())}};
}

// A reference for the client to ask a list of variables by, valid until
// the program runs again.
int Session::reference(const QVector<Variable> *variables)
{
    // Only the address is kept, so the list must live inside m_stop; resume, stopped and
    // programEnded clear these entries. The first one gets number 1.
    m_references.push_back(variables);
    return int(m_references.size());
}

std::optional<QJsonObject> Session::scopes(const QJsonObject &arguments)
{
    const quendorak::run::Stop &stop = suspended();
    // In 64 bits, so that taking one from the smallest int does not overflow. A missing id becomes
    // -1 and is refused.
    const qint64 frame = qint64(arguments.value(QLatin1String("frameId")).toInt(0)) - 1;
    if (frame < 0 || frame >= stop.frames.size())
        throw Refused {Text::tr("no frame %1").arg(frame + 1)};
    // Bound by reference because its address is handed out below; a local copy would be gone when
    // the client asks.
    const QVector<Variable> &variables = stop.frames.at(frame).variables;
    return QJsonObject {{QStringLiteral("scopes"),
                         QJsonArray {QJsonObject {{QStringLiteral("name"), Text::tr("Variables")},
                                                  {QStringLiteral("presentationHint"), QStringLiteral("locals")},
                                                  {QStringLiteral("variablesReference"), reference(&variables)},
                                                  {QStringLiteral("namedVariables"), int(variables.size())},
                                                  {QStringLiteral("expensive"), false}}}}};
}

std::optional<QJsonObject> Session::variables(const QJsonObject &arguments)
{
    // Called only for its refusal while the program runs.
    suspended();
    const int ref = arguments.value(QLatin1String("variablesReference")).toInt(0);
    if (ref < 1 || ref > int(m_references.size()))
        throw Refused {Text::tr("no variables under reference %1").arg(ref)};
    // This refers to the list itself and not to the entry in m_references, so the loop may add
    // references, and make that container grow, without disturbing the iteration.
    const QVector<Variable> &list = *m_references.at(size_t(ref - 1));
    QJsonArray out;
    for (const Variable &v : list) {
        // Arrays get a fresh reference at every request, so asking twice gives two numbers for the
        // same elements, both valid until the program resumes. Elements that hold elements open
        // the same way.
        QJsonObject o {{QStringLiteral("name"), v.name}, {QStringLiteral("value"), v.value}, {QStringLiteral("type"), v.type},
                       {QStringLiteral("variablesReference"), v.elements.isEmpty() ? 0 : reference(&v.elements)}};
        if (!v.elements.isEmpty())
            o.insert(QStringLiteral("indexedVariables"), int(v.elements.size()));
        out.append(o);
    }
    return QJsonObject {{QStringLiteral("variables"), out}};
}

} // namespace dap
