#pragma once

#include <QByteArray>

#include <cstddef>

// Lexical pieces of PDF files, appended to a byte buffer: numbers, literal strings, names.
namespace pdfsyntax {

// A real number with at most three decimals and no exponent, trailing zeros dropped
// ("841.89", "-0.5", "12"); PDF readers reject exponents. Values are rounded half away
// from zero; non-finite values are written as 0, so the file stays readable.
void appendNumber(QByteArray &out, double value);

// A literal string "(…)" holding the bytes as given: parentheses and backslashes are
// escaped, and so are control bytes (a raw carriage return would be read as a line feed).
void appendLiteralString(QByteArray &out, const QByteArray &bytes);
void appendLiteralString(QByteArray &out, const char *bytes, qsizetype size);

// The same two written at to, for a writer that has made room for them already: at most
// kNumberRoom bytes for a number, literalStringRoom(size) for a string. Each returns the end
// of what it wrote.
inline constexpr std::size_t kNumberRoom = 24;
constexpr std::size_t literalStringRoom(std::size_t size)
{
    return 4 * size + 2;
}
char *writeNumber(char *to, double value);
char *writeLiteralString(char *to, const char *bytes, qsizetype size);

// A name "/…" of the given characters; bytes outside the regular printable ASCII range,
// delimiters and '#' are written as #XX.
void appendName(QByteArray &out, const QByteArray &name);

// Two upper-case hex digits per byte.
void appendHex(QByteArray &out, const QByteArray &bytes);

} // namespace pdfsyntax
