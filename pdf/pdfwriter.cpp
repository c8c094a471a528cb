#include "pdf/pdfwriter.h"

#include "pdf/flatequeue.h"
#include "pdf/pdffontset.h"
#include "pdf/pdfobjectwriter.h"
#include "pdf/pdfpagecontent.h"
#include "pdf/pdfsyntax.h"
#include "platform/outputfile.h"

#include <QCryptographicHash>
#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

// Pages laid out ahead of the one being written: enough to keep the second thread busy, few
// enough that their content streams stay a small, fixed amount of memory.
constexpr std::size_t kPagesAhead = 4;

} // namespace

PdfOutput::PdfOutput(const QString &fileName) : m_fileName(fileName) {}

PdfOutput::~PdfOutput() = default;

bool PdfOutput::open()
{
    m_file = std::make_unique<OutputFile>(m_fileName);
    if (!m_file->open())
        return false;
    // Local time without a zone, as the document's own dates.
    m_date = "D:" + QDateTime::currentDateTime().toString(u"yyyyMMddHHmmss"_s).toLatin1();
    m_writer = std::make_unique<PdfObjectWriter>(m_file->device());
    m_fonts = std::make_unique<PdfFontSet>();
    m_queue = std::make_unique<FlateQueue>();
    m_writer->writeHeader();
    m_doc.catalog = m_writer->reserveObject();
    m_doc.pages = m_writer->reserveObject();
    m_doc.info = m_writer->reserveObject();
    m_doc.resources = m_writer->reserveObject();
    return true;
}

void PdfOutput::addPage(const PreparedPage &page)
{
    if (!m_writer || !m_writer->ok())
        return;
    // The page's two numbers are taken now, in page order, as one thread would take them:
    // its content stream, then the page object right after it.
    const int contents = m_writer->reserveObject();
    m_pageObjects.push_back(m_writer->reserveObject());
    m_queue->push(contents, pdfpage::pageContent(page, *m_fonts));
    writeReadyPages(false);
}

void PdfOutput::writeReadyPages(bool all)
{
    while (m_queue->size() > (all ? 0 : kPagesAhead) || m_queue->frontReady()) {
        const FlateQueue::Stream stream = m_queue->takeFront();
        writePageObjects(stream.tag, stream.compressed, stream.ok);
    }
}

void PdfOutput::writePageObjects(int contents, const QByteArray &compressed, bool compressedOk)
{
    if (!compressedOk) {
        m_writer->fail(); // later pages write nothing and finish() fails
        return;
    }
    m_writer->writeCompressedStream(contents, compressed);

    // The page object was reserved right after its content stream.
    QByteArray dict = QByteArrayLiteral("<< /Type /Page /Parent ");
    appendReference(dict, m_doc.pages);
    dict.append(" /MediaBox [0 0 ");
    pdfsyntax::appendNumber(dict, pdfpage::widthPt);
    dict.append(' ');
    pdfsyntax::appendNumber(dict, pdfpage::heightPt);
    dict.append("] /Resources ");
    appendReference(dict, m_doc.resources);
    dict.append(" /Contents ");
    appendReference(dict, contents);
    dict.append(" >>");
    m_writer->beginObject(contents + 1);
    m_writer->write(dict);
    m_writer->endObject();
}

void PdfOutput::writeClosingObjects(const QByteArray &fontEntries)
{
    PdfObjectWriter &writer = *m_writer;
    writer.beginObject(m_doc.resources);
    writer.write("<< /ProcSet [/PDF /Text] /Font <<" + fontEntries + " >> >>");
    writer.endObject();

    QByteArray pages = QByteArrayLiteral("<< /Type /Pages /Kids [");
    for (std::size_t i = 0; i < m_pageObjects.size(); ++i) {
        if (i > 0)
            pages.append(i % 16 == 0 ? '\n' : ' ');
        appendReference(pages, m_pageObjects[i]);
    }
    pages.append("] /Count ");
    pages.append(QByteArray::number(qulonglong(m_pageObjects.size())));
    pages.append(" >>");
    writer.beginObject(m_doc.pages);
    writer.write(pages);
    writer.endObject();

    QByteArray info = QByteArrayLiteral(
        "<< /Title () /Author (Nordvekt) /Subject (PDF export) /Keywords () /Creator () "
        "/Producer () /CreationDate ");
    pdfsyntax::appendLiteralString(info, m_date);
    info.append(" /ModDate ");
    pdfsyntax::appendLiteralString(info, m_date);
    info.append(" >>");
    writer.beginObject(m_doc.info);
    writer.write(info);
    writer.endObject();

    QByteArray catalog = QByteArrayLiteral("<< /Type /Catalog /Pages ");
    appendReference(catalog, m_doc.pages);
    catalog.append(" /PageMode /UseNone /ViewerPreferences << /PrintScaling /None >> >>");
    writer.beginObject(m_doc.catalog);
    writer.write(catalog);
    writer.endObject();
}

bool PdfOutput::finish()
{
    if (!m_writer)
        return false;
    if (m_pageObjects.empty())
        addPage(PreparedPage{});
    writeReadyPages(true);
    m_queue.reset();

    writeClosingObjects(m_fonts->writeFonts(*m_writer));

    QCryptographicHash id(QCryptographicHash::Md5);
    id.addData(m_fileName.toUtf8());
    id.addData(m_date);
    id.addData(QByteArray::number(m_writer->offset()));
    m_writer->writeTrailer(m_doc.catalog, m_doc.info, id.result());

    // An unfinished temporary file is discarded with the OutputFile.
    return m_writer->ok() && m_file->commit();
}

bool writePdf(const QString &fileName, const PreparedReport &report, Progress &progress)
{
    PdfOutput output(fileName);
    return writeReport(output, report, progress);
}
