#include "stream.h"

#include "linebreaks.h"
#include "pieces.h"
#include "probe.h"
#include "rules.h"
#include "tasks.h"

#include <quendorak/quendorak.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <vector>

namespace {

// The ASCII characters a text may be cut after (see stream.h), read from
// the rule table and the probe words; `header` is the header line as the
// conversion writes it, whose first character must tell it from the one in
// front of a piece.
std::array<bool, 128> barriers(QChar headerStart)
{
    std::array<bool, 128> cut {};
    cut.fill(true);
    const auto take = [&](char c) {
        if (uchar(c) < 128) {
            cut[std::size_t(uchar(c))] = false;
            cut[std::size_t(QChar::toLower(uint(uchar(c))))] = false;
            cut[std::size_t(QChar::toUpper(uint(uchar(c))))] = false;
        }
    };
    for (const quendorak::Rule &rule : quendorak::rules) {
        if (rule.kind == quendorak::RuleKind::Keyword)
            take(quendorak::keywordMarker);
        for (char c : rule.word)
            take(c);
    }
    for (std::string_view word : quendorak::probeWords)
        for (char c : word)
            take(c);
    take('\r');
    if (headerStart.unicode() < 128)
        cut[headerStart.unicode()] = false;
    return cut;
}

// Where pieces start: at 0, then just after the first cutting character at
// or after each `size` characters past the last start; the text's size last.
std::vector<qsizetype> pieceStarts(QStringView text, qsizetype size, const std::array<bool, 128> &cut)
{
    std::vector<qsizetype> starts {0};
    const qsizetype n = text.size();
    for (qsizetype at = size; at < n; at = starts.back() + size) {
        while (at < n && !(text[at].unicode() < 128 && cut[text[at].unicode()]))
            ++at;
        if (at + 1 >= n)
            break;
        starts.push_back(at + 1);
    }
    starts.push_back(n);
    return starts;
}

// What one piece holds that the whole text's encoding depends on.
struct Survey {
    bool probe = false;       // a probe word: the piece needs the header line
    bool anyBreak = false;    // a line break
    bool otherBreak = false;  // a line break that is not CRLF
};

Survey survey(QStringView piece)
{
    Survey s;
    s.probe = quendorak::needsConsoleHeader(piece);
    const QChar *p = piece.data();
    for (qsizetype i = 0, n = piece.size(); i < n; ++i) {
        if (p[i] == QLatin1Char('\r')) {
            s.anyBreak = true;
            if (i + 1 >= n || p[i + 1] != QLatin1Char('\n'))
                s.otherBreak = true;
            else
                ++i;
        } else if (p[i] == QLatin1Char('\n')) {
            s.anyBreak = s.otherBreak = true;
        }
    }
    return s;
}

// Converted pieces waiting to be written in order, at most `room` ahead of
// the next one to write; whichever thread finishes the next one writes it
// and those ready after it, outside the lock.
class Writer
{
public:
    Writer(std::size_t count, std::size_t room, const ByteSink &sink) : m_ready(count), m_done(count), m_room(room), m_sink(sink) {}

    // Waits until piece `k` may be converted; false once the work stopped.
    bool mayStart(std::size_t k)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stopped && k >= m_next + m_room)
            m_moved.wait(lock);
        return !m_stopped;
    }

    void finished(std::size_t k, QByteArray bytes)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_ready[k] = std::move(bytes);
        m_done[k] = true;
        if (m_writing)
            return;
        m_writing = true;
        while (!m_stopped && m_next < m_done.size() && m_done[m_next]) {
            const QByteArray out = std::move(m_ready[m_next]);
            m_ready[m_next] = QByteArray();
            lock.unlock();
            const bool ok = m_sink(out);
            lock.lock();
            if (!ok)
                m_stopped = true;
            ++m_next;
            m_moved.notify_all();
        }
        m_writing = false;
    }

    void stop()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_stopped = true;
        m_moved.notify_all();
    }

    bool complete()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return !m_stopped && m_next == m_done.size();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_moved;
    std::vector<QByteArray> m_ready;
    std::vector<bool> m_done;
    std::size_t m_next = 0;
    const std::size_t m_room;
    bool m_writing = false, m_stopped = false;
    const ByteSink &m_sink;
};

