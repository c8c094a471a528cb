/*
 * Turns doubles, byte strings and names into PDF tokens, either appended to a QByteArray or
 * written at a raw pointer whose caller has reserved room. Numbers are formatted in integer
 * thousandths by formatNumber. A per-thread table keyed by the double's bits lets writeNumber copy
 * the text of a repeated value instead of formatting it again.
 */
#include "pdf/pdfsyntax.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace pdfsyntax {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool isDelimiter(char c)
{
    return std::strchr("()<>[]{}/%#", c) != nullptr;
}

// The text of a number, at most "-9000000000000.000": 18 characters.
struct NumberText
{
    char text[23];
    char length;
};

NumberText formatNumber(double value)
{
    NumberText result{{'0'}, 1};
    if (!std::isfinite(value))
        return result;
    // Fixed point in thousandths: exact, fast and never in exponent form.
    const double scaled = std::round(std::fabs(value) * 1000.0);
    if (scaled > 9.0e15)
        return result;
    char *text = result.text;
    int n = 0;
    auto thousandths = static_cast<std::int64_t>(scaled);
    // Tested after rounding, so -0.0004 rounds to 0 thousandths and prints "0" with no minus sign.
    if (thousandths != 0 && value < 0)
        text[n++] = '-';
    const std::int64_t whole = thousandths / 1000;
    int fraction = static_cast<int>(thousandths % 1000);

    char digits[24];
    int d = 0;
    std::int64_t w = whole;
    do {
        digits[d++] = char('0' + w % 10);
        w /= 10;
    } while (w != 0);
    while (d > 0)
        text[n++] = digits[--d];

    // Fraction digits go from hundredths down and stop once the remainder is zero, which drops
    // trailing zeros. For example, 841.89 is 841890 thousandths with fraction 890, giving "8" and
    // "9" and so "841.89"; 12.05 gives fraction 50 and so "05".
    if (fraction != 0) {
        text[n++] = '.';
        int divisor = 100;
        while (fraction != 0) {
            text[n++] = char('0' + fraction / divisor);
            fraction %= divisor;
            divisor /= 10;
        }
    }
    result.length = char(n);
    return result;
}

// Page content repeats a few hundred values thousands of times (the columns' places and
// widths, the rows' places, the lines' offsets): each thread remembers the text of the values
// it wrote last, by their bits. An entry never written has length 0 and matches nothing.
struct CachedNumber
{
    std::uint64_t bits;
    NumberText number;
};
constexpr int kCacheBits = 10;
thread_local CachedNumber numberCache[1 << kCacheBits];

} // namespace

char *writeNumber(char *to, double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // Multiplies the bits by a fixed constant and keeps the top kCacheBits bits as the slot; two
    // values sharing a slot just overwrite each other.
    CachedNumber &entry = numberCache[(bits * 0x9E3779B97F4A7C15ull) >> (64 - kCacheBits)];
    if (entry.bits != bits || entry.number.length == 0)
        entry = {bits, formatNumber(value)};
    // Copies the whole 23-byte array, not only length bytes, so the destination needs that much
    // room even for "0"; the returned pointer marks the real end.
    std::memcpy(to, entry.number.text, sizeof entry.number.text);
    return to + entry.number.length;
}

char *writeLiteralString(char *to, const char *bytes, qsizetype size)
{
    *to++ = '(';
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // Bytes from 128 up pass unescaped, while control bytes and DEL become three octal digits
        // (13 is written as \015). That makes at most four output bytes per input byte, which
        // literalStringRoom counts on.
        if (c == '(' || c == ')' || c == '\\') {
            *to++ = '\\';
            *to++ = char(c);
        } else if (c < 32 || c == 127) {
            *to++ = '\\';
            *to++ = char('0' + (c >> 6));
            *to++ = char('0' + ((c >> 3) & 7));
            *to++ = char('0' + (c & 7));
        } else {
            *to++ = char(c);
        }
    }
    *to++ = ')';
    return to;
}

void appendNumber(QByteArray &out, double value)
{
    char text[kNumberRoom];
    out.append(text, writeNumber(text, value) - text);
}

void appendLiteralString(QByteArray &out, const char *bytes, qsizetype size)
{
    const qsizetype start = out.size();
    // Grows the buffer to the worst case so writeLiteralString can write in place, then truncates
    // to where it stopped.
    out.resize(start + qsizetype(literalStringRoom(std::size_t(size))));
    out.truncate(writeLiteralString(out.data() + start, bytes, size) - out.constData());
}

void appendLiteralString(QByteArray &out, const QByteArray &bytes)
{
    appendLiteralString(out, bytes.constData(), bytes.size());
}

void appendName(QByteArray &out, const QByteArray &name)
{
    out.append('/');
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        // Space, bytes from 127 up and '#', which is in the delimiter list, become #XX, so "A B"
        // gives "/A#20B".
        if (c > 32 && c < 127 && !isDelimiter(ch)) {
            out.append(ch);
        } else {
            out.append('#');
            out.append(kHexDigits[c >> 4]);
            out.append(kHexDigits[c & 15]);
        }
    }
}

void appendHex(QByteArray &out, const QByteArray &bytes)
{
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        out.append(kHexDigits[c >> 4]);
        out.append(kHexDigits[c & 15]);
    }
}

} // namespace pdfsyntax
