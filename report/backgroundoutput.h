#pragma once

#include "report/reportoutput.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

// Passes the pages to another output on a second thread, in the order they come, so that the
// next pages are built while earlier ones are written. A few pages wait at most; the build
// waits when they are not taken fast enough. The file is that of the other output alone.
// Whatever the other output raises on the thread (memory running out) is raised again on the
// building thread, by the next addPage() or by finish(), and no further page is written.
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
    // Raises the thread's error, if it had one; with the lock held.
    void rethrowThreadError() const;

    std::unique_ptr<ReportOutput> m_target;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<PreparedPage> m_queue;
    bool m_writing = false;  // the thread holds a page taken from the queue
    bool m_stopping = false;
    std::exception_ptr m_error; // what the thread's writing raised; it writes nothing more
    std::thread m_thread;
};
