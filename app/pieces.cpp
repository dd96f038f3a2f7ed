#include "pieces.h"

#include "rules.h"

#include <quendorak/quendorak.h>

#include <cstring>
#include <future>
#include <vector>

namespace {

QString converted(QString text)
{
    myQuendorakClass::conversion(text);
    return text;
}

// The header line as the conversion writes it, learnt from the library: a
// text that is the line itself holds no probe word, so it comes back as the
// rules make it. Empty when that does not hold, and then no pieces are cut.
QString headerLine()
{
    const QString header = converted(QLatin1Char('\n') + QString::fromLatin1(quendorak::consoleHeader.data(),
                                                                          int(quendorak::consoleHeader.size())));
    if (!header.startsWith(QLatin1Char('\n')) || header.size() < 2 || header.at(1) == QLatin1Char('\n'))
        return {};
    return header.mid(1);
}

} // namespace

QString convertInPieces(const QString &text, int threads, qsizetype smallestPiece)
{
    const qsizetype n = text.size();
    const qsizetype count = std::min<qsizetype>(threads, n / std::max<qsizetype>(smallestPiece, 1));
    const QString header = count >= 2 ? headerLine() : QString();
    if (header.isEmpty())
        return converted(text);

    // Each piece starts just after a line feed and is converted with that
    // line feed in front: its result then starts with the header line when
    // the piece needs it, else with the line feed. The first piece gets a
    // line feed of its own.
    std::vector<qsizetype> starts {0};
    for (qsizetype k = 1; k < count; ++k) {
        const qsizetype lineFeed = text.indexOf(QLatin1Char('\n'), std::max(starts.back(), k * n / count));
        if (lineFeed < 0 || lineFeed + 1 >= n)
            break;
        starts.push_back(lineFeed + 1);
    }
    starts.push_back(n);
    std::vector<std::future<QString>> work;
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
        const qsizetype from = starts[k], to = starts[k + 1];
        work.push_back(std::async(std::launch::async, [&text, from, to] {
            // Later pieces are read in place, with the line feed before them.
            return from == 0 ? converted(QLatin1Char('\n') + text.left(to))
                             : converted(QString::fromRawData(text.constData() + from - 1, to - from + 1));
        }));
    }
    std::vector<QString> results;
    std::vector<qsizetype> skip;
    bool needsHeader = false;
    qsizetype total = 0;
    for (std::future<QString> &w : work) {
        results.push_back(w.get());
        const QString &r = results.back();
        const bool withHeader = !r.startsWith(QLatin1Char('\n'));
        if (withHeader && !QStringView(r).mid(0, header.size() + 1).startsWith(header + QLatin1Char('\n')))
            return converted(text); // not the form described above: convert whole
        skip.push_back(withHeader ? header.size() + 1 : 1);
        needsHeader = needsHeader || withHeader;
        total += r.size() - skip.back();
    }

    // The pieces' results are copied into place side by side.
    const qsizetype head = needsHeader ? header.size() : 0;
    QString out(head + total, Qt::Uninitialized);
    std::memcpy(out.data(), header.constData(), std::size_t(head) * sizeof(QChar));
    std::vector<std::future<void>> copies;
    qsizetype at = head;
    for (std::size_t k = 0; k < results.size(); ++k) {
        QChar *to = out.data() + at;
        const qsizetype size = results[k].size() - skip[k];
        copies.push_back(std::async(std::launch::async, [&, k, to, size] {
            std::memcpy(to, results[k].constData() + skip[k], std::size_t(size) * sizeof(QChar));
            results[k] = QString();
        }));
        at += size;
    }
    for (std::future<void> &c : copies)
        c.get();
    return out;
}
