#include "pieces.h"

#include "rules.h"
#include "tasks.h"

#include <quendorak/quendorak.h>

#include <cstring>
#include <future>
#include <type_traits>
#include <utility>
#include <vector>

QString convertedText(QString text)
{
    myQuendorakClass::conversion(text);
    return text;
}

QString headerLine()
{
    const QString header = convertedText(QLatin1Char('\n') + QString::fromLatin1(quendorak::consoleHeader.data(),
                                                                          int(quendorak::consoleHeader.size())));
    if (!header.startsWith(QLatin1Char('\n')) || header.size() < 2 || header.at(1) == QLatin1Char('\n'))
        return {};
    return header.mid(1);
}

namespace {

// Where pieces start: at 0, then just after the first line feed at or after
// each k/count of the way; the size last.
template<typename Text, typename Char>
std::vector<qsizetype> cuts(const Text &text, qsizetype count, Char lineFeed)
{
    const qsizetype n = text.size();
    std::vector<qsizetype> starts {0};
    for (qsizetype k = 1; k < count; ++k) {
        const qsizetype at = text.indexOf(lineFeed, std::max(starts.back(), k * n / count));
        if (at < 0 || at + 1 >= n)
            break;
        starts.push_back(at + 1);
    }
    starts.push_back(n);
    return starts;
}

// `head`, then each part from its `skip`-th unit (a QString's characters or
// a QByteArray's bytes), copied into place on a thread each; the parts are
// released as they are copied.
template<typename Text>
Text joined(const Text &head, std::vector<Text> &parts, const std::vector<qsizetype> &skip)
{
    using Unit = std::remove_pointer_t<decltype(std::declval<Text &>().data())>; // QChar or char
    qsizetype total = head.size();
    for (std::size_t k = 0; k < parts.size(); ++k)
        total += parts[k].size() - skip[k];
    Text out(total, Qt::Uninitialized);
    Unit *at = out.data();
    if (!head.isEmpty())
        std::memcpy(at, head.constData(), std::size_t(head.size()) * sizeof(Unit));
    at += head.size();
    std::vector<std::future<void>> copies;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const qsizetype size = parts[k].size() - skip[k];
        copies.push_back(startTask([&parts, &skip, k, at, size] {
            if (size > 0)
                std::memcpy(at, parts[k].constData() + skip[k], std::size_t(size) * sizeof(Unit));
            parts[k] = Text();
        }));
        at += size;
    }
    for (std::future<void> &c : copies)
        c.get();
    return out;
}

// A piece's result: what `finish` made of its conversion, and whether the
// piece needs the header line.
template<typename Result>
struct Piece {
    Result result;
    bool withHeader = false;
    bool wellFormed = true;
};

// Converts the pieces that start at `starts`, each on a thread of its own
// that then runs `finish(conversion, skip)` on it, `skip` being what comes
// before the piece's own text. Each piece starts just after a line feed and
// is converted with that line feed in front: its result then starts with the
// header line when the piece needs it, else with the line feed. The first
// piece gets a line feed of its own; later ones are read in place.
template<typename Finish>
auto convertPieces(const QString &text, const std::vector<qsizetype> &starts, const QString &header, Finish finish)
{
    using Result = decltype(finish(QString(), qsizetype()));
    std::vector<std::future<Piece<Result>>> work;
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
        const qsizetype from = starts[k], to = starts[k + 1];
        work.push_back(startTask([&text, &header, &finish, from, to] {
            QString r = from == 0 ? convertedText(QLatin1Char('\n') + text.left(to))
                                  : convertedText(QString::fromRawData(text.constData() + from - 1, to - from + 1));
            Piece<Result> piece;
            piece.withHeader = !r.startsWith(QLatin1Char('\n'));
            piece.wellFormed = !piece.withHeader || QStringView(r).mid(0, header.size() + 1).startsWith(header + QLatin1Char('\n'));
            if (piece.wellFormed)
                piece.result = finish(std::move(r), piece.withHeader ? header.size() + 1 : 1);
            return piece;
        }));
    }
    std::vector<Piece<Result>> pieces;
    for (auto &w : work)
        pieces.push_back(w.get());
    return pieces;
}

