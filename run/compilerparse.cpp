/*
 * Turns raw compiler output into a flat list of messages plus the lines that are not diagnostics.
 * Each line is tried as a JSON array first, then as one of the text forms, and what neither
 * accepts is kept for the caller. When the same build's messages are also at hand in English, they
 * are parsed the same way and matched up, so that a message carries its own wording in `text` and
 * the English one in `key`. The quote finder at the end serves code that needs the names inside
 * such texts.
 */
#include "messageparts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace quendorak::run {

namespace {

CPlace placeOf(const QJsonObject &o)
{
    // The byte column counts the C line's UTF-8 as the text forms do;
    // gcc 10 has only "column", in bytes too.
    const QJsonValue bytes = o.value(QLatin1String("byte-column"));
    return {o.value(QLatin1String("file")).toString(), qsizetype(o.value(QLatin1String("line")).toDouble()),
            qsizetype((bytes.isUndefined() ? o.value(QLatin1String("column")) : bytes).toDouble())};
}

// Appends a message and then, by recursion, its children, so the notes directly follow the message
// they belong to and `child` is all that tells them apart.
void readJson(const QJsonArray &diagnostics, bool child, QList<RawMessage> *into)
{
    for (const QJsonValue &value : diagnostics) {
        const QJsonObject d = value.toObject();
        RawMessage m;
        m.severity = d.value(QLatin1String("kind")).toString();
        if (m.severity == QLatin1String("fatal error"))
            m.severity = QStringLiteral("error");
        m.text = m.key = d.value(QLatin1String("message")).toString();
        m.option = d.value(QLatin1String("option")).toString();
        m.child = child;
        const QJsonArray locations = d.value(QLatin1String("locations")).toArray();
        for (qsizetype i = 0; i < locations.size(); ++i) {
            const QJsonObject l = locations.at(i).toObject();
            const bool labelled = i > 0 && l.contains(QLatin1String("label"));
            if (i == 0) {
                m.at = placeOf(l.value(QLatin1String("caret")).toObject());
                m.end = l.contains(QLatin1String("finish")) ? placeOf(l.value(QLatin1String("finish")).toObject()) : m.at;
            } else if (labelled && m.argument.line == 0) {
                m.argument = placeOf(l.value(QLatin1String("caret")).toObject());
                m.argumentEnd = l.contains(QLatin1String("finish")) ? placeOf(l.value(QLatin1String("finish")).toObject())
                                                                     : m.argument;
            }
        }
        into->append(m);
        readJson(d.value(QLatin1String("children")).toArray(), true, into);
    }
}

// The text forms: gcc before 10 and clang "NAME:LINE:COL: error: TEXT [-Wopt]",
// cl "NAME(LINE): error C2065: TEXT".
bool readText(const QString &line, const QString &sourceName, RawOutput *out)
{
    // The text group is lazy so that a trailing option splits off: "p.c:3:5: warning: unused
    // variable 'x' [-Wunused-variable]" gives the text "unused variable 'x'" and the option
    // "-Wunused-variable".
    static const QRegularExpression gnu(
        QStringLiteral("^(.*?):(\\d+):(?:(\\d+):)? (fatal error|error|warning|note): (.*?)(?: \\[(-W[^\\]]*)\\])?$"));
    static const QRegularExpression msvc(QStringLiteral("^(.*?)\\((\\d+)(?:,(\\d+))?\\) ?: (fatal error|error|warning) (\\w+): (.*)$"));
    RawMessage m;
    QRegularExpressionMatch g = gnu.match(line);
    if (g.hasMatch()) {
        m.at = {g.captured(1), g.captured(2).toLongLong(), g.captured(3).toLongLong()};
        m.severity = g.captured(4) == QLatin1String("fatal error") ? QStringLiteral("error") : g.captured(4);
        m.text = m.key = g.captured(5);
        m.option = g.captured(6);
        m.child = m.severity == QLatin1String("note");
    } else if ((g = msvc.match(line)).hasMatch()) {
        m.at = {g.captured(1), g.captured(2).toLongLong(), g.captured(3).toLongLong()};
        m.severity = g.captured(4) == QLatin1String("warning") ? QStringLiteral("warning") : QStringLiteral("error");
        // For cl the key is the code, such as C2065, which does not depend on the language of the
        // text.
        m.key = g.captured(5);
        m.text = g.captured(6);
    } else {
        // "NAME: In function 'main':" and the like: context the pseudo-code's
        // own line replaces.
        return line.startsWith(sourceName + QLatin1Char(':'));
    }
    // The text forms give a single position, so the range is empty.
    m.end = m.at;
    out->messages.append(m);
    return true;
}

// Compares what a translation leaves alone. The texts themselves differ between the two runs and
// cannot be used.
bool samePlace(const RawMessage &a, const RawMessage &b)
{
    return a.severity == b.severity && a.at.line == b.at.line && a.at.column == b.at.column && a.option == b.option;
}

// Each message's English text, from the same build's English messages.
void pairEnglish(QList<RawMessage> *messages, const QList<RawMessage> &english)
{
    // `next` moves past each match, so an English message is used once and two messages at the
    // same place pair up in order. A message without a partner does not move it, and its key stays
    // empty.
    qsizetype next = 0;
    for (RawMessage &m : *messages) {
        m.key.clear();
        for (qsizetype i = next; i < english.size(); ++i) {
            if (samePlace(m, english.at(i))) {
                m.key = english.at(i).text;
                next = i + 1;
                break;
            }
        }
    }
}

RawOutput parse(const QString &output, const QString &sourceName)
{
    RawOutput out;
    for (const QString &whole : output.split(QLatin1Char('\n'))) {
        const QString line = whole.endsWith(QLatin1Char('\r')) ? whole.chopped(1) : whole;
        // A linker's line may start with a bracket as well, so a line that does not parse as a
        // JSON array goes on to the text forms.
        if (line.startsWith(QLatin1Char('['))) {
            QJsonParseError error;
            const QJsonDocument json = QJsonDocument::fromJson(line.toUtf8(), &error);
            if (error.error == QJsonParseError::NoError && json.isArray()) {
                readJson(json.array(), false, &out.messages);
                continue;
            }
        }
        if (!line.trimmed().isEmpty() && !readText(line, sourceName, &out))
            out.otherLines << line;
    }
    return out;
}

} // namespace

