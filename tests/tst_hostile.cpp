// The quendorak binary under hostile use: special files, descriptors as
// outputs, broken standard input and output, outputs that are inputs,
// descriptor and input limits, invalid UTF-16/32, full disks, odd and long
// names, links, other users' files and read-only folders. Every row checks
// the exit status, the message and the bytes of every file involved.
// (Signals and thread limits: tst_limits.)
#include "hostile.h"
#include "language.h"

using namespace hostile;

namespace {

// Widens ASCII to two bytes a character: 'G' becomes 00 47 big-endian and 47 00 little-endian. It
// stops at the first NUL and adds no byte-order mark, so rows that expect a mark put it in front
// themselves.
QByteArray utf16(const char *ascii, bool bigEndian)
{
    QByteArray out;
    for (const char *p = ascii; *p; ++p)
        out += bigEndian ? QByteArray(1, '\0') + *p : QByteArray(1, *p) + '\0';
    return out;
}

// A name of `n` bytes made of `c`.
QString longName(char c, int n)
{
    return QString(n, QLatin1Char(c));
}

} // namespace

// Runs the quendorak program from bash in awkward surroundings and compares its exit status,
// standard error and files with a table. The two data-driven tests share the same columns and pass
// their rows to runScript(), one as the test's own user and one as nobody. Setup and command act
// as one shell session: limits, traps and descriptors made in the setup are still in force when
// the command runs. The batch-order test stands apart and starts the program directly, because it
// compares the whole of standard error.
class TestHostile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this once before the other slots; the expected messages in the tables are the
    // English ones.
    void initTestCase() { useEnglish(); }
    void testHostileUse_data();
    void testHostileUse();
    void testAsAnotherUser_data();
    void testAsAnotherUser();
    void testBatchReportsInInputOrder();
};

