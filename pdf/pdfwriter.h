#pragma once

#include "report/preparedpage.h"
#include "report/reportoutput.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class FlateQueue;
class OutputFile;
class PdfFontSet;
class PdfObjectWriter;
class Progress;

// Writes the prepared report as a PDF 1.7 file: one A4 landscape page (MediaBox
// 0 0 841.89 595.28) per report page, texts as real text in the report's fonts referenced
// by name, Flate-compressed content, document information with Author "Nordvekt" and
// Subject "PDF export", no encryption, printed without scaling. A report without pages
// gives one blank page, since a document needs one to open.
//
// Pages go to the file as they come and are not kept; their content streams are compressed
// on a second thread while the next pages are laid out, and written in page order, so the
// bytes are those of one thread. The file is written beside the target and renamed over it
// at the end: on any failure the old file, if there was one, stays whole, no partial file is
// left, and finish() is false. Memory running out in a compression, on either thread, is
// raised by the addPage() or finish() that takes its page.
class PdfOutput final : public ReportOutput
{
public:
    explicit PdfOutput(const QString &fileName);
    ~PdfOutput() override;

    bool open() override;
    void addPage(const PreparedPage &page) override;
    bool finish() override;

private:
    // The numbers of the objects that close the file, reserved first so pages can point at them.
    struct DocumentObjects
    {
        int catalog = 0;
        int pages = 0;
        int info = 0;
        int resources = 0;
    };

    void writeReadyPages(bool all);
    void writePageObjects(int contents, const QByteArray &compressed, bool compressedOk);
    void writeClosingObjects(const QByteArray &fontEntries);

    QString m_fileName;
    QByteArray m_date;
    std::unique_ptr<OutputFile> m_file;
    std::unique_ptr<PdfObjectWriter> m_writer;
    std::unique_ptr<PdfFontSet> m_fonts;
    std::unique_ptr<FlateQueue> m_queue;
    DocumentObjects m_doc;
    std::vector<int> m_pageObjects;
};

// The whole report at once through PdfOutput; progress counts the pages. False as finish().
bool writePdf(const QString &fileName, const PreparedReport &report, Progress &progress);
