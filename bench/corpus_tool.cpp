// Benchmark helper for bench/peers.sh:
//   quendorak-corpus generate SIZE OUT [KIND]  write a corpus of SIZE bytes: realistic
//                                        (the examples), near-misses or random-near-misses
//   quendorak-corpus script sed|perl|python   print the 57 rules for that tool
//   quendorak-corpus convert IN OUT      convert a UTF-8 file with the library
#include "corpus.h"
#include "rules.h"

#include <quendorak/quendorak.h>

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <string>

namespace {

// A keyword rule is searched for with keywordMarker in front of its word, any other rule as the
// bare word. The three generated scripts take their search text from here, so they look for the
// same strings.
std::string pattern(const quendorak::Rule &r)
{
    return (r.kind == quendorak::RuleKind::Keyword ? std::string(1, quendorak::keywordMarker) : std::string())
        + std::string(r.word);
}

// A double-quoted string literal; `special` characters get a backslash.
std::string quoted(std::string_view s, std::string_view special)
{
    // Backslash, double quote and newline are handled for every caller, so `special` names only
    // what the target language adds: "$@" for Perl, whose double-quoted strings would otherwise
    // interpolate variables, and nothing for Python.
    std::string out = "\"";
    for (char c : s) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\\' || c == '"' || special.find(c) != std::string_view::npos)
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out + "\"";
}

// Unlike quoted(), this adds no quotes and escapes a backslash only when `special` lists it, so
// callers must include it. The set depends on the side of the s command: the pattern needs its
// regex characters escaped, the replacement needs &, which would otherwise insert the matched
// text.
std::string sedEscaped(std::string_view s, std::string_view special)
{
    std::string out;
    for (char c : s) {
        if (c == '\n')
            out += "\\n";
        else if (special.find(c) != std::string_view::npos)
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out;
}

int script(const std::string &tool)
{
    using namespace quendorak;
    // One s command per rule, in the order of `rules`; each works on what the earlier ones left,
    // so the order must be the same for all tools. The sed script holds the rules alone, without
    // the probe and header step of the other two.
    if (tool == "sed") {
        for (const Rule &r : rules)
            std::printf("s/%s/%s/g\n", sedEscaped(pattern(r), "\\.*[]^$/").c_str(),
                        sedEscaped(r.replacement, "\\&/").c_str());
    } else if (tool == "perl") {
        // Undefining $/ makes <STDIN> return the whole input as one string, so a match may span
        // lines. Perl and Python both accept the comma left after the last list element.
        std::printf("local $/; my $t = <STDIN>;\nmy @probe = (");
        for (std::string_view w : probeWords)
            std::printf("%s, ", quoted(w, "$@").c_str());
        // \Q...\E makes the probe word match literally, and /i ignores case. `last` leaves the
        // loop at the first hit, so the header is put in front once however many probe words
        // occur.
        std::printf(");\nfor my $w (@probe) { if ($t =~ /\\Q$w\\E/i) { $t = %s . $t; last; } }\nmy @rules = (\n",
                    quoted(consoleHeader, "$@").c_str());
        for (const Rule &r : rules)
            std::printf("  [%s, %s],\n", quoted(pattern(r), "$@").c_str(), quoted(r.replacement, "$@").c_str());
        std::printf(");\nfor my $r (@rules) { my ($p, $q) = @$r; $t =~ s/\\Q$p\\E/$q/g; }\nprint $t;\n");
    } else if (tool == "python") {
        // surrogateescape carries bytes that are not valid UTF-8 through decoding, and the same
        // handler restores them when the script encodes its output. The lower-cased copy serves
        // the probe only and is deleted before the replacements to free its memory.
        std::printf("import sys\nt = sys.stdin.buffer.read().decode('utf-8', 'surrogateescape')\nlow = t.lower()\n");
        std::printf("if any(w.lower() in low for w in [");
        for (std::string_view w : probeWords)
            std::printf("%s, ", quoted(w, "").c_str());
        std::printf("]):\n    t = %s + t\ndel low\nrules = [\n", quoted(consoleHeader, "").c_str());
        for (const Rule &r : rules)
            std::printf("    (%s, %s),\n", quoted(pattern(r), "").c_str(), quoted(r.replacement, "").c_str());
        std::printf("]\nfor p, r in rules:\n    t = t.replace(p, r)\n"
                    "sys.stdout.buffer.write(t.encode('utf-8', 'surrogateescape'))\n");
    } else {
        std::fprintf(stderr, "unknown tool %s\n", tool.c_str());
        return 2;
    }
    return 0;
}

// Reads through a memory map and writes in pieces, so that the process
// holds little besides the library's input and output texts.
int convert(const char *in, const char *out)
{
    QFile input(QString::fromLocal8Bit(in));
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", in, qPrintable(input.errorString()));
        return 1;
    }
    const qint64 size = input.size();
    // An empty file is not mapped, so a null pointer means failure only when size is above 0. With
    // size 0 the decoding below gets a null pointer and length 0, which yields an empty text.
    const uchar *bytes = size > 0 ? input.map(0, size) : nullptr;
    if (size > 0 && !bytes) {
        std::fprintf(stderr, "%s: %s\n", in, qPrintable(input.errorString()));
        return 1;
    }
    QString text = QString::fromUtf8(reinterpret_cast<const char *>(bytes), qsizetype(size));
    // The QString holds its own decoded copy, so the mapping can go before the conversion starts.
    input.unmap(const_cast<uchar *>(bytes));
    input.close();

    // Only the conversion is timed; reading, decoding and writing stay outside the figure.
    QElapsedTimer timer;
    timer.start();
    myQuendorakClass::conversion(text);
    const qint64 ms = timer.elapsed();

    QFile output(QString::fromLocal8Bit(out));
    if (!output.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "%s: %s\n", out, qPrintable(output.errorString()));
        return 1;
    }
    // Counted in UTF-16 units: 1,048,576 a piece, at most three times as many bytes once encoded.
    constexpr qsizetype piece = 1 << 20;
    for (qsizetype at = 0; at < text.size();) {
        // If unit 1,048,575 of the text is a high surrogate, the first piece shrinks to 1,048,575
        // units and the next begins with the whole pair. The last piece is never shortened: a lone
        // high surrogate ending the text would otherwise bring n to 0 and the loop would not end.
        qsizetype n = qMin(piece, text.size() - at);
        if (at + n < text.size() && text.at(at + n - 1).isHighSurrogate())
            --n; // keep a surrogate pair together
        if (output.write(QStringView(text).mid(at, n).toUtf8()) < 0) {
            std::fprintf(stderr, "%s: %s\n", out, qPrintable(output.errorString()));
            return 1;
        }
        at += n;
    }
    std::fprintf(stderr, "converted %lld characters in %lld ms\n", (long long)text.size(), (long long)ms);
    return 0;
}

} // namespace

// Exit status: 0 when done, 1 when a file cannot be opened, mapped or written, 2 for an unknown
// tool or arguments that fit no mode.
int main(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "generate" && (argc == 4 || argc == 5)) {
        const std::string kind = argc == 5 ? argv[4] : "realistic";
        const qsizetype size = std::stoll(argv[2]);
        const QString text = kind == "near-misses"          ? nearMissCorpus(size)
                           : kind == "random-near-misses" ? randomNearMissCorpus(size)
                                                          : exampleCorpus(QStringLiteral(QUENDORAK_EXAMPLES_DIR), size);
        QFile f(QString::fromLocal8Bit(argv[3]));
        if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0) {
            std::fprintf(stderr, "%s: %s\n", argv[3], qPrintable(f.errorString()));
            return 1;
        }
        return 0;
    }
    if (mode == "script" && argc == 3)
        return script(argv[2]);
    if (mode == "convert" && argc == 4)
        return convert(argv[2], argv[3]);
    std::fprintf(stderr, "usage: %s generate SIZE OUT [realistic|near-misses|random-near-misses] | script sed|perl|python | convert IN OUT\n", argv[0]);
    return 2;
}