RawOutput parseCompilerOutput(const QString &output, const QString &english, const QString &sourceName)
{
    RawOutput out = parse(output, sourceName);
    // Without English output the keys stay as parsed: the message's own text, or cl's code.
    if (!english.isEmpty())
        pairEnglish(&out.messages, parse(english, sourceName).messages);
    return out;
}

// Returns the start and length of each quoted piece, without the quotes and the blanks just inside
// them. For "« x »" that is (2, 1).
QList<QPair<qsizetype, qsizetype>> quotedSpans(const QString &text)
{
    QList<QPair<qsizetype, qsizetype>> spans;
    const auto letter = [&](qsizetype at) { return at >= 0 && at < text.size() && text.at(at).isLetterOrNumber(); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar open = text.at(i);
        qsizetype end = -1;
        if (open == QLatin1Char('\'')) {
            // Not an apostrophe inside a word ("l'argument").
            if (letter(i - 1))
                continue;
            // A closing quote must not be followed by a letter or digit, so in "'l'argument'" the
            // apostrophe at 2 is passed over and the quote at the end closes the span.
            for (end = text.indexOf(open, i + 1); end >= 0 && letter(end + 1); end = text.indexOf(open, end + 1)) {
            }
        } else if (open == QChar(0x2018)) {
            end = text.indexOf(QChar(0x2019), i + 1);
        } else if (open == QChar(0xab)) {
            end = text.indexOf(QChar(0xbb), i + 1);
        } else {
            continue;
        }
        if (end < 0)
            continue;
        qsizetype from = i + 1, to = end;
        while (from < to && text.at(from).isSpace())
            ++from;
        while (to > from && text.at(to - 1).isSpace())
            --to;
        spans.append({from, to - from});
        // Resumes behind the closing quote, which could otherwise be taken for the opening of
        // another span.
        i = end;
    }
    return spans;
}

} // namespace quendorak::run
