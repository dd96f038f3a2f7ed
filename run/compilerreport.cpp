/*
 * Turns a finished build's output into the report the pupil sees, both as a list and as printed
 * text. Each parsed message is moved to its place in the pseudo-code, explained, reworded and
 * printed; one that has no such place is printed as it came and stays out of the list. Names found
 * unknown on the way are collected, because the linker's lines, handled afterwards, may complain
 * about the same names. Those lines are then kept, dropped, or replaced by a single sentence.
 */
#include "compilermessages.h"
#include "messageparts.h"
#include "runtext.h"
#include "terminalcolumns.h"

#include "compiler.h"
#include "linemap.h"

namespace quendorak::run {

namespace {

QString severityWord(const QString &severity)
{
    if (severity == QLatin1String("error"))
        return RunText::tr("error");
    if (severity == QLatin1String("warning"))
        return RunText::tr("warning");
    if (severity == QLatin1String("note"))
        return RunText::tr("note");
    // Any other kind is shown untranslated, as the compiler wrote it.
    return severity;
}

QString pseudoLine(const MappedSource &source, qsizetype line)
{
    // Lines count from 1. A number outside the text gives an empty line, so callers need no check
    // of their own.
    QString text = line >= 1 && line <= source.pseudoLines.size() ? source.pseudoLines.at(line - 1) : QString();
    if (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

// The message, then (for a message of its own) the pseudo-code line with a
// caret under the column, then the explanation.
QString block(const CompilerMessage &m, bool child, const MappedSource &source)
{
    const QString line = pseudoLine(source, m.line);
    const QStringView before = QStringView(line).left(qBound<qsizetype>(0, m.column - 1, line.size()));
    // m.column counts UTF-16 code units, while the printed column counts characters. A column
    // beyond the line's end keeps its distance: with 10 plain characters and column 13, `before`
    // holds all 10 and the sum is 10 + 1 + 2 = 13.
    const qsizetype column = m.column > 0 ? characters(before) + 1 + qMax<qsizetype>(0, m.column - 1 - line.size()) : 0;
    QString text = column > 0 ? QStringLiteral("%1:%2:%3: %4: %5").arg(source.sourceName).arg(m.line).arg(column).arg(severityWord(m.severity), m.text)
                              : QStringLiteral("%1:%2: %3: %4").arg(source.sourceName).arg(m.line).arg(severityWord(m.severity), m.text);
    if (child)
        return text;
    const QString margin = QStringLiteral("%1 | ").arg(m.line, 5);
    // Two less than the margin, which ends in "| ", so the bars of the caret and explanation lines
    // stand under the one beside the code.
    const QString blank = QString(margin.size() - 2, QLatin1Char(' '));
    text += QLatin1Char('\n') + margin + line;
    if (column > 0)
        text += QLatin1Char('\n') + blank + QLatin1String("| ") + blanksUnder(before)
            + QString(qMax<qsizetype>(0, m.column - 1 - line.size()), QLatin1Char(' ')) + QLatin1Char('^');
    if (!m.explanation.isEmpty())
        text += QLatin1Char('\n') + blank + QLatin1String("= ") + m.explanation;
    return text;
}

QString plain(const RawMessage &m)
{
    const QString where = m.at.column > 0 ? QStringLiteral("%1:%2:%3").arg(m.at.file).arg(m.at.line).arg(m.at.column)
                                          : QStringLiteral("%1:%2").arg(m.at.file).arg(m.at.line);
    return QStringLiteral("%1: %2: %3").arg(where, severityWord(m.severity), m.text);
}

bool mentionsAny(const QString &line, const QStringList &names)
{
    QString quoted = line;
    // Some linkers open a quotation with a backquote and close it with an apostrophe, as in
    // "undefined reference to `f'". quotedSpans does not know the backquote, so it is made an
    // apostrophe first. The quoted piece must then equal a name in full, not merely contain it.
    quoted.replace(QLatin1Char('`'), QLatin1Char('\''));
    for (const auto &span : quotedSpans(quoted))
        if (names.contains(quoted.mid(span.first, span.second)))
            return true;
    return false;
}

// A line ending in a colon, such as "in function `main':", only introduces the next one, so the
// name quoted in it does not count.
bool namesSomething(const QString &line)
{
    QString quoted = line;
    quoted.replace(QLatin1Char('`'), QLatin1Char('\''));
    return !line.trimmed().endsWith(QLatin1Char(':')) && !quotedSpans(quoted).isEmpty();
}

} // namespace

CompilerReport readCompilerOutput(const BuildResult &build, const MappedSource &source)
{
    const RawOutput raw = parseCompilerOutput(build.messages, build.english, source.sourceName);
    CompilerReport report;
    QStringList printed, unknown;
    PseudoPlace unknownAt;
    for (const RawMessage &m : raw.messages) {
        PseudoPlace at = toPseudo(m.at, source);
        if (!at.valid()) {
            printed << plain(m);
            continue;
        }
        const Explained e = explain(m, at, source);
        // The explanation may know a better place than the compiler gave. It has to be applied
        // before the message is built, so that the list, the caret and unknownAt agree.
        if (e.moved.valid())
            at = e.moved;
        const CompilerMessage message {at.line, at.column, m.severity, inPupilWords(m.text, source), e.text};
        report.messages << message;
        printed << block(message, m.child, source);
        if (!e.unknownName.isEmpty() && !unknown.contains(e.unknownName)) {
            unknown << e.unknownName;
            if (!unknownAt.valid())
                unknownAt = at;
        }
    }

    // The linker's lines, with the compiled file named as the pseudo-code;
    // an unknown name already explained is said once, not as a link error.
    QStringList other;
    bool dropped = false;
    for (QString line : raw.otherLines) {
        if (!build.source.isEmpty())
            line.replace(build.source + QLatin1Char(':'), source.sourceName + QLatin1Char(':'));
        // Only a failed build drops lines. If another line still names something, the rest is
        // printed without the dropped ones; otherwise what remains, such as the linker's closing
        // status line, is replaced by one sentence at the first unknown name.
        if (!build.ok && mentionsAny(line, unknown))
            dropped = true;
        else
            other << line;
    }
    if (dropped && std::none_of(other.cbegin(), other.cend(), namesSomething)) {
        other.clear();
        const CompilerMessage once {unknownAt.line, unknownAt.column, QStringLiteral("error"), unknownNamesSentence(unknown), {}};
        report.messages << once;
        // Printed as a child, so without the source line and caret.
        printed << block(once, true, source);
    }
    // A link that fails only for want of main (the frame forgotten, an empty
    // file): one sentence instead of the linker's lines about _start.
    const QStringList mainOnly {QStringLiteral("main")};
    // At least one line must quote main, and each line that names something must quote it too; an
    // undefined reference to another name keeps the linker's lines. If the step above has emptied
    // the list, any_of is false and this sentence is not added as well.
    if (!build.ok && std::any_of(other.cbegin(), other.cend(), [&](const QString &l) { return mentionsAny(l, mainOnly); })
        && std::all_of(other.cbegin(), other.cend(), [&](const QString &l) { return !namesSomething(l) || mentionsAny(l, mainOnly); })) {
        other.clear();
        const CompilerMessage noMain {1, 0, QStringLiteral("error"), noMainProgramSentence(), {}};
        report.messages << noMain;
        printed << block(noMain, true, source);
    }
    // What is left of the linker's output comes after the messages and is not in report.messages.
    printed << other;
    report.text = printed.join(QLatin1Char('\n'));
    return report;
}

QString describe(const CompilerMessage &message)
{
    QString text = QStringLiteral("%1: %2").arg(severityWord(message.severity), message.text);
    if (!message.explanation.isEmpty())
        text += QStringLiteral(" \u2014 ") + message.explanation;
    return text;
}

} // namespace quendorak::run
