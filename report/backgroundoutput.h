#pragma once

#include "report/reportoutput.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

// Passes the pages to another output on a second thread, in the order they come, so that the
// next pages are built while earlier ones are written. A few pages wait at most; the build
// waits when they are not taken fast enough. The file is that of the other output alone.
class BackgroundOutput final : public ReportOutput
{
public:
    explicit BackgroundOutput(std::unique_ptr<ReportOutput> target);
    // Stops the thread; pages not written yet are dropped and the file is not finished.
    ~BackgroundOutput() override;

    bool open() override;
    void addPage(const PreparedPage &page) override;
    // Waits for the pages still queued, then finishes the other output.
    bool finish() override;

private:
    void run();
    void stop();

    std::unique_ptr<ReportOutput> m_target;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<PreparedPage> m_queue;
    bool m_writing = false;  // the thread holds a page taken from the queue
    bool m_stopping = false;
    bool m_failed = false;   // a page could not be written
    std::thread m_thread;
};
