/*
 * Hands pages from the building thread to a worker thread through a bounded queue, guarded by one
 * mutex and one condition variable that every change of state notifies. open() starts the worker
 * only once the target has opened. addPage() blocks while the queue is full. finish() waits until
 * no page is queued or in the worker's hands, then joins the worker before finishing the target. A
 * write error the worker stores wakes both waits and is rethrown there.
 */
#include "report/backgroundoutput.h"

#include "report/workerfaults.h"

namespace {

// Pages waiting for the thread: enough to smooth out uneven pages, few enough to stay small.
constexpr std::size_t kQueuedPages = 4;

} // namespace

BackgroundOutput::BackgroundOutput(std::unique_ptr<ReportOutput> target) : m_target(std::move(target)) {}

BackgroundOutput::~BackgroundOutput()
{
    stop();
}

bool BackgroundOutput::open()
{
    if (!m_target->open())
        return false;
    m_thread = std::thread([this] { run(); });
    return true;
}

void BackgroundOutput::addPage(const PreparedPage &page)
{
    std::unique_lock lock(m_mutex);
    // Waking on m_error as well keeps the builder from blocking for good on a full queue once the
    // worker has stopped taking pages.
    m_changed.wait(lock, [this] { return m_queue.size() < kQueuedPages || m_error; });
    rethrowThreadError();
    m_queue.push_back(page);
    m_changed.notify_all();
}

bool BackgroundOutput::finish()
{
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return (m_queue.empty() && !m_writing) || m_error; });
        rethrowThreadError();
    }
    stop();
    return m_target->finish();
}

void BackgroundOutput::rethrowThreadError() const
{
    if (m_error)
        std::rethrow_exception(m_error);
}

void BackgroundOutput::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
        // Stopping wins over queued pages, so stop() from the destructor drops whatever still
        // waits.
        if (m_stopping)
            return;
        const PreparedPage page = std::move(m_queue.front());
        m_queue.pop_front();
        // The page has already left the queue, so finish() needs this flag to avoid seeing an
        // empty queue while the page is still being written.
        m_writing = true;
        m_changed.notify_all();
        lock.unlock();
        std::exception_ptr error;
        try {
            workerfaults::beforeStep(workerfaults::Step::PageWrite);
            m_target->addPage(page);
        } catch (...) {
            // Whatever it is, the building thread raises it; this thread only stops writing.
            error = std::current_exception();
        }
        lock.lock();
        m_writing = false;
        m_error = error;
        m_changed.notify_all();
        if (m_error)
            return;
    }
}

void BackgroundOutput::stop()
{
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}
