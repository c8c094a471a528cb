#include "pdf/flatequeue.h"

#include "pdf/pdfobjectwriter.h"

FlateQueue::FlateQueue() : m_thread([this] { run(); }) {}

FlateQueue::~FlateQueue()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void FlateQueue::push(int tag, std::string data)
{
    {
        const std::lock_guard lock(m_mutex);
        m_entries.push_back({tag, std::move(data), State::Waiting, {}});
    }
    m_changed.notify_all();
}

std::size_t FlateQueue::size() const
{
    const std::lock_guard lock(m_mutex);
    return m_entries.size();
}

bool FlateQueue::frontReady() const
{
    const std::lock_guard lock(m_mutex);
    return !m_entries.empty() && m_entries.front().state == State::Done;
}

bool FlateQueue::compressOne(std::unique_lock<std::mutex> &lock)
{
    // Entries of a deque stay where they are while others are added at the back; only the
    // taker removes from the front, and never an entry being compressed.
    Entry *entry = nullptr;
    for (Entry &e : m_entries) {
        if (e.state == State::Waiting) {
            entry = &e;
            break;
        }
    }
    if (!entry)
        return false;
    entry->state = State::Compressing;
    lock.unlock();
    Stream result{entry->tag, {}, false};
    result.ok = compressFlate(QByteArrayView(entry->data.data(), qsizetype(entry->data.size())), result.compressed);
    std::string().swap(entry->data);
    lock.lock();
    entry->result = std::move(result);
    entry->state = State::Done;
    m_changed.notify_all();
    return true;
}

FlateQueue::Stream FlateQueue::takeFront()
{
    std::unique_lock lock(m_mutex);
    while (m_entries.front().state != State::Done) {
        if (!compressOne(lock))
            m_changed.wait(lock);
    }
    Stream stream = std::move(m_entries.front().result);
    m_entries.pop_front();
    return stream;
}

void FlateQueue::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (!compressOne(lock))
            m_changed.wait(lock);
    }
}
