#pragma once

#include <QByteArray>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <thread>

// Flate compression of a sequence of independent streams on a second thread, handed back in
// the order they came: the writer lays out the next pages while earlier ones are compressed.
// When the writer would otherwise wait, it compresses a stream itself, so both cores stay busy
// whichever side is slower. The bytes of each stream are those of compressing it alone. An
// exception of a compression (memory running out) is raised by the takeFront() of its stream,
// on the taker's thread, whichever thread compressed it.
class FlateQueue
{
public:
    struct Stream
    {
        int tag = 0;          // the caller's, returned unchanged
        QByteArray compressed;
        bool ok = false;      // false when zlib refused the data
    };

    FlateQueue();
    // Stops the thread; streams not taken are dropped.
    ~FlateQueue();
    FlateQueue(const FlateQueue &) = delete;
    FlateQueue &operator=(const FlateQueue &) = delete;

    // push, size, frontReady and takeFront belong to one thread, the taker's.
    void push(int tag, std::string data);
    std::size_t size() const { return m_results.size(); }
    // True when the oldest stream is compressed and can be taken without waiting.
    bool frontReady() const;
    // The oldest stream, compressed, waiting for it (or compressing others meanwhile) if
    // needed; raises what its compression raised. Only when size() > 0.
    Stream takeFront();

private:
    using Task = std::packaged_task<Stream()>;

    // Runs the oldest compression no thread has started; false when none is left.
    bool runWaiting();
    void run();

    std::mutex m_mutex;
    std::condition_variable m_pushed; // a compression is waiting, or the thread is to stop
    std::deque<Task> m_waiting;       // oldest first
    bool m_stopping = false;
    std::deque<std::future<Stream>> m_results; // every stream not taken, oldest first
    std::thread m_thread;
};
