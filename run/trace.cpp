/*
 * Runs a program step by step under the debugger, on a pseudo-terminal, and builds a table that
 * can be written as text, CSV, JSON or HTML. traceProgram() holds the stop before a step and the
 * stop after it, and gives both to TraceTable::add() with the output in between. add() finds the
 * changes by comparing with the previous row. Columns are added as variables first appear, so the
 * writers go through the final column list and leave a cell empty where a row has no such value.
 */
#include "trace.h"

#include "program.h"
#include "pseudoterminal.h"
#include "runtext.h"

#include <lineindex.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace quendorak::run {

namespace {

// The variables of every frame, the main program's first and by their own
// names, in the order they are declared.
QVector<QPair<QString, QString>> valuesOf(const Stop &stop)
{
    QVector<QPair<QString, QString>> values;
    // Read backwards because the frames come innermost first: a stop in f called from main gives
    // "a" of main, then "f.x".
    for (auto f = stop.frames.crbegin(); f != stop.frames.crend(); ++f) {
        const QString prefix = f->function == QLatin1String("main") ? QString() : f->function + QLatin1Char('.');
        for (const Variable &v : f->variables)
            values << qMakePair(prefix + v.name, v.value);
    }
    return values;
}

// Quotes a field only when it holds a comma, a quote or a newline, and doubles the quotes inside:
// say "hi" becomes "say ""hi""".
QString csvField(const QString &s)
{
    if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n')))
        return s;
    return QLatin1Char('"') + QString(s).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// Shows a newline as the two characters \n, so that a row of the text table stays on one line.
QString oneLine(QString s)
{
    return s.replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('\r'), QString());
}

} // namespace

TraceTable::TraceTable(const QString &pseudo)
{
    m_lines = text::lineTexts(pseudo);
}

void TraceTable::add(const Stop &from, const Stop &now, const QString &output)
{
    TraceRow row;
    row.step = int(m_rows.size() + 1);
    row.line = from.line;
    // Line numbers count from 1 and m_lines from 0; a line outside the pseudo-code gives an empty
    // text.
    row.text = from.line > 0 && from.line <= m_lines.size() ? m_lines.at(from.line - 1).trimmed() : QString();
    // Without frames there are no variables to read, as after the program's end: the last known
    // values are repeated and none is marked as changed.
    if (now.frames.isEmpty()) {
        row.values = m_last;
    } else {
        for (const auto &[name, value] : valuesOf(now)) {
            // The first value under a name is kept. In a recursion the calls share their names, so
            // the outermost call's values are shown.
            if (row.values.contains(name))
                continue;
            row.values.insert(name, value);
            if (!m_columns.contains(name))
                m_columns << name;
            // A value that was there before and is another now.
            if (m_last.contains(name) && m_last.value(name) != value)
                row.changed << name;
        }
    }
    row.output = output;
    // A variable missing from this row is forgotten here, so when it comes back it counts as new
    // and not as changed.
    m_last = row.values;
    m_rows << row;
}