void TestHostile::testHostileUse_data()
{
    QTest::addColumn<bool>("needsRoot");
    QTest::addColumn<QString>("setup");   // bash, run in the test folder first
    QTest::addColumn<QString>("command"); // bash words after the program's path ($Q)
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("message"); // standard error holds it (empty: standard error is empty)
    QTest::addColumn<Files>("files");         // "<stdout>" for standard output

    const QString none;
    const QByteArray silent;
    // The usual expectation when a run is refused: the input still holds its text and the earlier
    // o.c has not been emptied, replaced or half written.
    const Files untouched {{QStringLiteral("p.txt"), program}, {QStringLiteral("o.c"), keep}};

    // Special files: written in place, never replaced.
    QTest::newRow("device-node") << true << QStringLiteral("mknod n c 1 3") << QStringLiteral("-o n p.txt") << 0 << silent
                                 << Files {{QStringLiteral("n"), "<char-device>"}, {QStringLiteral("p.txt"), program}};
    // The converted text disappears into the device, so the two files in the folder must be as
    // they were.
    QTest::newRow("dev-null") << false << none << QStringLiteral("-o /dev/null p.txt") << 0 << silent << untouched;
    // /dev/full can be opened like any other device, but writes to it fail with "No space left on
    // device"; the error therefore shows up while writing, not while opening.
    QTest::newRow("dev-full") << false << none << QStringLiteral("-o /dev/full p.txt") << 1
                              << QByteArray("/dev/full: cannot write: No space left on device") << untouched;
    // Opening a fifo for writing blocks until somebody reads it, so the setup starts cat in the
    // background first. f must still be a fifo afterwards: replacing it with a regular file would
    // leave cat waiting.
    QTest::newRow("fifo") << false << QStringLiteral("mkfifo f; cat f > fifo.out &") << QStringLiteral("-o f p.txt") << 0 << silent
                          << Files {{QStringLiteral("f"), "<fifo>"}, {QStringLiteral("fifo.out"), converted}};

    // Standard input that cannot be read, or that is the output.
    QTest::newRow("stdin-directory") << false << none << QStringLiteral("-o o.c < adir") << 1
                                     << QByteArray("<stdin>: cannot read standard input: Is a directory") << untouched;
    // The shell's <&- closes descriptor 0 before the program starts. Unless that is noticed early,
    // the next file opened could get number 0 and be read as if it were standard input.
    QTest::newRow("stdin-closed") << false << none << QStringLiteral("-o o.c <&-") << 1
                                  << QByteArray("<stdin>: cannot read standard input: it is closed") << untouched;
    // 0>>zz opens descriptor 0 for writing, so it is open but reading from it fails with "Bad file
    // descriptor". This tells the case apart from the closed one above.
    QTest::newRow("stdin-write-only") << false << none << QStringLiteral("-o o.c 0>>zz") << 1
                                      << QByteArray("<stdin>: cannot read standard input: Bad file descriptor") << untouched;
    // The shell opens p.txt for reading without changing it, so the text is lost only if the
    // program empties its output before comparing it with its input.
    QTest::newRow("output-is-stdin") << false << none << QStringLiteral("-o p.txt < p.txt") << 1
                                     << QByteArray("<stdin>: the output 'p.txt' is the input itself; nothing written") << untouched;
    // The names differ, l.c and p.txt, but the link leads to the same file; comparing names would
    // miss it.
    QTest::newRow("output-is-stdin-through-link") << false << QStringLiteral("ln -s p.txt l.c") << QStringLiteral("-o l.c < p.txt") << 1
                                                  << QByteArray("is the input itself") << untouched;

    // Batches: every output checked against every input first.
    QTest::newRow("batch-output-is-other-input")
        << false << QStringLiteral("mkdir out && ln -s ../a.txt out/b.c") << QStringLiteral("-d out a.txt b.txt") << 1
        << QByteArray("b.txt: the output 'out/b.c' is the input 'a.txt'; nothing written")
        << Files {{QStringLiteral("a.txt"), program}, {QStringLiteral("b.txt"), program}, {QStringLiteral("out/a.c"), converted},
                  {QStringLiteral("out/b.c"), "<link>"}};
    // A hard link has no target to follow, so the match shows only in the identity of the file.
    // The inputs are given as b.txt, a.txt: the output of the first has to be checked against an
    // input that comes later. Refusing b.txt does not stop a.txt from being converted, yet the
    // exit status is 1.
    QTest::newRow("batch-hard-link") << false << QStringLiteral("mkdir out && ln a.txt out/b.c") << QStringLiteral("-d out b.txt a.txt") << 1
                                     << QByteArray("b.txt: the output 'out/b.c' is the input 'a.txt'")
                                     << Files {{QStringLiteral("a.txt"), program}, {QStringLiteral("out/a.c"), converted}};
    // With 1000 jobs asked for and 48 descriptors allowed, opening files for hundreds of
    // conversions at once would fail. The run has to manage with fewer and still end with status 0
    // and nothing on standard error. Files 1 and 300 stand for the whole set.
    QTest::newRow("jobs-over-descriptor-limit")
        << false << QStringLiteral("mkdir many && for i in $(seq 300); do cp p.txt many/f$i.txt; done; ulimit -n 48")
        << QStringLiteral("-j 1000 -d many-out many/*.txt") << 0 << silent
        << Files {{QStringLiteral("many-out/f1.c"), converted}, {QStringLiteral("many-out/f300.c"), converted}};

    // UTF-16 and UTF-32: invalid units refused, the byte-order mark decides.
    QTest::newRow("utf16-odd-byte") << false << QStringLiteral("printf 'ab\\377' > u") << QStringLiteral("-e utf-16le -o o.c u") << 1
                                    << QByteArray("u: not valid UTF-16LE at line 1, column 2") << untouched;
    QTest::newRow("utf16-lone-low-surrogate") << false << QStringLiteral("printf 'a\\0\\n\\0\\0\\334b\\0' > u") << QStringLiteral("-e utf-16le u") << 1
                                              << QByteArray("u: not valid UTF-16LE at line 2, column 1") << untouched;
    // The units are 0061 and D800: the text ends where the second half of the pair should follow,
    // and the column is that of the lone first half.
    QTest::newRow("utf16-high-surrogate-at-end") << false << QStringLiteral("printf '\\0a\\330\\0' > u") << QStringLiteral("-e utf-16be u") << 1
                                                 << QByteArray("u: not valid UTF-16BE at line 1, column 2") << untouched;
    // The second group of four bytes, 00 00 11 00, reads as 110000 hexadecimal, one past U+10FFFF,
    // the last code point.
    QTest::newRow("utf32-past-max") << false << QStringLiteral("printf 'a\\0\\0\\0\\0\\0\\021\\0' > u") << QStringLiteral("-e utf-32le u") << 1
                                    << QByteArray("u: not valid UTF-32LE at line 1, column 2") << untouched;
    // D800 is within the range of UTF-32 but is a surrogate, not a character, so it is refused.
    // The encoding name is in capitals here and must be accepted as well.
    QTest::newRow("utf32-surrogate-value") << false << QStringLiteral("printf '\\0\\0\\330\\0' > u") << QStringLiteral("-e UTF-32BE u") << 1
                                           << QByteArray("u: not valid UTF-32BE at line 1, column 1") << untouched;
    // The mark FE FF picks big-endian, and the output keeps both the mark and the byte order:
    // GEntier turns into FE FF followed by "int" in two-byte units.
    QTest::newRow("utf16-big-endian-mark") << false << QStringLiteral("printf '\\376\\377\\0G\\0E\\0n\\0t\\0i\\0e\\0r' > u")
                                           << QStringLiteral("-e utf-16 u") << 0 << silent
                                           << Files {{QStringLiteral("<stdout>"), "\xFE\xFF" + utf16("int", true)}};
    // Without a mark, plain utf-16 leaves the byte order open. The program refuses instead of
    // picking one, and standard output stays empty.
    QTest::newRow("utf16-no-mark") << false << QStringLiteral("printf 'G\\0P\\0a\\0u\\0s\\0e\\0' > u") << QStringLiteral("-e utf-16 u") << 1
                                   << QByteArray("u: UTF-16 text without a byte-order mark; give --encoding utf-16le or utf-16be")
                                   << Files {{QStringLiteral("<stdout>"), {}}};
    // FE FF is the big-endian mark while the option says little-endian; neither is preferred over
    // the other, and the input is refused.
    QTest::newRow("utf16-mark-contradicts") << false << QStringLiteral("printf '\\376\\377\\0G' > u") << QStringLiteral("-e utf-16le u") << 1
                                            << QByteArray("u: the byte-order mark says UTF-16BE, not UTF-16LE") << untouched;
    // GAttend brings in a header line at the top of the text. The mark has to stay in front of
    // that line, since a mark after the first position no longer counts as one.
    QTest::newRow("utf16-mark-above-header") << false << QStringLiteral("printf '\\377\\376G\\0A\\0t\\0t\\0e\\0n\\0d\\0' > u")
                                             << QStringLiteral("-e utf-16 u") << 0 << silent
                                             << Files {{QStringLiteral("<stdout>"), "\xFF\xFE" + utf16("#include <conio.c>\nsleep", false)}};
    // The command runs the program twice, the second time through $Q, so standard output holds two
    // results back to back. Each begins with its own mark EF BB BF, followed by the added header
    // line.
    QTest::newRow("utf8-mark-other-spellings") << false << QStringLiteral("printf '\\357\\273\\277GAttend' > u")
                                               << QStringLiteral("-e u-t-f-8 u && \"$Q\" -e UTF_8 u") << 0 << silent
                                               << Files {{QStringLiteral("<stdout>"), "\xEF\xBB\xBF#include <conio.c>\nsleep\xEF\xBB\xBF#include <conio.c>\nsleep"}};
    // The octal bytes 201, 215, 217, 220 and 235 are 81, 8D, 8F, 90 and 9D, which have no
    // character in windows-1252. They must come out as the same bytes while [si] next to them is
    // converted.
    QTest::newRow("windows-1252-undefined-bytes") << false << QStringLiteral("printf 'a\\201\\215\\217\\220\\235[si]' > w")
                                                  << QStringLiteral("-e windows-1252 w") << 0 << silent
                                                  << Files {{QStringLiteral("<stdout>"), "a\x81\x8D\x8F\x90\x9Dif"}};

    // Command-line edges.
    QTest::newRow("help-to-full-device") << false << none << QStringLiteral("--help > /dev/full") << 1
                                         << QByteArray("quendorak: cannot write standard output: No space left on device") << untouched;
    // Unusable option values such as this one end with status 2, while the rows about failing
    // reads and writes expect 1.
    QTest::newRow("empty-output-name") << false << none << QStringLiteral("-o '' p.txt") << 2
                                       << QByteArray("quendorak: --output needs a file name") << untouched;
    // The quoted '' does reach the program as an argument, so this is an empty name and not a
    // missing one.
    QTest::newRow("empty-output-dir") << false << none << QStringLiteral("-d '' p.txt") << 2
                                      << QByteArray("quendorak: --output-dir needs a directory name") << untouched;

    // The system's reasons, and names that are not valid UTF-8.
    QTest::newRow("full-disk") << true << QStringLiteral("mkdir full && mount -t tmpfs -o size=16k none full && echo keep > full/x.c && head -c 40000 /dev/zero | tr '\\0' a > big.txt")
                               << QStringLiteral("-o full/x.c big.txt; s=$?; ls -A full; exit $s") << 1
                               << QByteArray("full/x.c: cannot write: No space left on device")
                               << Files {{QStringLiteral("<stdout>"), "x.c\n"}};
    // Mounting needs root. The tmpfs holds 16 KB and each input has 40000 bytes, so both outputs
    // fail. The status is saved in s because ls and cat would overwrite $?. The listing shows a.c
    // alone, with its old text: no b.c and no temporary file may remain.
    QTest::newRow("full-disk-batch") << true << QStringLiteral("mkdir full && mount -t tmpfs -o size=16k none full && echo keep > full/a.c && head -c 40000 /dev/zero | tr '\\0' a > a.txt && cp a.txt b.txt")
                                     << QStringLiteral("-d full a.txt b.txt; s=$?; ls -A full; cat full/a.c; exit $s") << 1
                                     << QByteArray("full/a.c: cannot write: No space left on device\nfull/b.c: cannot write: No space left on device")
                                     << Files {{QStringLiteral("<stdout>"), "a.c\n" + keep}};
    // Each link leads to the other, so opening either fails with the system's own reason, which is
    // passed on in the message.
    QTest::newRow("link-loop") << false << QStringLiteral("ln -s loop1 loop2 && ln -s loop2 loop1") << QStringLiteral("-o o.c loop1") << 1
                               << QByteArray("loop1: cannot read: Too many levels of symbolic links") << untouched;
    // Byte E9 followed by a dot is not valid UTF-8. The output name has to carry the same byte;
    // decoding the name and encoding it again would give a different file.
    QTest::newRow("name-not-utf8") << false << QStringLiteral("cp p.txt $'caf\\351.txt'") << QStringLiteral("-d out $'caf\\351.txt'") << 0 << silent
                                   << Files {{QString::fromLatin1("out/caf\xE9.c"), converted}};
    // In a message the undecodable byte is spelled out as the four characters \xE9, so the text on
    // standard error stays readable.
    QTest::newRow("name-not-utf8-missing") << false << none << QStringLiteral("$'caf\\351.txt'") << 1
                                           << QByteArray("caf\\xE9.txt: no such file") << untouched;

    // Lines end at CR, LF and CRLF for warnings.
    QTest::newRow("lone-cr-lines") << false << QStringLiteral("printf 'x\\r  GAfiche\\r\\n [Si]\\n' > cr.txt") << QStringLiteral("-o o.c cr.txt") << 0
                                   << QByteArray("cr.txt:2:3: warning: unknown keyword 'GAfiche'")
                                   << Files {{QStringLiteral("o.c"), "x\r  GAfiche\r\n [Si]\n"}};
    // Replacing a file needs write permission on its folder, not on the file itself, so the
    // read-only o.c gets new contents. The new file must then be given the old mode 444.
    QTest::newRow("mode-kept") << false << QStringLiteral("chmod 444 o.c") << QStringLiteral("-o o.c p.txt") << 0 << silent
                               << Files {{QStringLiteral("o.c"), converted}, {QStringLiteral("mode:o.c"), "444"}};

    // Names that are descriptors: written through as they are open, as cat would.
    const QString log = QStringLiteral("printf 'line 1\\n' > log.txt");
    // The first line was in the log before the run, so these rows fail if the file behind the
    // descriptor is emptied, replaced or written from its beginning.
    const Files logged {{QStringLiteral("log.txt"), "line 1\n" + converted}, {QStringLiteral("p.txt"), program}};
    QTest::newRow("stdout-appending") << false << log << QStringLiteral("-o /dev/stdout p.txt >> log.txt") << 0 << silent << logged;
    QTest::newRow("stderr-appending") << false << log << QStringLiteral("-o /dev/stderr p.txt 2>> log.txt") << 0 << silent << logged;
    // Descriptor 4 is opened by the shell for this one command; /proc/self/fd shows that
    // descriptors beyond the three standard ones are handled the same way.
    QTest::newRow("proc-self-fd-appending") << false << log << QStringLiteral("-o /proc/self/fd/4 p.txt 4>> log.txt") << 0 << silent << logged;
    // The link has to be followed as far as the descriptor, and the link itself must survive.
    QTest::newRow("link-to-stdout") << false << log + QStringLiteral("; ln -s /dev/stdout l.c") << QStringLiteral("-o l.c p.txt >> log.txt")
                                    << 0 << silent << Files {{QStringLiteral("log.txt"), "line 1\n" + converted}, {QStringLiteral("l.c"), "<link>"}};
    // The setup leaves descriptor 3 open at offset 7, after "header\n". On Linux, opening
    // /dev/fd/3 anew starts at offset 0 and would overwrite the header. Writing through the
    // descriptor also moves the offset it shares with the shell, so the footer lands after the
    // converted text.
    QTest::newRow("descriptor-at-its-offset") << false << QStringLiteral("exec 3> out.txt; echo header >&3")
                                              << QStringLiteral("-o /dev/fd/3 p.txt && echo footer >&3") << 0 << silent
                                              << Files {{QStringLiteral("out.txt"), "header\n" + converted + "footer\n"}};
    // A pipe has no position to seek to and cannot be replaced by another file, so the output has
    // to go straight through the descriptor.
    QTest::newRow("stdout-a-pipe") << false << none << QStringLiteral("-o /dev/stdout p.txt | cat > piped.txt") << 0 << silent
                                   << Files {{QStringLiteral("piped.txt"), converted}};
    // 3<&- makes sure that descriptor 3 is closed even if the test itself was started with one
    // open.
    QTest::newRow("descriptor-not-open") << false << none << QStringLiteral("-o /dev/fd/3 p.txt 3<&-") << 1
                                         << QByteArray("/dev/fd/3: cannot write: Bad file descriptor") << untouched;
    // The shell opens p.txt for appending, which does not empty it. Without the refusal the
    // converted text would be added to the very file being read.
    QTest::newRow("descriptor-is-the-input") << false << none << QStringLiteral("-o /dev/stdout p.txt >> p.txt") << 1
                                             << QByteArray("the output '/dev/stdout' is the input itself; nothing written") << untouched;

    // Standard output closed or failing: an error, exit 1.
    const QString brokenPipe = QStringLiteral("exec 4> >(:); wait $!"); // descriptor 4: a pipe nobody reads
    // The same closed descriptor gives two messages: here standard output is the default and the
    // program reports it in its own name; in the next row it was named with -o and is reported
    // like a file.
    QTest::newRow("stdout-closed") << false << none << QStringLiteral("p.txt >&-") << 1
                                   << QByteArray("quendorak: cannot write standard output: it is closed") << untouched;
    QTest::newRow("stdout-closed-named") << false << none << QStringLiteral("-o /dev/stdout p.txt >&-") << 1
                                         << QByteArray("/dev/stdout: cannot write: Bad file descriptor") << untouched;
    QTest::newRow("stdout-full") << false << none << QStringLiteral("p.txt > /dev/full") << 1
                                 << QByteArray("quendorak: cannot write standard output: No space left on device") << untouched;
    // In brokenPipe, the reader is a process that ends at once, and wait makes sure it is gone
    // before the program starts, so the write surely fails. Status 1 with a message also shows
    // that SIGPIPE did not end the program.
    QTest::newRow("stdout-broken-pipe") << false << brokenPipe << QStringLiteral("p.txt >&4") << 1
                                        << QByteArray("quendorak: cannot write standard output: Broken pipe") << untouched;
    // A batch whose messages cannot be written: every file converted, no
    // temporary left, and the exit status says what was lost.
    QTest::newRow("stderr-broken-pipe") << false << brokenPipe + QStringLiteral("; printf 'GAfiche\\n' > w.txt")
                                        << QStringLiteral("-d out w.txt p.txt 2>&4; s=$?; ls -A out; exit $s") << 1 << silent
                                        << Files {{QStringLiteral("<stdout>"), "p.c\nw.c\n"}, {QStringLiteral("out/w.c"), "GAfiche\n"},
                                                  {QStringLiteral("out/p.c"), converted}};

    // The conversion succeeds and o.c is written, but the warning about GAfiche reaches nobody;
    // status 1 is the one sign left. The next row has no warning to lose, so the same closed
    // descriptor gives 0.
    QTest::newRow("stderr-closed-warning-lost") << false << QStringLiteral("printf 'GAfiche\\n' > w.txt") << QStringLiteral("-o o.c w.txt 2>&-")
                                                << 1 << silent << Files {{QStringLiteral("o.c"), "GAfiche\n"}};
    QTest::newRow("stderr-closed-nothing-to-say") << false << none << QStringLiteral("-o o.c p.txt 2>&-") << 0 << silent
                                                  << Files {{QStringLiteral("o.c"), converted}};

    // A signal ignored at start (nohup) stays ignored.
    // The hangup comes once the temporary file is there, so the handlers are in place.
    QTest::newRow("hangup-ignored-at-start") << false << QStringLiteral("trap '' HUP; yes GDebut | head -n 1000000 > big.txt")
                                             << QStringLiteral("-q -o o.c big.txt & while kill -0 $! 2>/dev/null && ! ls -A | grep -q '^\\.o\\.c\\.'; do :; done; "
                                                               "kill -HUP $! 2>/dev/null; wait $!; s=$?; head -c 8 o.c; exit $s") << 0
                                             << silent << Files {{QStringLiteral("<stdout>"), "#include"}};

    // The file-size limit (SIGXFSZ): an error with a message, nothing left behind.
    const QString bigUnderLimit = QStringLiteral("yes GDebut | head -n 10000 > big.txt; ulimit -f 100"); // 70 KB in, 940 KB out
    // bash counts ulimit -f in blocks of 1024 bytes, so 100 allows 102400 bytes: the input of
    // 70000 bytes fits and its expansion does not. grep -c prints 0 when no name in the folder
    // contains tmp, and s keeps the program's status past it.
    QTest::newRow("file-size-limit") << false << bigUnderLimit << QStringLiteral("-q -o o.c big.txt; s=$?; ls -A | grep -c tmp; exit $s") << 1
                                     << QByteArray("o.c: cannot write: File too large") << Files {{QStringLiteral("<stdout>"), "0\n"}, {QStringLiteral("o.c"), keep}};
    // The second name o2.c means that o.c is written in place instead of being replaced, so a
    // failure halfway could leave a cut text. Both names must show the old contents afterwards.
    QTest::newRow("file-size-limit-in-place") << false << QStringLiteral("ln o.c o2.c; ") + bigUnderLimit << QStringLiteral("-q -o o.c big.txt") << 1
                                              << QByteArray("o.c: cannot write: File too large")
                                              << Files {{QStringLiteral("o.c"), keep}, {QStringLiteral("o2.c"), keep}};

    // Input size: bounded, also for what has no end.
    QTest::newRow("input-limit-dev-zero") << false << none << QStringLiteral("--max-input-size 1M -o o.c /dev/zero") << 1
                                          << QByteArray("/dev/zero: larger than 1 MiB, the input size limit; --max-input-size SIZE sets another") << untouched;
    // /dev/urandom has no end and reports no useful size, so the limit has to be applied while
    // reading; asking for the size beforehand would not stop it.
    QTest::newRow("input-limit-stdin") << false << none << QStringLiteral("--max-input-size 64KiB -o o.c < /dev/urandom") << 1
                                       << QByteArray("<stdin>: larger than 64 KiB, the input size limit") << untouched;
    // A number without a suffix counts bytes.
    QTest::newRow("input-limit-regular-file") << false << none << QStringLiteral("--max-input-size 10 -o o.c p.txt") << 1
                                              << QByteArray("p.txt: larger than 10 bytes, the input size limit") << untouched;
    // The suffix may be a small letter, and an input below the limit is converted as usual.
    QTest::newRow("input-within-limit") << false << none << QStringLiteral("--max-input-size 1k -o o.c p.txt") << 0 << silent
                                        << Files {{QStringLiteral("o.c"), converted}};
    QTest::newRow("input-limit-not-a-size") << false << none << QStringLiteral("--max-input-size 2X p.txt") << 2
                                            << QByteArray("quendorak: --max-input-size needs a size such as 500M or 4G, not '2X'") << untouched;

    // The longest names the system allows, with the temporary name shortened.
    QTest::newRow("longest-output-name") << false << none << QStringLiteral("-o $(printf 'n%.0s' {1..253}).c p.txt") << 0 << silent
                                         << Files {{longName('n', 253) + QStringLiteral(".c"), converted}};
    // 251 letters and ".txt" make 255 bytes, the longest file name common Linux file systems take.
    // A temporary name made by adding to a name close to that length would not fit, hence the
    // shortening.
    QTest::newRow("longest-name-in-folder") << false << QStringLiteral("cp p.txt $(printf 'm%.0s' {1..251}).txt") << QStringLiteral("-d out m*.txt")
                                            << 0 << silent << Files {{QStringLiteral("out/") + longName('m', 251) + QStringLiteral(".c"), converted}};

    // What replacing a file keeps.
    QTest::newRow("hard-link-written-in-place") << false << QStringLiteral("ln o.c o2.c") << QStringLiteral("-o o.c p.txt") << 0 << silent
                                                << Files {{QStringLiteral("o.c"), converted}, {QStringLiteral("o2.c"), converted}};
    // The output goes to made.c, the target that did not exist yet; l.c must still be a link and
    // not have become the file.
    QTest::newRow("dangling-link-creates-target") << false << QStringLiteral("ln -s made.c l.c") << QStringLiteral("-o l.c p.txt") << 0 << silent
                                                  << Files {{QStringLiteral("l.c"), "<link>"}, {QStringLiteral("made.c"), converted}};
    // A relative target counts from the folder of the link: ../made.c seen from sub is made.c in
    // the test folder, not one folder above it.
    QTest::newRow("dangling-link-in-folder") << false << QStringLiteral("mkdir sub && ln -s ../made.c sub/l.c") << QStringLiteral("-o sub/l.c p.txt")
                                             << 0 << silent << Files {{QStringLiteral("sub/l.c"), "<link>"}, {QStringLiteral("made.c"), converted}};
    // The missing folder nowhere is not created for the sake of the link. The message adds the
    // link's target, because "No such file or directory" alone would be puzzling for l.c, which
    // does exist.
    QTest::newRow("dangling-link-no-folder") << false << QStringLiteral("ln -s nowhere/x.c l.c") << QStringLiteral("-o l.c p.txt") << 1
                                             << QByteArray("l.c: cannot write: No such file or directory (the link leads to 'nowhere/x.c')")
                                             << Files {{QStringLiteral("l.c"), "<link>"}};
    // The setup runs chown before chmod because changing the owner clears the set-user-ID bit. The
    // program faces the same order when it gives a new file the old owner and mode 4755.
    QTest::newRow("owner-kept") << true << QStringLiteral("chown 65534:65534 o.c && chmod 4755 o.c")
                                << QStringLiteral("-o o.c p.txt && stat -c '%u:%g %a' o.c") << 0 << silent
                                << Files {{QStringLiteral("<stdout>"), "65534:65534 4755\n"}, {QStringLiteral("o.c"), converted}};

    // Option arguments are not warning options.
    QTest::newRow("output-named-like-a-warning") << false << none << QStringLiteral("-o -W.c p.txt") << 0 << silent
                                                 << Files {{QStringLiteral("-W.c"), converted}};
    // Taking the extension off .txt leaves nothing to name the program with, so the build stops
    // and asks for -o. The input must be left alone.
    QTest::newRow("build-of-an-extension") << false << QStringLiteral("cp p.txt .txt") << QStringLiteral("build .txt") << 1
                                           << QByteArray(".txt: no program name comes from a file name that is only an extension; give one with -o EXE")
                                           << Files {{QStringLiteral(".txt"), program}};
}

