/*
 * Colours a document block by block, carrying one fact from a block to the next: whether a block
 * comment is still open. CHighlighter::highlightBlock cuts a line into code, strings and comments,
 * formats each stretch, then calls highlightMore on it. PseudoHighlighter overrides that hook to
 * lay the vocabulary's formats over the C ones, so the base format has to be set first. The
 * formats come from chooseColours, which does not repaint by itself; recolour does both.
 */
#include "highlighters.h"

#include "vocabularytext.h"

#include <QGuiApplication>
#include <QPalette>
#include <QRegularExpression>

namespace {

// The block state while a comment is open. Other values, such as the -1 that Qt reports before the
// first block, mean no open comment.
constexpr int inBlockComment = 1;

// Dark means that the background is darker than the text, so no fixed threshold is needed:
// lightness 30 under text of 230 is dark.
bool darkPalette()
{
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Base).lightness() < palette.color(QPalette::Text).lightness();
}

} // namespace

QTextCharFormat CHighlighter::styled(const QColor &colour, bool bold, bool italic)
{
    QTextCharFormat f;
    f.setForeground(colour);
    if (bold)
        f.setFontWeight(QFont::Bold);
    f.setFontItalic(italic);
    return f;
}

CHighlighter::CHighlighter(QTextDocument *document) : QSyntaxHighlighter(document)
{
    // A virtual call in a constructor does not reach the subclass, so PseudoHighlighter makes its
    // own call in its constructor.
    CHighlighter::chooseColours(darkPalette());
}

void CHighlighter::recolour()
{
    // Here the call is virtual and sets the subclass's formats too. Text already coloured keeps
    // its old formats until rehighlight().
    chooseColours(darkPalette());
    rehighlight();
}

void CHighlighter::chooseColours(bool dark)
{
    m_keyword = styled(dark ? QColor(0x7a, 0xa6, 0xff) : QColor(0x1f, 0x3f, 0x9f), true);
    m_type = styled(dark ? QColor(0x5c, 0xc8, 0xff) : QColor(0x00, 0x57, 0xae));
    m_string = styled(dark ? QColor(0xff, 0x8a, 0x80) : QColor(0xbf, 0x03, 0x03));
    m_comment = styled(dark ? QColor(0x9e, 0x9e, 0x9e) : QColor(0x89, 0x88, 0x87), false, true);
    m_number = styled(dark ? QColor(0xff, 0xc8, 0x57) : QColor(0xb0, 0x80, 0x00));
    m_preprocessor = styled(dark ? QColor(0x7e, 0xd3, 0x8a) : QColor(0x00, 0x6e, 0x28));
}

