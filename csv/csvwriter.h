#pragma once

#include "report/preparedpage.h"
#include "report/reportoutput.h"

#include <QByteArray>
#include <QString>

#include <memory>

class AnsiCodePage;
class OutputFile;
class Progress;

// Writes the prepared pages as semicolon-separated text in the code page: for each page the
// boxes are laid on a grid whose borders are all their edges, one line per grid row, one
// field per box (and an empty field for each further cell it spans). A page's grid needs that
// page alone, so pages go to the file as they come and are not kept. Creates or replaces the
// file as a whole: finish() is false when it cannot be created or written, and then any old
// file stays as it was and no partial file is left.
class CsvOutput final : public ReportOutput
{
public:
    // The code page must outlive the output.
    CsvOutput(const QString &fileName, const AnsiCodePage &ansi);
    ~CsvOutput() override;

    bool open() override;
    void addPage(const PreparedPage &page) override;
    bool finish() override;

private:
    QString m_fileName;
    const AnsiCodePage &m_ansi;
    std::unique_ptr<OutputFile> m_file;
    QByteArray m_pageBytes; // one page's lines, its capacity kept for the next
    QString m_wrapped;      // a box's wrapped lines, likewise
    bool m_ok = false;
};

// The whole report at once through CsvOutput; progress counts pages. False as finish().
bool writeCsv(const QString &fileName, const PreparedReport &report, const AnsiCodePage &ansi,
              Progress &progress);
