#include "report/backgroundoutput.h"

#include <exception>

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
    m_changed.wait(lock, [this] { return m_queue.size() < kQueuedPages || m_failed; });
    if (m_failed)
        return;
    m_queue.push_back(page);
    m_changed.notify_all();
}

bool BackgroundOutput::finish()
{
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return (m_queue.empty() && !m_writing) || m_failed; });
    }
    stop();
    return !m_failed && m_target->finish();
}

void BackgroundOutput::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
        if (m_stopping)
            return;
        const PreparedPage page = std::move(m_queue.front());
        m_queue.pop_front();
        m_writing = true;
        m_changed.notify_all();
        lock.unlock();
        bool written = true;
        try {
            m_target->addPage(page);
        } catch (const std::exception &) {
            written = false; // out of memory: the file fails, the build goes on to its end
        }
        lock.lock();
        m_writing = false;
        m_failed = m_failed || !written;
        m_changed.notify_all();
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