// `text` encoded and given to `sink` in slices, none ending inside a CRLF
// or a surrogate pair, so that no copy of the whole is made.
bool writeInSlices(QStringView text, const std::function<QByteArray(QStringView)> &encoded, const ByteSink &sink)
{
    constexpr qsizetype slice = 1 << 20;
    for (qsizetype from = 0; from < text.size();) {
        qsizetype to = std::min(text.size(), from + slice);
        while (to < text.size() && to > from + 1 && (text[to - 1] == QLatin1Char('\r') || text[to - 1].isHighSurrogate()))
            --to;
        if (!sink(encoded(text.mid(from, to - from))))
            return false;
        from = to;
    }
    return true;
}

} // namespace

bool convertAndWriteInPieces(QStringView text, const Codec &codec, const QByteArray &bom, int threads,
                             const ByteSink &sink, qsizetype pieceSize)
{
    // Past four threads the pieces wait on each other to be written in
    // order, and hold more memory, for no gain (measured on 15 cores).
    threads = std::clamp(threads, 1, 4);
    if (pieceSize <= 0)
        pieceSize = std::clamp<qsizetype>(text.size() / (8 * threads), 64 * 1024, 256 * 1024);
    if (!codec.decodesInPieces(bom)) { // an encoding whose pieces do not encode alone
        const QString whole = convertedText(text.toString());
        return sink(allLineBreaksCrlf(text) ? codec.encodeCrlf(whole, bom) : codec.encode(whole, bom));
    }
    const QString header = headerLine();
    const std::vector<qsizetype> starts = header.isEmpty() ? std::vector<qsizetype> {0, text.size()}
                                                           : pieceStarts(text, pieceSize, barriers(header.at(0)));
    const std::size_t count = starts.size() - 1;

    // What the encoding of every piece depends on, looked for on every thread.
    std::vector<Survey> surveys(count);
    std::atomic<std::size_t> next {0};
    runOnThreads(int(std::min<std::size_t>(std::size_t(threads), count)), [&] {
        for (std::size_t k; (k = next++) < count;)
            surveys[k] = survey(text.mid(starts[k], starts[k + 1] - starts[k]));
    });
    bool needsHeader = false, anyBreak = false, otherBreak = false;
    for (const Survey &s : surveys) {
        needsHeader = needsHeader || s.probe;
        anyBreak = anyBreak || s.anyBreak;
        otherBreak = otherBreak || s.otherBreak;
    }
    const bool crlf = anyBreak && !otherBreak;
    const auto encoded = [&](QStringView piece, const QByteArray &mark) {
        return crlf ? codec.encodeCrlf(piece, mark) : codec.encode(piece, mark);
    };
    const std::function<QByteArray(QStringView)> plain = [&](QStringView piece) { return encoded(piece, {}); };

    if (count == 1) {
        // One piece: its conversion is the whole text's, with no copy of it.
        if (!sink(bom))
            return false;
        QString whole = QString::fromRawData(text.data(), text.size());
        return writeInSlices(myQuendorakClass::conversion(whole), plain, sink);
    }

    if (!sink(encoded(needsHeader ? QStringView(header) : QStringView(), bom)))
        return false;
    // Converted with the character before it in front (a line feed for the
    // first), a piece's result starts with that character, or with the
    // header line and then it when the piece needs the header.
    Writer writer(count, 2 * std::size_t(threads), sink);
    next = 0;
    std::atomic<bool> outOfMemory {false};
    runOnThreads(int(std::min<std::size_t>(std::size_t(threads), count)), [&] {
        try {
            for (std::size_t k; (k = next++) < count && writer.mayStart(k);) {
                const qsizetype from = starts[k], to = starts[k + 1];
                QString piece = k == 0 ? QLatin1Char('\n') + text.left(to).toString()
                                       : QString::fromRawData(text.data() + from - 1, to - from + 1);
                const QChar front = piece.at(0);
                const QString r = myQuendorakClass::conversion(piece);
                const qsizetype skip = surveys[k].probe ? header.size() + 1 : 1;
                const bool wellFormed = r.size() >= skip && r.at(skip - 1) == front
                                        && (!surveys[k].probe || QStringView(r).left(header.size()) == header);
                if (!wellFormed)
                    return writer.stop();
                writer.finished(k, encoded(QStringView(r).mid(skip), {}));
            }
        } catch (const std::bad_alloc &) {
            // Reported on the calling thread, as the conversion's failure.
            outOfMemory = true;
            writer.stop();
        }
    });
    if (outOfMemory)
        throw std::bad_alloc();
    return writer.complete();
}