void CHighlighter::highlightBlock(const QString &block)
{
    const QStringView text(block);
    static const QRegularExpression keywords(QStringLiteral(
        "\\b(?:if|else|for|while|do|switch|case|default|break|continue|return|goto|sizeof|struct|typedef|enum)\\b"));
    static const QRegularExpression types(QStringLiteral(
        "\\b(?:int|char|double|float|long|short|void|unsigned|signed|const|static|FILE)\\b"));
    static const QRegularExpression numbers(QStringLiteral("\\b(?:0[xX][0-9a-fA-F]+|[0-9]+(?:\\.[0-9]*)?)\\b"));

    // Formats the code in [from, to). Matches count from the start of the part, so `from` is added
    // back: a match at 2 in a part starting at 4 is at 6. An empty range does nothing.
    const auto code = [&](qsizetype from, qsizetype to) {
        const QString part = text.mid(from, to - from).toString();
        for (const auto *re : {&keywords, &types, &numbers}) {
            const QTextCharFormat &f = re == &keywords ? m_keyword : re == &types ? m_type : m_number;
            for (auto it = re->globalMatch(part); it.hasNext();) {
                const auto m = it.next();
                setFormat(int(from + m.capturedStart()), int(m.capturedLength()), f);
            }
        }
        highlightMore(block, from, to);
    };

    // Set first, so that later returns leave the state closed unless a comment stays open. When
    // the state changes, Qt goes on to highlight the next block.
    setCurrentBlockState(0);
    qsizetype i = 0, codeStart = 0;
    if (previousBlockState() == inBlockComment) {
        const qsizetype end = text.indexOf(QLatin1String("*/"));
        const qsizetype stop = end < 0 ? text.size() : end + 2;
        setFormat(0, int(stop), m_comment);
        highlightMore(block, 0, stop);
        if (end < 0) {
            setCurrentBlockState(inBlockComment);
            return;
        }
        i = codeStart = stop;
    }
    if (text.trimmed().startsWith(QLatin1Char('#'))) {
        setFormat(0, int(text.size()), m_preprocessor);
        return;
    }
    // Text before codeStart is already formatted, and codeStart to i is code still waiting.
    // Strings are skipped whole, so a "//" inside one does not start a comment.
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            code(codeStart, i);
            qsizetype j = i + 1;
            // A backslash skips the next character too, so \" does not end the string.
            while (j < text.size() && text[j] != c)
                j += text[j] == QLatin1Char('\\') ? 2 : 1;
            // Takes in the closing quote. An unclosed string, or a backslash at the end of the
            // line, puts j past the text, so it is cut back to the line's end.
            j = std::min<qsizetype>(j + 1, text.size());
            setFormat(int(i), int(j - i), m_string);
            highlightMore(block, i, j);
            i = codeStart = j;
        } else if (text.mid(i, 2) == QLatin1String("//")) {
            code(codeStart, i);
            setFormat(int(i), int(text.size() - i), m_comment);
            highlightMore(block, i, text.size());
            return;
        } else if (text.mid(i, 2) == QLatin1String("/*")) {
            code(codeStart, i);
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? text.size() : end + 2;
            setFormat(int(i), int(stop - i), m_comment);
            highlightMore(block, i, stop);
            if (end < 0) {
                setCurrentBlockState(inBlockComment);
                return;
            }
            i = codeStart = stop;
        } else {
            ++i;
        }
    }
    // Code after the last string or comment has not been formatted yet.
    code(codeStart, text.size());
}

PseudoHighlighter::PseudoHighlighter(QTextDocument *document) : CHighlighter(document)
{
    PseudoHighlighter::chooseColours(darkPalette());
}

void PseudoHighlighter::chooseColours(bool dark)
{
    // The C formats are chosen first, as this override replaces the base version.
    CHighlighter::chooseColours(dark);
    m_vocabularyKeyword = styled(dark ? QColor(0xd4, 0x8c, 0xff) : QColor(0x8e, 0x24, 0xaa), true);
    m_marker = styled(dark ? QColor(0x7e, 0xd3, 0x8a) : QColor(0x00, 0x6e, 0x28), true);
    m_formatMarker = styled(dark ? QColor(0x6f, 0xd0, 0xff) : QColor(0x1c, 0x7c, 0xb8), true);
}

// The vocabulary is rewritten everywhere, in strings and comments too, so it
// is shown everywhere.
void PseudoHighlighter::highlightMore(const QString &block, qsizetype from, qsizetype to)
{
    const QStringView text(block);
    for (qsizetype at = from; at < to; ++at) {
        // The lookup gets the whole block, so `to` limits where a match may begin, not where it
        // ends.
        const quendorak::Rule *best = quendorak::vocabulary::ruleAt(text, at);
        if (!best)
            continue;
        const int length = int(quendorak::patternLength(*best));
        const QTextCharFormat &f = best->kind == quendorak::RuleKind::Keyword ? m_vocabularyKeyword
            : best->place == quendorak::Place::Literal                          ? m_formatMarker
                                                                                : m_marker;
        setFormat(int(at), length, f);
        // Continues behind the match: length 3 at 5 sets 7, and the loop's step makes it 8. The
        // length must be at least 1, or the loop would not advance.
        at += length - 1;
    }
}
