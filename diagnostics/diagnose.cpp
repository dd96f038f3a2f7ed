// The library's entry points: the scan's findings, ordered, cut to what is
// kept, placed by line and column and put into words.
#include <quendorak/diagnostics.h>

#include "messages.h"
#include "scan.h"
#include "vocabulary.h"

#include <lineindex.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace quendorak {

namespace {

// Line and column of text offsets, found in one walk over the text up to
// the last of them; lines and columns count from 1.
std::vector<std::pair<qsizetype, qsizetype>> place(QStringView text, const std::vector<qsizetype> &offsets)
{
    // Sorts indices rather than the offsets, so that the walker moves forward while each result
    // lands in its caller's slot: offsets {9, 4} give the order {1, 0}, and 4 is placed first,
    // into placed[1].
    std::vector<std::size_t> order(offsets.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return offsets[a] < offsets[b]; });
    std::vector<std::pair<qsizetype, qsizetype>> placed(offsets.size());
    text::LineWalker lines(text);
    for (std::size_t i : order) {
        lines.toOffset(offsets[i]);
        // The walker counts lines from 0. Columns count UTF-16 code units: offset 7 on a line
        // starting at 5 is column 3.
        placed[i] = {lines.line() + 1, offsets[i] - lines.lineStart() + 1};
    }
    return placed;
}

Enabled enabledExcept(const QStringList &disabled)
{
    Enabled enabled;
    // Relies on checkCodes standing in the order of Check; a name in `disabled` that matches no
    // code has no effect.
    for (std::size_t i = 0; i < checkCodes.size(); ++i)
        enabled[i] = !disabled.contains(latin1(checkCodes[i]));
    return enabled;
}

} // namespace

QList<Diagnostic> diagnose(QStringView text, const QStringList &disabled, qsizetype keep, qsizetype *total)
{
    return diagnose(text, disabled, keep, total, nullptr);
}

QList<Diagnostic> diagnose(QStringView text, const QStringList &disabled, qsizetype keep, qsizetype *total,
                           const QTranslator *translator)
{
    const Language language(translator);
    keep = std::max<qsizetype>(keep, 0);
    ScanResult scanned = scan(text, enabledExcept(disabled), keep);
    // Taken before the cut below, so the total can exceed the length of the returned list.
    if (total)
        *total = scanned.total;

    std::vector<Finding> &found = scanned.findings;
    // Sorting comes before the cut, so the findings kept are the earliest in the text among those
    // the scan returned; being stable, it leaves findings at the same offset in the scan's order.
    std::stable_sort(found.begin(), found.end(), [](const Finding &a, const Finding &b) { return a.at < b.at; });
    // The test matters: with a larger `keep`, resize() would pad the list with default findings.
    if (qsizetype(found.size()) > keep)
        found.resize(std::size_t(keep));

    std::vector<Described> described;
    described.reserve(found.size());
    std::vector<qsizetype> offsets;
    for (const Finding &f : found) {
        described.push_back(describe(text, f, language));
        offsets.push_back(f.at);
        // Two offsets go in for each finding, its own and its fix's, with its own repeated when
        // there is no fix. Finding i is therefore at 2i and its fix at 2i + 1: the third one reads
        // placed[4] and placed[5].
        offsets.push_back(described.back().fix ? described.back().fix->at : f.at);
    }
    const auto placed = place(text, offsets);

    QList<Diagnostic> result;
    result.reserve(qsizetype(found.size()));
    for (std::size_t i = 0; i < found.size(); ++i) {
        const auto [line, column] = placed[2 * i];
        Diagnostic d{line, column, found[i].length, latin1(codeOf(found[i].check)), described[i].message, std::nullopt};
        if (const auto &edit = described[i].fix) {
            const auto [fixLine, fixColumn] = placed[2 * i + 1];
            d.fix = Fix{fixLine, fixColumn, edit->length, edit->replacement};
        }
        result.append(std::move(d));
    }
    return result;
}

QList<Diagnostic> diagnose(QStringView text)
{
    return diagnose(text, QStringList(), std::numeric_limits<qsizetype>::max());
}

QStringList diagnosticCodes()
{
    QStringList codes;
    for (std::string_view code : checkCodes)
        codes.append(latin1(code));
    return codes;
}

} // namespace quendorak
