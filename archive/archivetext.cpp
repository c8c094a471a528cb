#include "archive/archivetext.h"

#include "archive/archivefields.h"
#include "platform/ansicodepage.h"
#include "platform/inputfile.h"
#include "platform/largememory.h"
#include "platform/outputfile.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>

namespace {

struct ByteOrderMark
{
    QByteArrayView bytes;
    ArchiveEncoding encoding;
};

// Tested in this order: FF FE must not be taken for the start of a longer mark.
constexpr ByteOrderMark byteOrderMarks[] = {
    {QByteArrayView("\xEF\xBB\xBF", 3), ArchiveEncoding::Utf8},
    {QByteArrayView("\xFF\xFE", 2), ArchiveEncoding::Utf16Le},
    {QByteArrayView("\xFE\xFF", 2), ArchiveEncoding::Utf16Be},
};

QByteArrayView markOf(ArchiveEncoding encoding)
{
    for (const ByteOrderMark &mark : byteOrderMarks) {
        if (mark.encoding == encoding)
            return mark.bytes;
    }
    return {};
}

// A decoder of a Unicode encoding to which every byte-order mark is text. The file's own
// mark is dropped before decoding; one that dropped a leading mark at each call would also
// lose one that starts a line or follows the first. Stateless, so that a sequence cut off at
// the end of one piece becomes U+FFFD there instead of waiting for the next piece.
QStringDecoder markKeepingDecoder(QStringConverter::Encoding encoding)
{
    return QStringDecoder(encoding, QStringConverter::Flag::ConvertInitialBom
                                            | QStringConverter::Flag::Stateless);
}

QByteArray encodeText(QStringView text, ArchiveEncoding encoding, const AnsiCodePage &ansi)
{
    switch (encoding) {
    case ArchiveEncoding::Ansi:
        return ansi.encode(text);
    case ArchiveEncoding::Utf8:
        return text.toUtf8();
    case ArchiveEncoding::Utf16Le:
        return QStringEncoder(QStringConverter::Utf16LE).encode(text);
    case ArchiveEncoding::Utf16Be:
        return QStringEncoder(QStringConverter::Utf16BE).encode(text);
    }
    return {};
}

// The first CR or LF in [from, end), or end.
const char16_t *nextBreak(const char16_t *from, const char16_t *end)
{
    while (from != end && *from != u'\r' && *from != u'\n')
        ++from;
    return from;
}

// Bytes are searched a machine word at a time: the LF that ends the line, then a CR before it.
const char *nextBreak(const char *from, const char *end)
{
    const auto *lf = static_cast<const char *>(std::memchr(from, '\n', std::size_t(end - from)));
    const char *lineFeed = lf ? lf : end;
    const auto *cr = static_cast<const char *>(std::memchr(from, '\r', std::size_t(lineFeed - from)));
    return cr ? cr : lineFeed;
}

// Calls onLine(begin, end) for every line of [begin, end): CR LF, a lone LF and a lone CR
// each end a line, so LF CR is two line ends; a break at the very end adds no empty line.
// One rule for bytes and for text keeps the two paths of decoding alike.
template<typename Char, typename OnLine>
void forEachLine(const Char *begin, const Char *end, OnLine &&onLine)
{
    const Char *lineStart = begin;
    while (lineStart != end) {
        const Char *p = nextBreak(lineStart, end);
        onLine(lineStart, p);
        if (p == end)
            return;
        if (*p == Char('\r') && p + 1 != end && p[1] == Char('\n'))
            ++p;
        lineStart = p + 1;
    }
}

// Enough bytes for the first headerStartLength characters in every encoding, a mark and
// up to four bytes a character, and for a little more than the header.
constexpr std::size_t headerProbeBytes = 256;

} // namespace

ArchiveLines::ArchiveLines(const QStringList &lines, ArchiveEncoding encoding)
    : m_encoding(encoding)
{
    m_spans.reserve(lines.size());
    for (const QString &line : lines) {
        m_spans.append(ArchiveLineSpan{m_text.size(), line.size()});
        m_text.append(line);
    }
}

