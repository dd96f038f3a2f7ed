/*
 * Turns a program's text into functions made of nested steps. readProgram has the text translated
 * to C, parses that copy in memory with libclang and takes the functions from ClangTree. merge
 * then joins small neighbouring statements, after which covers and insertUnreadable work as a
 * pair: one tells whether an error's line already belongs to a step, the other gives it a box if
 * not. A failure before the tree is built returns a message and no functions.
 */
#include "reader.h"

#include "clangtree.h"
#include "flowcharttext.h"
#include "linemap.h"
#include "runtime.h"

#include <QDir>
#include <QTemporaryDir>

#include <clang-c/Index.h>

#include <algorithm>
#include <memory>

namespace quendorak::flowchart {

namespace {

// Every line a step or its blocks stand on.
bool covers(const std::vector<Step> &steps, int line)
{
    for (const Step &s : steps) {
        if (line < s.firstLine || line > s.lastLine)
            continue;
        if (s.blocks.empty())
            return true;
        for (const auto &block : s.blocks)
            if (covers(block, line))
                return true;
        if (line == s.conditionLine)
            return true;
    }
    return false;
}

// An unreadable box for `line`, in the innermost block around it, in line order.
void insertUnreadable(std::vector<Step> &steps, int line)
{
    for (Step &s : steps) {
        if (s.blocks.empty() || line < s.firstLine || line > s.lastLine)
            continue;
        std::vector<Step> *target = &s.blocks.front();
        for (auto &block : s.blocks)
            if (!block.empty() && block.front().firstLine <= line)
                target = &block;
        insertUnreadable(*target, line);
        return;
    }
    Step box;
    box.kind = Kind::Unreadable;
    box.text = QStringList{FlowchartText::tr("unreadable here: line %1").arg(line)};
    box.firstLine = box.lastLine = line;
    // The box goes after steps that start on the same line, and to the end if none starts later.
    const auto at = std::find_if(steps.begin(), steps.end(), [line](const Step &s) { return s.firstLine > line; });
    steps.insert(at, box);
}

// Consecutive simple statements of the same kind share one box, up to a few
// lines; statements that share a line always do.
void merge(std::vector<Step> &steps)
{
    std::vector<Step> out;
    for (Step &s : steps) {
        for (auto &block : s.blocks)
            merge(block);
        if (!out.empty() && s.type == Step::Simple && out.back().type == Step::Simple) {
            Step &last = out.back();
            const bool sameLine = s.firstLine == last.lastLine;
            const bool alike = s.kind == Kind::Process && last.kind == Kind::Process
                && s.lastLine - last.firstLine < 4 && last.text.size() + s.text.size() <= 4;
            if (sameLine || alike) {
                // A line that mixes kinds has no symbol of its own, so the shared box becomes a
                // plain process.
                if (s.kind != last.kind)
                    last.kind = Kind::Process;
                last.text += s.text;
                last.lastLine = s.lastLine;
                continue;
            }
        }
        out.push_back(std::move(s));
    }
    steps = std::move(out);
}

struct IndexDeleter {
    void operator()(void *index) const { clang_disposeIndex(index); }
};
struct UnitDeleter {
    void operator()(CXTranslationUnitImpl *unit) const { clang_disposeTranslationUnit(unit); }
};

} // namespace

Reading readProgram(const QString &pseudo, const QString &fileName)
{
    Reading reading;
    const run::MappedSource mapped = run::mappedSource(pseudo, fileName, true);
    // The POSIX runtime's headers stand in for the Windows ones, so that
    // every console call is declared.
    QTemporaryDir folder;
    if (!folder.isValid() || !run::writeRuntime(run::Target::Posix, folder.path()).isEmpty()) {
        reading.failure = FlowchartText::tr("cannot write a temporary folder");
        return reading;
    }
    const QByteArray c = mapped.c.toUtf8();
    const QByteArray path = QDir(folder.path()).filePath(QStringLiteral("program.c")).toUtf8();
    const QByteArray include = "-I" + folder.path().toUtf8();
    // Warnings are silenced, and the limit on errors is lifted so that a long list of them is not
    // cut short. The array holds bare pointers: `include` must outlive the parse.
    const char *args[] = {"-xc", "-std=gnu99", "-w", "-ferror-limit=0", include.constData()};
    // The program is never written to disk; libclang takes this buffer as the content of `path`.
    // The length counts UTF-8 bytes, not characters.
    CXUnsavedFile unsaved{path.constData(), c.constData(), static_cast<unsigned long>(c.size())};

    // Declared before the unit so that it is destroyed after it: libclang requires an index to
    // outlive its translation units.
    std::unique_ptr<void, IndexDeleter> index(clang_createIndex(0, 0));
    CXTranslationUnit raw = nullptr;
    const CXErrorCode code = clang_parseTranslationUnit2(index.get(), path.constData(), args, int(std::size(args)),
                                                         &unsaved, 1, CXTranslationUnit_KeepGoing, &raw);
    // Owned before the result code is checked, so a unit that comes with an error is released too.
    std::unique_ptr<CXTranslationUnitImpl, UnitDeleter> unit(raw);
    if (code != CXError_Success || !unit) {
        reading.failure = FlowchartText::tr("the C parser could not read the program");
        return reading;
    }

    ClangTree tree(unit.get(), pseudo, c, mapped.mapped ? fileName : QString::fromUtf8(path));
    reading.functions = tree.functions();
    for (Function &f : reading.functions)
        merge(f.body);
    for (int line : tree.errorLines()) {
        for (Function &f : reading.functions) {
            // Errors on a function's first or last line, or outside every function, get no box.
            // Once inserted, a box covers its line, so a second error there adds nothing.
            if (line > f.firstLine && line < f.lastLine && !covers(f.body, line)) {
                insertUnreadable(f.body, line);
                break;
            }
        }
    }
    // Main moves to the front; the other functions keep their order.
    std::stable_partition(reading.functions.begin(), reading.functions.end(), [](const Function &f) { return f.isMain; });
    return reading;
}

} // namespace quendorak::flowchart
