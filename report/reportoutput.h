#pragma once

#include "report/preparedpage.h"

// A file the pages of one build go to as each is completed, so that a build no window
// shows holds one page at a time however long the report is.
class ReportOutput
{
public:
    virtual ~ReportOutput() = default;

    // Creates the file, beside the target until finish(); false when it cannot be created.
    virtual bool open() = 0;
    // Takes the next page in report order; a failure to write it shows in finish().
    virtual void addPage(const PreparedPage &page) = 0;
    // Completes the file and puts it in place of the target: false when anything failed, and
    // then the target stays as it was. An output destroyed without finish() leaves no file.
    virtual bool finish() = 0;
};

class Progress;

// Opens the output, gives it every page of the report in order and finishes it, progress
// counting pages; false as open() or finish().
bool writeReport(ReportOutput &output, const PageSource &report, Progress &progress);