// Differs from testAsAnotherUser() in the user alone. QFETCH finds columns by name and type, so
// the names here must match those in the data function.
void TestHostile::testHostileUse()
{
    QFETCH(bool, needsRoot);
    QFETCH(QString, setup);
    QFETCH(QString, command);
    QFETCH(int, code);
    QFETCH(QByteArray, message);
    QFETCH(Files, files);
    runScript(needsRoot, User::Self, setup, command, code, message, files);
}

// What root may always do, run as the user nobody (as the test's own user
// when that is not root): read-only folders, other users' files.
void TestHostile::testAsAnotherUser_data()
{
    QTest::addColumn<bool>("needsRoot");
    QTest::addColumn<QString>("setup"); // run as the test's user
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<Files>("files");

    // %1 takes the file's mode: arg(666) inserts the digits 666, which chmod reads as octal. The
    // folder is made read-only last, since cp could not create x.c in it afterwards.
    const QString readOnly = QStringLiteral("mkdir ro && cp o.c ro/x.c && chmod %1 ro/x.c && chmod 555 ro");
    // No temporary file can be made in ro, but x.c itself is writable, so it has to be written in
    // place. The listing shows that nothing else was left there.
    QTest::newRow("read-only-folder") << false << readOnly.arg(666) << QStringLiteral("-o ro/x.c p.txt; s=$?; ls -A ro; exit $s") << 0
                                      << QByteArray() << Files {{QStringLiteral("<stdout>"), "x.c\n"}, {QStringLiteral("ro/x.c"), converted}};
    // Here neither way is open, as both the folder and the file refuse writing, and the old text
    // stays.
    QTest::newRow("read-only-folder-and-file") << false << readOnly.arg(444) << QStringLiteral("-o ro/x.c p.txt") << 1
                                               << QByteArray("ro/x.c: cannot write: Permission denied") << Files {{QStringLiteral("ro/x.c"), keep}};
    // When root runs the tests, o.c belongs to root, and nobody cannot give the replacement back
    // to root. The new file belongs to 65534, so mode 6777 must shrink to 777: keeping the set-ID
    // bits would make it run with the rights of a different owner.
    QTest::newRow("owner-not-kept-drops-set-id") << true << QStringLiteral("chmod 6777 o.c")
                                                 << QStringLiteral("-o o.c p.txt && stat -c '%u %a' o.c") << 0 << QByteArray()
                                                 << Files {{QStringLiteral("<stdout>"), "65534 777\n"}, {QStringLiteral("o.c"), converted}};
    // In a sticky folder a user may not replace a file owned by somebody else, though mode 666
    // allows writing into it. Owner 0 afterwards shows that r.c was written in place.
    QTest::newRow("sticky-folder-other-owner") << true << QStringLiteral("mkdir -m 1777 st && cp o.c st/r.c && chmod 666 st/r.c")
                                               << QStringLiteral("-o st/r.c p.txt && stat -c %u st/r.c") << 0 << QByteArray()
                                               << Files {{QStringLiteral("<stdout>"), "0\n"}, {QStringLiteral("st/r.c"), converted}};
}

