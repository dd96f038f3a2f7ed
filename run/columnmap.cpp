#include "columnmap.h"

#include "ruletexts.h"

namespace quendorak::run {

qsizetype LineColumns::pseudoColumn(qsizetype index, qsizetype pseudoLength) const
{
    if (index < 0)
        return 1;
    if (index >= origin.size())
        return pseudoLength + 1 + (index - origin.size());
    const int at = origin.at(index);
    return (at >= 0 ? at : -1 - at) + 1;
}

LineColumns replayLine(QStringView pseudoLine)
{
    LineColumns line;
    line.c = pseudoLine.toString();
    line.origin.reserve(line.c.size());
    for (qsizetype i = 0; i < line.c.size(); ++i)
        line.origin.append(int(i));

    for (std::size_t rule = 0; rule < rules.size(); ++rule) {
        const std::u16string_view p = patternText(rule), r = replacementText(rule);
        const QStringView pattern(p.data(), qsizetype(p.size()));
        qsizetype found = line.c.indexOf(pattern);
        if (found < 0)
            continue;
        const QStringView replacement(r.data(), qsizetype(r.size()));
        QString c;
        QVector<int> origin;
        c.reserve(line.c.size() + replacement.size());
        qsizetype from = 0;
        // Left to right, each match replaced once, as QString::replace does.
        while (found >= 0) {
            c.append(line.c.constData() + from, int(found - from));
            origin += line.origin.mid(from, found - from);
            const int start = line.origin.at(found);
            const int mark = start >= 0 ? -1 - start : start;
            c.append(replacement.data(), int(replacement.size()));
            origin.insert(origin.size(), int(replacement.size()), mark);
            from = found + pattern.size();
            found = line.c.indexOf(pattern, int(from));
        }
        c.append(line.c.constData() + from, int(line.c.size() - from));
        origin += line.origin.mid(from);
        line.c = std::move(c);
        line.origin = std::move(origin);
    }
    return line;
}

} // namespace quendorak::run
