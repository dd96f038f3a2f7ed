/*
 * Reads one line of gdb's output into a Record, and writes strings the way gdb reads them. The
 * parser takes off the token and the character that gives the kind, then hands the rest to a
 * Reader. The Reader has one position that moves only forward, and its value reading calls itself
 * for tuples and lists nested in each other. A missing '=' or ',' is passed over without an error.
 */
#include "mi.h"

namespace quendorak::run::mi {

namespace {

class Reader {
public:
    explicit Reader(QStringView text) : m_text(text) {}

    bool atEnd() const { return m_at >= m_text.size(); }
    // The null QChar at the end equals none of the marks looked for, so callers can compare
    // without testing atEnd() first.
    QChar peek() const { return atEnd() ? QChar() : m_text[m_at]; }
    bool take(QChar c)
    {
        if (peek() != c)
            return false;
        ++m_at;
        return true;
    }

    // Without an opening quote, gives an empty string and does not move. Without a closing one,
    // gives the text up to the end.
    QString cstring()
    {
        QString out;
        if (!take(QLatin1Char('"')))
            return out;
        while (!atEnd()) {
            const QChar c = m_text[m_at++];
            if (c == QLatin1Char('"'))
                break;
            if (c != QLatin1Char('\\') || atEnd()) {
                out += c;
                continue;
            }
            const QChar e = m_text[m_at++];
            switch (e.unicode()) {
            case 'n': out += QLatin1Char('\n'); break;
            case 't': out += QLatin1Char('\t'); break;
            case 'r': out += QLatin1Char('\r'); break;
            case 'e': out += QChar(0x1b); break;
            default:
                if (e >= QLatin1Char('0') && e <= QLatin1Char('7')) {
                    // Octal bytes: gdb writes non-ASCII text this way.
                    int value = e.unicode() - '0';
                    for (int i = 0; i < 2 && peek() >= QLatin1Char('0') && peek() <= QLatin1Char('7'); ++i)
                        value = value * 8 + (m_text[m_at++].unicode() - '0');
                    m_bytes.append(char(value));
                    // A character may take several escapes, so bytes are decoded only when no
                    // further numeric escape follows: \303\251 gives 0xC3 0xA9, then one "é".
                    // Decoding each byte alone would break it.
                    if (!(peek() == QLatin1Char('\\') && m_at + 1 < m_text.size() && m_text[m_at + 1].isDigit())) {
                        out += QString::fromUtf8(m_bytes);
                        m_bytes.clear();
                    }
                } else {
                    out += e;
                }
            }
        }
        return out;
    }

    // Stops in front of the delimiter and leaves it for the caller to take. Also reads the class
    // of a record and a value without quotes.
    QString name()
    {
        const qsizetype start = m_at;
        while (!atEnd() && peek() != QLatin1Char('=') && peek() != QLatin1Char(',') && peek() != QLatin1Char('}')
               && peek() != QLatin1Char(']'))
            ++m_at;
        return m_text.mid(start, m_at - start).toString();
    }

    QVariant value()
    {
        if (peek() == QLatin1Char('"'))
            return cstring();
        if (take(QLatin1Char('{'))) {
            QVariantMap map;
            while (!atEnd() && !take(QLatin1Char('}'))) {
                const QString key = name();
                take(QLatin1Char('='));
                // A key that comes twice in a tuple keeps its last value.
                map.insert(key, value());
                take(QLatin1Char(','));
            }
            return map;
        }
        if (take(QLatin1Char('['))) {
            QVariantList list;
            while (!atEnd() && !take(QLatin1Char(']'))) {
                // A named element has its name read and dropped:
                // [frame={level="0"},frame={level="1"}] gives two maps, where a map keyed by name
                // would keep one.
                if (peek() != QLatin1Char('"') && peek() != QLatin1Char('{') && peek() != QLatin1Char('[')) {
                    name();
                    take(QLatin1Char('='));
                }
                list << value();
                take(QLatin1Char(','));
            }
            return list;
        }
        return name();
    }

    QVariantMap results()
    {
        QVariantMap map;
        // Each result brings its comma in front, so this must start right after the class; a class
        // with nothing behind it gives an empty map.
        while (take(QLatin1Char(','))) {
            const QString key = name();
            take(QLatin1Char('='));
            map.insert(key, value());
        }
        return map;
    }

    qsizetype m_at = 0;

private:
    QStringView m_text;
    QByteArray m_bytes;
};

} // namespace

Record parse(const QString &line)
{
    Record r;
    QString text = line;
    if (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    if (text.startsWith(QLatin1String("(gdb)"))) {
        r.type = Record::Prompt;
        return r;
    }
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isDigit())
        ++at;
    // The token stays -1 when the line has none. "12^done,value="3"" gives token 12, class "done"
    // and "3" under "value".
    if (at > 0)
        r.token = text.left(at).toInt();
    if (at >= text.size())
        return r;
    const QChar kind = text.at(at);
    // The Reader only views `text`, which must therefore outlive it and stay unchanged.
    Reader reader(QStringView(text).mid(at + 1));
    switch (kind.unicode()) {
    case '^': r.type = Record::Result; break;
    case '*': r.type = Record::Exec; break;
    case '=': r.type = Record::Notify; break;
    case '+': r.type = Record::Status; break;
    case '~': r.type = Record::Console; break;
    case '@': r.type = Record::Target; break;
    case '&': r.type = Record::Log; break;
    default: return r;
    }
    // Relies on the order of Record::Type: the stream kinds come from Console on, and hold one
    // string instead of a class and results.
    if (r.type >= Record::Console) {
        r.text = reader.cstring();
        return r;
    }
    r.klass = reader.name();
    r.results = reader.results();
    return r;
}

QString quoted(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        // A raw line break would end the command early, as gdb takes one command per line.
        if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

} // namespace quendorak::run::mi