QString TraceTable::text(int width) const
{
    const QStringList head = QStringList{RunText::tr("step"), RunText::tr("line"), RunText::tr("code")} + m_columns
                             + QStringList{RunText::tr("output")};
    QVector<QStringList> cells;
    for (const TraceRow &r : m_rows) {
        QStringList c{QString::number(r.step), QString::number(r.line), r.text};
        for (const QString &name : m_columns)
            c << r.values.value(name) + (r.changed.contains(name) ? QStringLiteral("*") : QString());
        c << oneLine(r.output);
        cells << c;
    }
    QVector<int> widths(head.size());
    for (int i = 0; i < head.size(); ++i) {
        widths[i] = int(head.at(i).size());
        for (const QStringList &c : cells)
            widths[i] = std::max(widths[i], int(c.at(i).size()));
    }
    // The code column gives way first so that the table fits.
    int total = 0;
    for (int w : widths)
        total += w + 2;
    // With a total of 100, a width of 80 and a code column of 40, the code gets 20. It keeps at
    // least 12, so a table with many variables can still be wider than asked. A width of 0 sets no
    // limit.
    if (width > 0 && total > width)
        widths[2] = std::max(12, widths[2] - (total - width));
    const auto row = [&](const QStringList &c) {
        QString line;
        for (int i = 0; i < c.size(); ++i) {
            QString cell = c.at(i);
            // One character less than the column leaves room for the ellipsis, so the cut cell
            // fills the column exactly.
            if (cell.size() > widths[i])
                cell = cell.left(widths[i] - 1) + QStringLiteral("…");
            // Step and line are numbers and align on the right, the rest on the left.
            line += (i < 2 ? cell.rightJustified(widths[i]) : cell.leftJustified(widths[i])) + QStringLiteral("  ");
        }
        return line;
    };
    QStringList out{row(head)};
    for (const QStringList &c : cells)
        out << row(c);
    if (!end.isEmpty())
        out << end;
    for (QString &l : out)
        while (l.endsWith(QLatin1Char(' ')))
            l.chop(1);
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// A changed value carries a "*" as in text(), but the sentence in `end` is not written here.
QByteArray TraceTable::csv() const
{
    QStringList head = QStringList{RunText::tr("step"), RunText::tr("line"), RunText::tr("code")} + m_columns;
    head << RunText::tr("output");
    QStringList rows;
    for (QString &h : head)
        h = csvField(h);
    rows << head.join(QLatin1Char(','));
    for (const TraceRow &r : m_rows) {
        QStringList c{QString::number(r.step), QString::number(r.line), csvField(r.text)};
        for (const QString &name : m_columns)
            c << csvField(r.values.value(name) + (r.changed.contains(name) ? QStringLiteral("*") : QString()));
        c << csvField(r.output);
        rows << c.join(QLatin1Char(','));
    }
    // The UTF-8 byte-order mark in front lets spreadsheet programs recognise the encoding.
    return "\xEF\xBB\xBF" + rows.join(QLatin1String("\r\n")).toUtf8() + "\r\n";
}

QByteArray TraceTable::json() const
{
    QJsonArray steps;
    for (const TraceRow &r : m_rows) {
        QJsonObject values;
        for (auto it = r.values.cbegin(); it != r.values.cend(); ++it)
            values.insert(it.key(), it.value());
        steps.append(QJsonObject{{QStringLiteral("step"), r.step}, {QStringLiteral("line"), r.line},
                                 {QStringLiteral("text"), r.text}, {QStringLiteral("variables"), values},
                                 {QStringLiteral("changed"), QJsonArray::fromStringList(r.changed)},
                                 {QStringLiteral("output"), r.output}});
    }
    // "exit" is there in every case, "end" only when there is a sentence to give.
    QJsonObject o{{QStringLiteral("steps"), steps}, {QStringLiteral("exit"), exitCode}};
    if (!end.isEmpty())
        o.insert(QStringLiteral("end"), end);
    return QJsonDocument(o).toJson();
}

// Everything that comes from the program, the pupil or the translations is escaped before it
// enters the page.
QByteArray TraceTable::html(const QString &title) const
{
    QString page = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n"
                                  "<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse}"
                                  "th,td{border:1px solid #999;padding:.25em .5em;text-align:left}th{background:#eee}"
                                  "td.code,td.output{font-family:monospace;white-space:pre}td.changed{font-weight:bold;background:#fff3cd}"
                                  "</style></head><body>\n<h1>%1</h1>\n<table>\n<tr>")
                       .arg(title.toHtmlEscaped());
    for (const QString &h : QStringList{RunText::tr("step"), RunText::tr("line"), RunText::tr("code")} + m_columns
                                + QStringList{RunText::tr("output")})
        page += QStringLiteral("<th>%1</th>").arg(h.toHtmlEscaped());
    page += QStringLiteral("</tr>\n");
    for (const TraceRow &r : m_rows) {
        // The code goes in by the last arg(), so a "%1" written in it is not taken for a
        // placeholder.
        page += QStringLiteral("<tr><td>%1</td><td>%2</td><td class=\"code\">%3</td>").arg(r.step).arg(r.line).arg(r.text.toHtmlEscaped());
        for (const QString &name : m_columns)
            page += QStringLiteral("<td%1>%2</td>").arg(r.changed.contains(name) ? QStringLiteral(" class=\"changed\"") : QString(),
                                                          r.values.value(name).toHtmlEscaped());
        page += QStringLiteral("<td class=\"output\">%1</td></tr>\n").arg(r.output.toHtmlEscaped());
    }
    page += QStringLiteral("</table>\n");
    if (!end.isEmpty())
        page += QStringLiteral("<p>%1</p>\n").arg(end.toHtmlEscaped());
    return (page + QStringLiteral("</body></html>\n")).toUtf8();
}

