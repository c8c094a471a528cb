#include "csv/csvwriter.h"

#include "csv/csvfield.h"
#include "csv/csvpagegrid.h"
#include "platform/ansicodepage.h"
#include "platform/outputfile.h"

#include <vector>

namespace {

// Appends the lines of one page. The grid lives only while the page is written.
void appendPage(const PreparedPage &page, const AnsiCodePage &ansi, QByteArray &out, QString &scratch)
{
    const csv::PageGrid grid(page);
    const int columns = int(grid.xEdges().size());
    const int rows = int(grid.yEdges().size()) - 1; // the last y edge starts no row
    const std::vector<PreparedBox> &boxes = page.boxes();
    std::vector<bool> written(boxes.size(), false);
    for (int row = 0; row < rows; ++row) {
        bool rowHasBox = false;
        for (int column = 0; column < columns; ++column) {
            const int box = grid.boxAt(column, row);
            if (box == csv::PageGrid::kNoBox)
                continue; // cells without a box shift the following fields left
            rowHasBox = true;
            if (written[std::size_t(box)]) {
                out.append(csv::kSeparator);
            } else {
                const PreparedBox &b = boxes[std::size_t(box)];
                csv::appendBoxField(out, page.style(b).font, b.widthPx, page.text(b), ansi, scratch);
                written[std::size_t(box)] = true;
            }
        }
        // The line break takes the place of the row's last separator.
        if (rowHasBox)
            out.chop(1);
        out.append("\r\n");
    }
}

} // namespace

CsvOutput::CsvOutput(const QString &fileName, const AnsiCodePage &ansi) : m_fileName(fileName), m_ansi(ansi) {}

CsvOutput::~CsvOutput() = default;

bool CsvOutput::open()
{
    m_file = std::make_unique<OutputFile>(m_fileName);
    m_ok = m_file->open();
    return m_ok;
}

void CsvOutput::addPage(const PreparedPage &page)
{
    if (!m_ok)
        return;
    m_pageBytes.truncate(0); // keeps the capacity for the next page
    appendPage(page, m_ansi, m_pageBytes, m_wrapped);
    m_ok = m_file->device().write(m_pageBytes) == m_pageBytes.size();
}

bool CsvOutput::finish()
{
    // An unfinished temporary file is discarded with the OutputFile.
    return m_ok && m_file->commit();
}

bool writeCsv(const QString &fileName, const PreparedReport &report, const AnsiCodePage &ansi,
              Progress &progress)
{
    CsvOutput output(fileName, ansi);
    return writeReport(output, report, progress);
}
