#pragma once

#include <memory>

class CellSource;
class ReportOutput;

// Runs an export of the basic table as the window's "PDF" and "CSV" do once the file is chosen:
// prepared (readings shown for CSV), its rows copied, then built page by page into the
// output. False when the file could not be written.
bool exportAsTheCommandDoes(const CellSource &table, bool showReadings, std::unique_ptr<ReportOutput> output);
