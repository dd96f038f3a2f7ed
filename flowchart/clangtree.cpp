/*
 * Walks the libclang tree of the C made from pseudo-code and builds Function and Step trees whose
 * words are cut from the pseudo-code itself. functions() first records the names of the text's own
 * functions in m_own, which classify() needs complete, then read() goes down each body, handing
 * for headers to readFor() and switch items to readCase(). For the words, place() turns a clang
 * location into a Place, pseudoColumn() maps that to a pseudo-code column through the maps cached
 * in m_maps, and text() cuts out the lines between two places.
 */
#include "clangtree.h"

#include <lineindex.h>

#include <QRegularExpression>

#include <algorithm>

namespace quendorak::flowchart {

namespace {

// Takes over the CXString: the text is copied before the dispose, which invalidates the C string,
// so a CXString may be passed here only once.
QString string(CXString s)
{
    const QString result = QString::fromUtf8(clang_getCString(s));
    clang_disposeString(s);
    return result;
}

// Calls `f` on each child of `cursor`, and with `recurse` on theirs too.
template <typename F>
void visit(CXCursor cursor, bool recurse, F f)
{
    // clang_visitChildren() takes a plain function pointer, so the callable travels through the
    // client data. The visit ends before this function returns, so pointing to a local is enough.
    struct Call {
        F &f;
        bool recurse;
    } call{f, recurse};
    clang_visitChildren(
        cursor,
        [](CXCursor child, CXCursor, CXClientData data) {
            Call *c = static_cast<Call *>(data);
            c->f(child);
            return c->recurse ? CXChildVisit_Recurse : CXChildVisit_Continue;
        },
        &call);
}

// Collects the direct children only; read() and readCase() tell a statement's parts apart by their
// position in this list.
std::vector<CXCursor> children(CXCursor cursor)
{
    std::vector<CXCursor> out;
    visit(cursor, false, [&out](CXCursor child) { out.push_back(child); });
    return out;
}

// The calls a statement makes, outermost first.
std::vector<QString> calls(CXCursor cursor)
{
    std::vector<QString> out;
    // The visit leaves out the cursor it starts from, so a statement that is itself a call is
    // tested first: f(g(1)) gives f, then g.
    if (clang_getCursorKind(cursor) == CXCursor_CallExpr)
        out.push_back(string(clang_getCursorSpelling(cursor)));
    visit(cursor, true, [&out](CXCursor child) {
        if (clang_getCursorKind(child) == CXCursor_CallExpr)
            out.push_back(string(clang_getCursorSpelling(child)));
    });
    return out;
}

// The C library's and the console runtime's calls that read, print or touch a file.
bool isInputOutput(const QString &name)
{
    static const QSet<QString> names = {
        QStringLiteral("printf"), QStringLiteral("scanf"), QStringLiteral("puts"), QStringLiteral("putchar"),
        QStringLiteral("getchar"), QStringLiteral("gets"), QStringLiteral("fgets"), QStringLiteral("fputs"),
        QStringLiteral("fprintf"), QStringLiteral("fscanf"), QStringLiteral("fopen"), QStringLiteral("fclose"),
        QStringLiteral("fgetc"), QStringLiteral("fputc"), QStringLiteral("fread"), QStringLiteral("fwrite"),
        QStringLiteral("remove"), QStringLiteral("getch"), QStringLiteral("getche"),
    };
    return names.contains(name);
}

// A box shows a statement without the semicolon that ends it.
QStringList withoutSemicolon(QStringList text)
{
    // A lone ";" is kept, since chopping it would leave an empty line in the box.
    if (!text.isEmpty() && text.last().endsWith(QLatin1Char(';')) && text.last().size() > 1)
        text.last().chop(1);
    return text;
}

// The C's lines without their breaks, by the rule clang counts them with
// (an LF, a CRLF or a lone CR each end one): the C keeps the pseudo-code's
// own breaks.
QList<QByteArray> byteLines(const QByteArray &c)
{
    QList<QByteArray> lines;
    // The cast through uchar keeps a byte above 127 from being sign-extended where char is signed.
    const auto at = [&c](qsizetype i) { return char16_t(uchar(c.at(i))); };
    qsizetype start = 0;
    for (qsizetype s = 1; s <= c.size(); ++s) {
        if (!quendorak::text::startsLine(at, c.size(), s))
            continue;
        // The break is two bytes for CR LF, else one. For "a", CR, LF, "b" the second line starts
        // at 3 and the break at 1, so the first line is "a".
        const qsizetype breakStart = s >= 2 && c.at(s - 1) == '\n' && c.at(s - 2) == '\r' ? s - 2 : s - 1;
        lines << c.mid(start, breakStart - start);
        start = s;
    }
    // What follows the last break is a line too, even when empty; an empty C gives one empty line.
    lines << c.mid(start);
    return lines;
}

// Only the last step at the block's own level counts, and an empty block runs on.
bool endsFlow(const std::vector<Step> &block)
{
    if (block.empty())
        return false;
    const Step::Type t = block.back().type;
    return t == Step::Break || t == Step::Return || t == Step::Continue;
}

} // namespace

// The C passed in must be the very text the unit was parsed from, because clang's physical line
// numbers index m_c.
ClangTree::ClangTree(CXTranslationUnit unit, const QString &pseudo, const QByteArray &c, const QString &fileName)
    : m_unit(unit), m_c(byteLines(c)), m_fileName(fileName)
{
    m_pseudo = quendorak::text::lineTexts(pseudo);
}

// Two positions are needed: the spelling location gives the physical line, column and byte offset
// in the C, while the presumed one follows #line directives to the pseudo-code's line and file
// name. Comparing that name with m_fileName tells the text's own code from that of headers.
ClangTree::Place ClangTree::place(CXSourceLocation location) const
{
    Place p;
    CXFile file;
    clang_getSpellingLocation(location, &file, &p.cLine, &p.cColumn, &p.offset);
    CXString presumedName;
    unsigned line = 0, column = 0;
    clang_getPresumedLocation(location, &presumedName, &line, &column);
    p.line = int(line);
    p.own = string(presumedName) == m_fileName;
    return p;
}

// A position that cannot be mapped widens the cut instead of failing: a start becomes 0, and an
// end becomes -1, which text() takes as the end of the line.
qsizetype ClangTree::pseudoColumn(const Place &at, bool isEnd)
{
    if (at.line < 1 || at.line > m_pseudo.size() || at.cLine < 1 || at.cLine > unsigned(m_c.size()))
        return isEnd ? -1 : 0;
    // A line's map is built on first use and then kept, as several cursors often share a line.
    auto found = m_maps.find(at.line);
    if (found == m_maps.end())
        found = m_maps.emplace(at.line, run::ColumnMap(m_pseudo.at(at.line - 1))).first;
    const run::ColumnMap &map = found->second;
    // The physical line is one of the parts of the line's conversion (the
    // frame keywords give several); the last one that matches.
    const QByteArray &physical = m_c.at(int(at.cLine) - 1);
    const QString physicalText = QString::fromUtf8(physical);
    const QStringList parts = map.converted().split(QLatin1Char('\n'));
    qsizetype offset = -1, running = 0;
    for (const QString &part : parts) {
        if (part == physicalText)
            offset = running;
        // The 1 stands for the line feed that split() removed. With parts "ab", "cd" and "ef", a
        // physical line "cd" gets offset 3.
        running += part.size() + 1;
    }
    if (offset < 0)
        return isEnd ? -1 : 0;
    // clang counts columns in bytes from 1, the map in UTF-16 units from 0, so the bytes before
    // the column are decoded and measured. An "é" there is 2 bytes but 1 unit.
    const qsizetype index = offset + QString::fromUtf8(physical.left(int(at.cColumn) - 1)).size();
    return isEnd ? map.pseudoEnd(index) : map.pseudoStart(index);
}

// The first and last lines are cut at their columns and those between are taken whole. Runs of
// white space shrink to one space, blank pieces are dropped, and a range outside the text or
// running backwards gives an empty list.
QStringList ClangTree::text(const Place &from, const Place &to)
{
    QStringList lines;
    if (from.line < 1 || to.line < from.line || to.line > m_pseudo.size())
        return lines;
    for (int line = from.line; line <= to.line; ++line) {
        const QString &whole = m_pseudo.at(line - 1);
        qsizetype begin = line == from.line ? pseudoColumn(from, false) : 0;
        qsizetype finish = line == to.line ? pseudoColumn(to, true) : whole.size();
        if (finish < 0 || finish > whole.size())
            finish = whole.size();
        // finish has to be settled first, since it is the upper bound here and must not be below
        // 0. A begin beyond it gives an empty piece.
        begin = std::clamp<qsizetype>(begin, 0, finish);
        const QString piece = whole.mid(begin, finish - begin).simplified();
        if (!piece.isEmpty())
            lines << piece;
    }
    return lines;
}

std::vector<Function> ClangTree::functions()
{
    std::vector<Function> out;
    const std::vector<CXCursor> top = children(clang_getTranslationUnitCursor(m_unit));
    // This pass has to finish before any body is read, so that a call to a function defined
    // further down is recognised too.
    for (CXCursor decl : top)
        if (clang_getCursorKind(decl) == CXCursor_FunctionDecl && clang_isCursorDefinition(decl) && start(decl).own)
            m_own.insert(string(clang_getCursorSpelling(decl)));
    for (CXCursor decl : top) {
        // Prototypes and functions defined in headers get no chart.
        if (clang_getCursorKind(decl) != CXCursor_FunctionDecl || !clang_isCursorDefinition(decl) || !start(decl).own)
            continue;
        Function f;
        f.name = string(clang_getCursorSpelling(decl));
        f.isMain = f.name == QLatin1String("main");
        f.firstLine = start(decl).line;
        f.lastLine = end(decl).line;
        for (CXCursor part : children(decl)) {
            if (clang_getCursorKind(part) != CXCursor_CompoundStmt)
                continue;
            f.header = text(start(decl), start(part));
            read(part, f.body);
        }
        // The frame's closing return is the chart's end, not a box of its own.
        if (f.isMain && !f.body.empty() && f.body.back().type == Step::Return)
            f.body.pop_back();
        out.push_back(std::move(f));
    }
    return out;
}

// Warnings are left out; errors and fatal errors count once per pseudo-code line, in ascending
// order. Each diagnostic taken from the unit must be disposed of, whether its line is used or not.
QVector<int> ClangTree::errorLines() const
{
    QVector<int> lines;
    const unsigned count = clang_getNumDiagnostics(m_unit);
    for (unsigned i = 0; i < count; ++i) {
        CXDiagnostic d = clang_getDiagnostic(m_unit, i);
        if (clang_getDiagnosticSeverity(d) >= CXDiagnostic_Error) {
            const Place p = place(clang_getDiagnosticLocation(d));
            if (p.own && !lines.contains(p.line))
                lines << p.line;
        }
        clang_disposeDiagnostic(d);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The order of the tests decides mixed statements, and m_own must be filled before. If f is the
// pupil's, f(getchar()) is a SubProgram because the outermost call is f, while printf("%d", f(2))
// is InputOutput.
Kind ClangTree::classify(CXCursor statement) const
{
    const std::vector<QString> made = calls(statement);
    if (!made.empty() && m_own.contains(made.front()))
        return Kind::SubProgram;
    if (std::any_of(made.begin(), made.end(), isInputOutput))
        return Kind::InputOutput;
    if (std::any_of(made.begin(), made.end(), [this](const QString &n) { return m_own.contains(n); }))
        return Kind::SubProgram;
    return Kind::Process;
}

// Appends the steps of one statement to `out`. A compound statement adds its parts in place, a
// label passes on to the statement it carries, and an empty statement adds nothing, so these
// return before the push at the end.
void ClangTree::read(CXCursor statement, std::vector<Step> &out)
{
    const CXCursorKind kind = clang_getCursorKind(statement);
    const std::vector<CXCursor> parts = children(statement);
    Step step;
    step.firstLine = start(statement).line;
    step.lastLine = end(statement).line;
    switch (kind) {
    case CXCursor_CompoundStmt:
        for (CXCursor part : parts)
            read(part, out);
        return;
    case CXCursor_NullStmt:
        return;
    case CXCursor_LabelStmt:
    case CXCursor_CaseStmt:
    case CXCursor_DefaultStmt:
        if (!parts.empty())
            read(parts.back(), out);
        return;
    case CXCursor_IfStmt:
        step.type = Step::If;
        // Both branches exist from the start; without an else the second stays empty.
        step.blocks.resize(2);
        if (parts.size() >= 2) {
            step.text = text(parts[0]);
            step.conditionLine = start(parts[0]).line;
            read(parts[1], step.blocks[0]);
            if (parts.size() >= 3)
                read(parts[2], step.blocks[1]);
        }
        break;
    case CXCursor_WhileStmt:
    case CXCursor_DoStmt: {
        step.type = kind == CXCursor_WhileStmt ? Step::While : Step::DoWhile;
        step.blocks.resize(1);
        if (parts.size() >= 2) {
            // The children come in source order: a while loop has its condition first, a do loop
            // its body.
            const CXCursor condition = kind == CXCursor_WhileStmt ? parts[0] : parts[1];
            step.text = text(condition);
            step.conditionLine = start(condition).line;
            read(kind == CXCursor_WhileStmt ? parts[1] : parts[0], step.blocks[0]);
        }
        break;
    }
    case CXCursor_ForStmt:
        step.type = Step::For;
        step.blocks.resize(1);
        readFor(statement, step);
        break;
    case CXCursor_SwitchStmt:
        step.type = Step::Switch;
        if (parts.size() >= 2) {
            step.text = text(parts[0]);
            step.conditionLine = start(parts[0]).line;
            const CXCursor body = parts.back();
            if (clang_getCursorKind(body) == CXCursor_CompoundStmt)
                for (CXCursor item : children(body))
                    readCase(item, step);
            else
                readCase(body, step);
        }
        // A case that ends in a break leaves the choice; one that does not
        // runs on into the next.
        for (std::size_t i = 0; i < step.blocks.size(); ++i) {
            auto &block = step.blocks[i];
            // This must be worked out before the closing Break is removed, since endsFlow() looks
            // for it. Blocks "a; break", "b" and "c" give false, true, false: the last has nothing
            // to run into.
            step.fallsThrough.push_back(!endsFlow(block) && i + 1 < step.blocks.size());
            // Return and Continue stay in the block, because they lead elsewhere than to the end
            // of the choice.
            if (!block.empty() && block.back().type == Step::Break)
                block.pop_back();
        }
        break;
    case CXCursor_BreakStmt:
        step.type = Step::Break;
        break;
    case CXCursor_ContinueStmt:
        step.type = Step::Continue;
        break;
    case CXCursor_ReturnStmt:
        step.type = Step::Return;
        step.text = withoutSemicolon(text(statement));
        break;
    default:
        // Whatever has no case above, such as a declaration or an expression, becomes one box
        // whose kind depends on the calls in it.
        step.kind = classify(statement);
        step.text = withoutSemicolon(text(statement));
        break;
    }
    out.push_back(std::move(step));
}

// The caller must have given `loop` its one block already, as the body is read into it.
void ClangTree::readFor(CXCursor statement, Step &loop)
{
    // The header's parts are told apart by where they stand against the two
    // semicolons and the closing parenthesis, since any of them may be empty.
    CXToken *tokens = nullptr;
    unsigned count = 0;
    clang_tokenize(m_unit, clang_getCursorExtent(statement), &tokens, &count);
    // A mark that is not found keeps the largest value, so that the comparisons below still have a
    // bound.
    unsigned marks[3] = {~0u, ~0u, ~0u};
    int depth = 0, semicolons = 0;
    for (unsigned i = 0; i < count; ++i) {
        if (clang_getTokenKind(tokens[i]) != CXToken_Punctuation)
            continue;
        const QString t = string(clang_getTokenSpelling(m_unit, tokens[i]));
        const unsigned offset = place(clang_getTokenLocation(m_unit, tokens[i])).offset;
        if (t == QLatin1String("(")) {
            // Depth 1 is the header's own parenthesis. The ")" of a call inside the header only
            // brings the depth back to 1, and the one that reaches 0 ends the scan before the
            // body.
            ++depth;
        } else if (t == QLatin1String(")") && --depth == 0) {
            marks[2] = offset;
            break;
        } else if (t == QLatin1String(";") && depth == 1 && semicolons < 2) {
            marks[semicolons++] = offset;
        }
    }
    clang_disposeTokens(m_unit, tokens, count);
    // In "for (;i<3;) x();" the marks stand at 5, 9 and 10 from the "f". The part at 6 is
    // therefore the condition and the one at 12 the body, while init and increment stay empty.
    for (CXCursor part : children(statement)) {
        const Place at = start(part);
        if (at.offset < marks[0]) {
            loop.init = text(part);
        } else if (at.offset < marks[1]) {
            loop.text = text(part);
            loop.conditionLine = at.line;
        } else if (at.offset < marks[2]) {
            loop.increment = text(part);
        } else {
            read(part, loop.blocks[0]);
        }
    }
    // A loop without a condition, as in "for (;;)", uses its own first line.
    if (loop.conditionLine == 0)
        loop.conditionLine = loop.firstLine;
}

// clang puts only the first statement after a label beneath it. The later ones are items of their
// own in the switch body and join the block opened last.
void ClangTree::readCase(CXCursor item, Step &choice)
{
    const CXCursorKind kind = clang_getCursorKind(item);
    if (kind == CXCursor_CaseStmt || kind == CXCursor_DefaultStmt) {
        const std::vector<CXCursor> parts = children(item);
        // The first child of a case is its value, but a default has only its statement, so its
        // label is a fixed word.
        const QString label = kind == CXCursor_DefaultStmt || parts.empty()
            ? QStringLiteral("default") : text(parts.front()).join(QLatin1Char(' '));
        // Labels with nothing between them share one way.
        if (!choice.blocks.empty() && choice.blocks.back().empty())
            choice.blockLabels.back() += QStringLiteral(", ") + label;
        else {
            choice.blocks.emplace_back();
            choice.blockLabels << label;
        }
        // In "case 1: case 2: x;" the second label is nested in the first. The first call opens a
        // block labelled "1", the next finds it empty and makes the label "1, 2", and the last
        // reads x into it.
        if (!parts.empty())
            readCase(parts.back(), choice);
        return;
    }
    // A statement ahead of the first label still needs a block, which gets an empty label.
    if (choice.blocks.empty()) {
        choice.blocks.emplace_back();
        choice.blockLabels << QString();
    }
    read(item, choice.blocks.back());
}

} // namespace quendorak::flowchart
