#include "message.h"

#include "transport.h"

#include <cstring>

namespace lsp {

namespace {

// Stands for the long string of the given index in the tree: a
// noncharacter that no text of an editor holds, then the index.
constexpr char16_t placeholderMark = 0xFDD0;
constexpr char placeholderUtf8[] = "\xEF\xB7\x90";

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')
        return (c | 0x20) - 'a' + 10;
    return -1;
}

// One UTF-8 sequence at `p` (before `end`) as a code point, or -1 when the
// bytes are not UTF-8; `*length` receives how many bytes it takes (one for
// a byte that starts nothing).
int decodeUtf8(const unsigned char *p, const unsigned char *end, int *length)
{
    *length = 1;
    const unsigned c = p[0];
    int needed;
    unsigned code, least;
    if (c >= 0xC2 && c <= 0xDF)
        needed = 1, code = c & 0x1F, least = 0x80;
    else if (c >= 0xE0 && c <= 0xEF)
        needed = 2, code = c & 0x0F, least = 0x800;
    else if (c >= 0xF0 && c <= 0xF4)
        needed = 3, code = c & 0x07, least = 0x10000;
    else
        return -1;
    if (end - p <= needed)
        return -1;
    for (int i = 1; i <= needed; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return -1;
        code = (code << 6) | (p[i] & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return -1;
    *length = needed + 1;
    return int(code);
}

// The JSON string literal between `from` and `to` (the quotes excluded),
// or false when it is not a valid one (the JSON parser then says why).
bool decodeString(const unsigned char *from, const unsigned char *to, QString *out, bool *repaired)
{
    QString text(to - from, Qt::Uninitialized); // never more code units than bytes
    char16_t *o = reinterpret_cast<char16_t *>(text.data());
    char16_t *const begin = o;
    for (const unsigned char *p = from; p < to;) {
        const unsigned char c = *p;
        if (c < 0x20)
            return false;
        if (c < 0x80 && c != '\\') {
            *o++ = c;
            ++p;
            continue;
        }
        if (c == '\\') {
            if (to - p < 2)
                return false;
            const char e = char(p[1]);
            p += 2;
            switch (e) {
            case '"': *o++ = u'"'; break;
            case '\\': *o++ = u'\\'; break;
            case '/': *o++ = u'/'; break;
            case 'b': *o++ = u'\b'; break;
            case 'f': *o++ = u'\f'; break;
            case 'n': *o++ = u'\n'; break;
            case 'r': *o++ = u'\r'; break;
            case 't': *o++ = u'\t'; break;
            case 'u': {
                if (to - p < 4)
                    return false;
                int unit = 0;
                for (int i = 0; i < 4; ++i) {
                    const int d = hexDigit(char(p[i]));
                    if (d < 0)
                        return false;
                    unit = unit * 16 + d;
                }
                *o++ = char16_t(unit);
                p += 4;
                break;
            }
            default:
                return false;
            }
            continue;
        }
        int length;
        const int code = decodeUtf8(p, to, &length);
        p += length;
        if (code < 0) {
            *o++ = 0xFFFD;
            *repaired = true;
        } else if (code >= 0x10000) {
            *o++ = char16_t(0xD800 + ((code - 0x10000) >> 10));
            *o++ = char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            *o++ = char16_t(code);
        }
    }
    text.truncate(o - begin);
    *out = std::move(text);
    return true;
}

// Takes the long strings of the first JSON value in `body` out into
// `strings`, writing a placeholder in their place; the body shrinks in place.
void takeLongStrings(QByteArray &body, std::vector<QString> *strings, bool *repaired)
{
    const unsigned char *data = reinterpret_cast<const unsigned char *>(body.constData());
    const qsizetype size = body.size();
    qsizetype read = 0;
    qsizetype write = 0; // == read until the first string is taken out
    int depth = 0;
    char *out = nullptr;
    const auto keep = [&](qsizetype upTo) {
        if (out && write != read)
            std::memmove(out + write, data + read, std::size_t(upTo - read));
        write += upTo - read;
        read = upTo;
    };
    qsizetype i = 0;
    while (i < size) {
        const unsigned char c = data[i];
        if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (--depth <= 0)
                break; // what follows the first value is left to the parser
        } else if (c == '"') {
            qsizetype end = i + 1;
            while (end < size && data[end] != '"')
                end += data[end] == '\\' ? 2 : 1;
            if (end >= size)
                break;
            // Member names stay in the tree.
            qsizetype after = end + 1;
            while (after < size && (data[after] == ' ' || data[after] == '\t' || data[after] == '\n' || data[after] == '\r'))
                ++after;
            const bool name = after < size && data[after] == ':';
            QString text;
            QByteArray placeholder;
            if (end - i - 1 > longString && !name)
                placeholder = '"' + QByteArray(placeholderUtf8) + QByteArray::number(qulonglong(strings->size())) + '"';
            // (The placeholder is written over the string, so never longer.)
            if (!placeholder.isEmpty() && placeholder.size() <= end + 1 - i && decodeString(data + i + 1, data + end, &text, repaired)) {
                if (!out) {
                    out = body.data(); // detaches once, before anything moved
                    data = reinterpret_cast<const unsigned char *>(body.constData());
                }
                keep(i);
                std::memcpy(out + write, placeholder.constData(), std::size_t(placeholder.size()));
                write += placeholder.size();
                read = end + 1;
                strings->push_back(std::move(text));
            }
            i = end;
        }
        ++i;
    }
    if (!out)
        return;
    keep(size);
    body.truncate(write);
}

} // namespace

QString Incoming::string(const QJsonValue &value) const
{
    QString text = value.toString();
    if (!longStrings.empty() && text.size() > 1 && text.at(0).unicode() == placeholderMark) {
        bool ok = false;
        const qulonglong index = text.mid(1).toULongLong(&ok);
        if (ok && index < longStrings.size())
            return longStrings[std::size_t(index)];
    }
    return text;
}

Incoming parseMessage(QByteArray body)
{
    Incoming m;
    if (body.size() > longString)
        takeLongStrings(body, &m.longStrings, &m.repaired);
    m.json = QJsonDocument::fromJson(body, &m.error);
    if (m.error.error == QJsonParseError::IllegalUTF8String) {
        // Read again with U+FFFD for the bytes that are not UTF-8.
        body = QString::fromUtf8(body).toUtf8();
        m.json = QJsonDocument::fromJson(body, &m.error);
        m.repaired = true;
    }
    return m;
}

void readMessages(FrameReader &reader, const std::function<void(Incoming &&)> &deliver,
                  const std::function<void(const QString &)> &log)
{
    for (;;) {
        QString problem;
        std::optional<QByteArray> body = reader.next(&problem);
        if (!problem.isEmpty())
            log(problem);
        if (!body)
            return;
        // A Content-Length too large swallows the start of the next frame:
        // when the body is not JSON, what follows a header in it goes back
        // to be read again. (The body is kept for that only when it holds
        // something like a header.)
        const qsizetype next = nextHeaderIn(*body);
        Incoming m = next > 0 ? parseMessage(*body) : parseMessage(std::move(*body));
        if (next > 0 && m.error.error != QJsonParseError::NoError) {
            reader.unread(body->mid(next));
            body->truncate(next);
            m = parseMessage(std::move(*body));
        }
        deliver(std::move(m));
    }
}

} // namespace lsp