// When the terminal or the debugger cannot start, the table comes back without rows. Otherwise
// each pass of the loop runs one step, until the program ends, crashes, is lost or reaches a
// limit.
TraceTable traceProgram(const TraceRequest &request, QString *error)
{
    TraceTable table(request.pseudo);
    Pty pty;
    if (!pty.open(true, error))
        return table;
    Debugger debugger;
    debugger.setPupilText(request.pseudo);
    if (!debugger.start(request.executable, request.arguments, request.sourceName, pty.slaveName(), error))
        return table;

    // The program's input: forwarded from `inputFd` as it comes, then the end.
    QByteArray pending, printed;
    bool inputOpen = true, ended = false;
    // Reading must not block, or the idle function would hold up the debugger while no input is
    // there. The old flags are put back at the end because they belong to the open file, which
    // other processes may share.
    const int flags = ::fcntl(request.inputFd, F_GETFL);
    ::fcntl(request.inputFd, F_SETFL, flags | O_NONBLOCK);
    debugger.setIdle([&] {
        char buffer[4096];
        // Reads all that is there now. A failed read, such as one with no data yet, leaves
        // inputOpen set, so the next call tries again.
        while (inputOpen) {
            const ssize_t n = ::read(request.inputFd, buffer, sizeof buffer);
            if (n > 0)
                pending.append(buffer, int(n));
            else if (n == 0)
                inputOpen = false;
            else
                break;
        }
        pty.writeSome(pending);
        // The end is sent once, and only when nothing is pending, so that it cannot overtake input
        // still to be delivered.
        if (!inputOpen && pending.isEmpty() && !ended) {
            pty.writeEnd();
            ended = true;
        }
        printed += pty.readAvailable();
    });

    QElapsedTimer clock;
    clock.start();
    // Without a timeout the limit is a day, 86,400,000 ms, which still fits an int.
    const int wait = request.timeoutSeconds > 0 ? request.timeoutSeconds * 1000 : 24 * 3600 * 1000;
    Stop at = debugger.wait(Debugger::RunToEntry, wait);
    while (at.reason != Stop::Exited && at.reason != Stop::Lost) {
        if (at.reason == Stop::Crashed && !at.frames.isEmpty()) {
            // The row of the line that crashed is there, unless it was the first.
            if (table.rows().isEmpty())
                table.add(at, Stop{}, QString::fromUtf8(printed + pty.readAvailable()));
            // The shell's convention for a death by signal: signal 11 gives 139.
            table.exitCode = 128 + at.exitCode;
            table.end = RunText::tr("%1:%2: the program stopped on signal %3 (%4)")
                            .arg(request.sourceName).arg(at.line).arg(at.exitCode).arg(signalName(at.exitCode));
            break;
        }
        // Checked before stepping, so the table never has more than maxSteps rows, and a program
        // that ends exactly on the last allowed step is not reported as cut off.
        if (table.rows().size() >= request.maxSteps) {
            table.exitCode = -1;
            table.end = RunText::tr("more than %1 steps (--max-steps): the trace stops here").arg(request.maxSteps);
            break;
        }
        // The limit holds for the whole run, not for one step: with 10 s allowed and 9,400 ms
        // gone, the next step gets 600 ms.
        const int left = wait - int(clock.elapsed());
        if (left <= 0) {
            table.exitCode = -1;
            table.end = RunText::tr("the program ran longer than %1 s (--timeout) and was stopped").arg(request.timeoutSeconds);
            break;
        }
        // Emptied first so that the row gets only its own step's output; the read after the wait
        // collects what the idle function had not yet taken.
        printed.clear();
        const Stop next = debugger.wait(Debugger::StepIn, left);
        printed += pty.readAvailable();
        table.add(at, next, QString::fromUtf8(printed));
        if (next.reason == Stop::Exited)
            table.exitCode = next.exitCode;
        // The stop after this step is the line the next row is about.
        at = next;
    }
    if (at.reason == Stop::Lost && table.end.isEmpty()) {
        table.exitCode = -1;
        table.end = at.detail;
    }
    ::fcntl(request.inputFd, F_SETFL, flags);
    return table;
}

} // namespace quendorak::run
