#pragma once

#include "platform/ui/fakeplatform.h"
#include "preview/reportcontroller.h"

#include <QString>

#include <memory>
#include <optional>

// The report commands as the main window sets them up, on the scripted platform: its save
// dialogs `SaveDialog1` and `SaveDialog2`, the real PDF and CSV writers, and the tables a test
// hands over. The date memo shows 9 December 2026 unless the controller's clock is set.
class ReportCommands
{
public:
    ReportCommands();

    // "PDF" and "CSV" on the tables, the save dialog answered with answer (empty: cancelled)
    // and a question before replacing a file with replace.
    void exportPdf(const ReportTables &tables, const QString &answer, bool replace = true);
    void exportCsv(const ReportTables &tables, const QString &answer, bool replace = true);

    FakePlatform platform;
    std::unique_ptr<FileDialog> SaveDialog1;
    std::unique_ptr<FileDialog> SaveDialog2;
    ReportController controller;

private:
    void script(const ReportTables &tables, const QString &answer, bool replace);

    // Read by the controller only as a command starts.
    std::optional<ReportTables> m_tables;
};