QStringView ArchiveLines::line(qsizetype index) const
{
    const ArchiveLineSpan &span = m_spans[index];
    return QStringView(m_text).sliced(span.from, span.size);
}

QStringList ArchiveLines::lines() const
{
    QStringList lines;
    lines.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        lines.append(line(i).toString());
    return lines;
}

bool operator==(const ArchiveLines &a, const ArchiveLines &b)
{
    if (a.m_encoding != b.m_encoding || a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.line(i) != b.line(i))
            return false;
    }
    return true;
}

ArchiveLineReader::ArchiveLineReader(QByteArrayView bytes, const AnsiCodePage &ansi) : m_ansi(ansi)
{
    for (const ByteOrderMark &mark : byteOrderMarks) {
        if (bytes.startsWith(mark.bytes)) {
            m_encoding = mark.encoding;
            bytes = bytes.sliced(mark.bytes.size());
            break;
        }
    }
    if (m_encoding == ArchiveEncoding::Utf16Le || m_encoding == ArchiveEncoding::Utf16Be) {
        // In UTF-16 zero bytes belong to most characters: the NUL is looked for in the text.
        // The decoded text is kept whole; the lines are its pieces between the breaks.
        // An odd last byte is half a character: undecodable, so U+FFFD, not nothing.
        const bool oddByte = bytes.size() % 2 != 0;
        m_utf16Text = markKeepingDecoder(m_encoding == ArchiveEncoding::Utf16Le ? QStringConverter::Utf16LE
                                                                                : QStringConverter::Utf16BE)
                              .decode(bytes.first(bytes.size() - (oddByte ? 1 : 0)));
        if (oddByte)
            m_utf16Text.append(QChar::ReplacementCharacter);
        const qsizetype nul = m_utf16Text.indexOf(QChar(u'\0'));
        if (nul >= 0)
            m_utf16Text.truncate(nul);
        const char16_t *begin = QStringView(m_utf16Text).utf16();
        forEachLine(begin, begin + m_utf16Text.size(), [&](const char16_t *from, const char16_t *to) {
            m_spans.append({from - begin, to - from});
        });
        return;
    }
    // In UTF-8 and the ANSI code pages a zero byte, a CR and an LF are those characters and
    // nothing else, so the bytes are split first and each line decoded on its own.
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    m_bytes = bytes;
    // Every line but a CR-only one ends in an LF: the list is sized once instead of regrowing.
    m_spans.reserve(qsizetype(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    const char *begin = bytes.data();
    forEachLine(begin, begin + bytes.size(),
                [&](const char *from, const char *to) { m_spans.append({from - begin, to - from}); });
}

QStringView ArchiveLineReader::line(qsizetype index)
{
    const ArchiveLineSpan &span = m_spans[index];
    if (isUtf16())
        return QStringView(m_utf16Text).sliced(span.from, span.size);
    const QByteArrayView lineBytes = m_bytes.sliced(span.from, span.size);
    if (m_encoding != ArchiveEncoding::Utf8)
        m_line = m_ansi.decode(lineBytes);
    else if (lineBytes.startsWith(markOf(ArchiveEncoding::Utf8))) // the faster fromUtf8 would drop the mark
        m_line = markKeepingDecoder(QStringConverter::Utf8).decode(lineBytes);
    else
        m_line = QString::fromUtf8(lineBytes);
    return m_line;
}

ArchiveLines decodeArchive(QByteArrayView bytes, const AnsiCodePage &ansi)
{
    ArchiveLineReader reader(bytes, ansi);
    ArchiveLines archive;
    archive.m_encoding = reader.encoding();
    if (reader.isUtf16()) {
        // The decoded text is already whole: the lines keep their places in it.
        archive.m_text = std::move(reader.m_utf16Text);
        archive.m_spans = std::move(reader.m_spans);
        return archive;
    }
    archive.m_spans.reserve(reader.size());
    // No byte gives more than one UTF-16 unit, so the text is sized once, in memory advised
    // for huge pages before anything touches it.
    archive.m_text.reserve(reader.m_bytes.size());
    adviseHugePages(archive.m_text.data(), std::size_t(archive.m_text.capacity()) * sizeof(QChar));
    for (qsizetype i = 0; i < reader.size(); ++i) {
        const QStringView line = reader.line(i);
        archive.m_spans.append(ArchiveLineSpan{archive.m_text.size(), line.size()});
        archive.m_text.append(line);
    }
    return archive;
}

QStringList splitLines(QStringView text)
{
    QStringList lines;
    const char16_t *begin = text.utf16();
    forEachLine(begin, begin + text.size(), [&lines](const char16_t *from, const char16_t *to) {
        lines.append(QStringView(from, to).toString());
    });
    return lines;
}

std::optional<ArchiveBytes> readArchiveBytes(const QString &fileName, const AnsiCodePage &ansi)
{
    InputFile file(fileName);
    if (!file.open())
        return std::nullopt;
    if (file.size() > maxArchiveFileBytes)
        return std::nullopt;
    // The bytes live only while they are decoded, in memory that fills with few page faults.
    // One byte more than the size shows the end is reached; a file that grows while it is
    // read, and a stream, whose size shows only by reading, get a larger buffer, up to one byte
    // past the ceiling.
    constexpr std::size_t ceiling = std::size_t(maxArchiveFileBytes);
    LargeMemory buffer(std::size_t(qMax<qint64>(file.size(), 0)) + 1);
    std::size_t used = 0;
    bool headerChecked = false;
    for (;;) {
        if (used == buffer.size()) {
            LargeMemory larger(qMin(2 * buffer.size(), ceiling + 1));
            std::memcpy(larger.data(), buffer.data(), used);
            buffer = std::move(larger);
        }
        // The start comes first, alone: a file that cannot begin with a header is turned
        // away before the rest is read or anything decoded.
        const std::size_t wanted = headerChecked ? buffer.size() - used
                                                 : qMin(buffer.size(), headerProbeBytes) - used;
        const qint64 got = file.read(reinterpret_cast<char *>(buffer.data()) + used,
                                     qint64(wanted));
        if (got < 0)
            return std::nullopt;
        used += std::size_t(got);
        if (used > ceiling)
            return std::nullopt;
        if (!headerChecked && (used == headerProbeBytes || got == 0)) {
            headerChecked = true;
            const ArchiveLines start =
                    decodeArchive(QByteArrayView(buffer.data(), qsizetype(used)), ansi);
            if (start.isEmpty() || !mayStartArchiveHeader(start.line(0)))
                return ArchiveBytes();
        }
        if (got == 0)
            break;
    }
    ArchiveBytes bytes;
    bytes.m_memory = std::move(buffer);
    bytes.m_size = used;
    return bytes;
}

std::optional<ArchiveLines> readArchiveFile(const QString &fileName, const AnsiCodePage &ansi)
{
    const std::optional<ArchiveBytes> bytes = readArchiveBytes(fileName, ansi);
    if (!bytes)
        return std::nullopt;
    return decodeArchive(bytes->view(), ansi);
}

QByteArray encodeArchive(const ArchiveLines &archive, const AnsiCodePage &ansi)
{
    qsizetype length = 0;
    for (qsizetype i = 0; i < archive.size(); ++i)
        length += archive.line(i).size() + 2;
    QString text;
    text.reserve(length);
    for (qsizetype i = 0; i < archive.size(); ++i) {
        text.append(archive.line(i));
        text.append(u"\r\n");
    }
    QByteArray bytes = markOf(archive.encoding()).toByteArray();
    bytes.append(encodeText(text, archive.encoding(), ansi));
    return bytes;
}

bool writeArchiveFile(const ArchiveLines &archive, const QString &fileName,
                      const AnsiCodePage &ansi)
{
    OutputFile file(fileName);
    if (!file.open())
        return false;
    const QByteArray bytes = encodeArchive(archive, ansi);
    return file.device().write(bytes) == bytes.size() && file.commit();
}