qsizetype pieceCount(qsizetype size, int threads, qsizetype smallestPiece)
{
    return std::min<qsizetype>(threads, size / std::max<qsizetype>(smallestPiece, 1));
}

} // namespace

QString convertInPieces(const QString &text, int threads, qsizetype smallestPiece)
{
    const qsizetype count = pieceCount(text.size(), threads, smallestPiece);
    const QString header = count >= 2 ? headerLine() : QString();
    const std::vector<qsizetype> starts = header.isEmpty() ? std::vector<qsizetype>() : cuts(text, count, QLatin1Char('\n'));
    if (starts.size() <= 2) // one piece (no line feed to cut at): no thread to gain, no copy to make
        return convertedText(text);
    auto pieces = convertPieces(text, starts, header,
                                [](QString r, qsizetype skip) { return std::make_pair(std::move(r), skip); });
    std::vector<QString> results;
    std::vector<qsizetype> skip;
    bool needsHeader = false;
    for (auto &p : pieces) {
        if (!p.wellFormed)
            return convertedText(text); // not the form described above: convert whole
        results.push_back(std::move(p.result.first));
        skip.push_back(p.result.second);
        needsHeader = needsHeader || p.withHeader;
    }
    return joined(needsHeader ? header : QString(), results, skip);
}

QByteArray convertAndEncodeInPieces(const QString &text, const Codec &codec, const QByteArray &bom, bool crlf,
                                    int threads, qsizetype smallestPiece)
{
    const auto encoded = [&](QStringView piece, const QByteArray &mark) {
        return crlf ? codec.encodeCrlf(piece, mark) : codec.encode(piece, mark);
    };
    const qsizetype count = pieceCount(text.size(), threads, smallestPiece);
    const QString header = count >= 2 && codec.decodesInPieces(bom) ? headerLine() : QString();
    const std::vector<qsizetype> starts = header.isEmpty() ? std::vector<qsizetype>() : cuts(text, count, QLatin1Char('\n'));
    if (header.isEmpty())
        return encoded(convertInPieces(text, threads, smallestPiece), bom);
    if (starts.size() <= 2)
        return encoded(convertedText(text), bom);
    auto pieces = convertPieces(text, starts, header, [&](QString r, qsizetype skip) {
        return encoded(QStringView(r).mid(skip), QByteArray());
    });
    bool needsHeader = false;
    for (auto &p : pieces) {
        if (!p.wellFormed)
            return encoded(convertedText(text), bom);
        needsHeader = needsHeader || p.withHeader;
    }
    std::vector<QByteArray> parts;
    for (auto &p : pieces)
        parts.push_back(std::move(p.result));
    return joined(encoded(needsHeader ? QStringView(header) : QStringView(), bom), parts,
                  std::vector<qsizetype>(parts.size(), 0));
}

Codec::Decoded decodeInPieces(const Codec &codec, const QByteArray &bytes, int threads, qsizetype smallestPiece)
{
    const qsizetype count = pieceCount(bytes.size(), threads, smallestPiece);
    if (count < 2 || !codec.decodesInPieces(bytes.left(4)))
        return codec.decode(bytes);
    const std::vector<qsizetype> starts = cuts(bytes, count, '\n');
    if (starts.size() <= 2)
        return codec.decode(bytes);
    std::vector<std::future<Codec::Decoded>> work;
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
        const qsizetype from = starts[k], to = starts[k + 1];
        work.push_back(startTask([&codec, &bytes, from, to] {
            return codec.decode(QByteArray::fromRawData(bytes.constData() + from, to - from));
        }));
    }
    std::vector<QString> texts;
    QByteArray bom;
    bool whole = false;
    for (std::size_t k = 0; k < work.size(); ++k) {
        Codec::Decoded d = work[k].get();
        // A mark at the start of a later piece is a character of the text.
        whole = whole || !d.error.isEmpty() || (k > 0 && !d.bom.isEmpty());
        if (k == 0)
            bom = d.bom;
        texts.push_back(std::move(d.text));
    }
    if (whole)
        return codec.decode(bytes);
    Codec::Decoded result;
    result.text = joined(QString(), texts, std::vector<qsizetype>(texts.size(), 0));
    result.bom = bom;
    return result;
}
