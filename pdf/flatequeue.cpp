#include "pdf/flatequeue.h"

#include "pdf/pdfobjectwriter.h"
#include "report/workerfaults.h"

#include <chrono>

namespace {

bool isReady(const std::future<FlateQueue::Stream> &result)
{
    return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

} // namespace

FlateQueue::FlateQueue() : m_thread([this] { run(); }) {}

FlateQueue::~FlateQueue()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_pushed.notify_all();
    m_thread.join();
}

void FlateQueue::push(int tag, std::string data)
{
    // The future shares its state with the task, the task's copy of the data included: the
    // data is let go as soon as it is compressed, not when the stream is taken.
    Task task([tag, data = std::move(data)]() mutable {
        workerfaults::beforeStep(workerfaults::Step::Compression);
        const std::string content = std::move(data);
        Stream stream{tag, {}, false};
        stream.ok = compressFlate(QByteArrayView(content.data(), qsizetype(content.size())), stream.compressed);
        return stream;
    });
    m_results.push_back(task.get_future());
    {
        const std::lock_guard lock(m_mutex);
        m_waiting.push_back(std::move(task));
    }
    m_pushed.notify_one();
}

bool FlateQueue::frontReady() const
{
    return !m_results.empty() && isReady(m_results.front());
}

FlateQueue::Stream FlateQueue::takeFront()
{
    std::future<Stream> front = std::move(m_results.front());
    m_results.pop_front();
    // The oldest waiting compression is the front's or a later one's: once none is left to
    // start here, the front is done or under way on the thread.
    while (!isReady(front) && runWaiting()) {
    }
    return front.get();
}

bool FlateQueue::runWaiting()
{
    Task task;
    {
        const std::lock_guard lock(m_mutex);
        if (m_waiting.empty())
            return false;
        task = std::move(m_waiting.front());
        m_waiting.pop_front();
    }
    // An exception of the compression goes into the stream's future, not up this thread.
    task();
    return true;
}

void FlateQueue::run()
{
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_pushed.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
            if (m_stopping)
                return;
        }
        runWaiting();
    }
}
