#pragma once

#include <QByteArray>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

// Flate compression of a sequence of independent streams on a second thread, handed back in
// the order they came: the writer lays out the next pages while earlier ones are compressed.
// When the writer would otherwise wait, it compresses a stream itself, so both cores stay busy
// whichever side is slower. The bytes of each stream are those of compressing it alone.
class FlateQueue
{
public:
    struct Stream
    {
        int tag = 0;          // the caller's, returned unchanged
        QByteArray compressed;
        bool ok = false;      // false when compression failed
    };

    FlateQueue();
    // Stops the thread; streams not taken are dropped.
    ~FlateQueue();
    FlateQueue(const FlateQueue &) = delete;
    FlateQueue &operator=(const FlateQueue &) = delete;

    void push(int tag, std::string data);
    std::size_t size() const;
    // True when the oldest stream is compressed and can be taken without waiting.
    bool frontReady() const;
    // The oldest stream, compressed, waiting for it (or compressing another meanwhile) if
    // needed. Only when size() > 0.
    Stream takeFront();

private:
    enum class State { Waiting, Compressing, Done };
    struct Entry
    {
        int tag;
        std::string data;
        State state = State::Waiting;
        Stream result;
    };

    // Compresses one waiting entry outside the lock; false when none was waiting.
    bool compressOne(std::unique_lock<std::mutex> &lock);
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Entry> m_entries;
    bool m_stopping = false;
    std::thread m_thread;
};
