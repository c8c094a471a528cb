/*
 * Writes a PDF file straight to a device and records where each numbered object begins, for the
 * cross-reference table. Object numbers start at 1 and can be reserved before their object is
 * written, so dictionaries can refer forward. Any failure clears m_ok for good; from then on every
 * write does nothing, and callers check m_ok at the end.
 */
#include "pdf/pdfobjectwriter.h"

#include "pdf/pdfsyntax.h"

#include <QIODevice>

#include <zlib.h>

#include <cstdio>

PdfObjectWriter::PdfObjectWriter(QIODevice &device) : m_device(device) {}

void PdfObjectWriter::writeHeader()
{
    write(QByteArrayLiteral("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n"));
}

int PdfObjectWriter::reserveObject()
{
    // -1 marks an object that is reserved but not yet written; writeTrailer refuses to finish
    // while one remains.
    m_objectOffsets.push_back(-1);
    return int(m_objectOffsets.size());
}

void PdfObjectWriter::beginObject(int number)
{
    // An object number that was never reserved, or one already written, fails the whole file
    // instead of leaving two offsets or none.
    if (number < 1 || number > int(m_objectOffsets.size()) || m_objectOffsets[number - 1] >= 0) {
        m_ok = false;
        return;
    }
    // m_offset counts only bytes the device accepted, so it is this object's position in the file.
    m_objectOffsets[number - 1] = m_offset;
    QByteArray head = QByteArray::number(number);
    head.append(" 0 obj\n");
    write(head);
}

void PdfObjectWriter::endObject()
{
    write(QByteArrayLiteral("\nendobj\n"));
}

int PdfObjectWriter::beginNewObject()
{
    const int number = reserveObject();
    beginObject(number);
    return number;
}

void PdfObjectWriter::write(const QByteArray &bytes)
{
    if (!m_ok)
        return;
    // A short write leaves the file position unknown, so everything after it is refused.
    if (m_device.write(bytes) != bytes.size()) {
        m_ok = false;
        return;
    }
    m_offset += bytes.size();
}

bool PdfObjectWriter::writeFlateStream(int number, QByteArrayView data)
{
    // m_compressed is reused from call to call to keep its allocation.
    if (!compressFlate(data, m_compressed)) {
        m_ok = false;
        return false;
    }
    writeCompressedStream(number, m_compressed);
    return m_ok;
}

void PdfObjectWriter::writeCompressedStream(int number, const QByteArray &compressed)
{
    beginObject(number);
    QByteArray dict = QByteArrayLiteral("<< /Length ");
    dict.append(QByteArray::number(compressed.size()));
    dict.append(" /Filter /FlateDecode >>\nstream\n");
    write(dict);
    write(compressed);
    write(QByteArrayLiteral("\nendstream"));
    endObject();
}

void PdfObjectWriter::writeTrailer(int rootObject, int infoObject, const QByteArray &fileId)
{
    const qint64 xrefOffset = m_offset;
    // The count includes object 0, the head of the free list written just below.
    const int size = int(m_objectOffsets.size()) + 1;
    QByteArray table;
    table.reserve(32 + 20 * size);
    table.append("xref\n0 ");
    table.append(QByteArray::number(size));
    table.append("\n0000000000 65535 f \n");
    char entry[32];
    for (const qint64 objectOffset : m_objectOffsets) {
        if (objectOffset < 0) {
            m_ok = false;
            return;
        }
        // Each entry is exactly 20 bytes, its end of line the two bytes " \n".
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(objectOffset));
        table.append(entry, 20);
    }
    table.append("trailer\n<< /Size ");
    table.append(QByteArray::number(size));
    table.append(" /Root ");
    appendReference(table, rootObject);
    table.append(" /Info ");
    appendReference(table, infoObject);
    table.append(" /ID [<");
    pdfsyntax::appendHex(table, fileId);
    table.append("> <");
    pdfsyntax::appendHex(table, fileId);
    table.append(">] >>\nstartxref\n");
    table.append(QByteArray::number(xrefOffset));
    table.append("\n%%EOF\n");
    write(table);
}

void appendReference(QByteArray &out, int objectNumber)
{
    out.append(QByteArray::number(objectNumber));
    out.append(" 0 R");
}

bool compressFlate(QByteArrayView data, QByteArray &out)
{
    // compressBound gives the largest possible output, so a single compress2 call suffices;
    // compress2 then sets size to the actual length.
    uLongf size = compressBound(uLong(data.size()));
    out.resize(qsizetype(size));
    const int result = compress2(reinterpret_cast<Bytef *>(out.data()), &size,
                                 reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()),
                                 Z_BEST_SPEED);
    if (result != Z_OK)
        return false;
    out.resize(qsizetype(size));
    return true;
}