void TestHostile::testAsAnotherUser()
{
    QFETCH(bool, needsRoot);
    QFETCH(QString, setup);
    QFETCH(QString, command);
    QFETCH(int, code);
    QFETCH(QByteArray, message);
    QFETCH(Files, files);
    runScript(needsRoot, User::Nobody, setup, command, code, message, files);
}

// Messages come in input order whatever order the conversions end in.
void TestHostile::testBatchReportsInInputOrder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList args {QStringLiteral("-j"), QStringLiteral("4"), QStringLiteral("-d"), dir.filePath(QStringLiteral("out"))};
    QByteArray expected;
    for (int i = 0; i < 12; ++i) {
        const QString name = dir.filePath(QStringLiteral("f%1.txt").arg(i));
        // f goes out of scope at the end of each pass, which closes it and flushes its text before
        // the program starts.
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Uneven sizes so that the conversions end out of order.
        f.write(QByteArray("GAfiche\n") + QByteArray("x\n").repeated(i % 3 == 0 ? 2000000 : 1));
        // The arguments and the expected messages grow in the same pass, so both have the order f0
        // to f11. Files 0, 3, 6 and 9 hold two million extra lines; with four jobs, f1 and f2 can
        // be done long before f0.
        args << name;
        expected += name.toLocal8Bit() + ":1:1: warning: unknown keyword 'GAfiche' left as is; did you mean 'GAffiche'? [unknown-keyword]\n"
                    "    1 | GAfiche\n      | ^~~~~~~\n      | GAffiche\n";
    }
    QProcess p;
    p.start(QStringLiteral(QUENDORAK_BIN), args);
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    // An exact comparison: a message out of place, an extra line or a wrong total in the closing
    // count fails the test.
    QCOMPARE(p.readAllStandardError(), expected + "12 warnings\n");
}

QTEST_GUILESS_MAIN(TestHostile)
#include "tst_hostile.moc"
