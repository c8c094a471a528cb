/*
 * A file-existence test that blocks calls for paths under given roots until released, then defers
 * to isExistingFile. All copies share one State through a shared_ptr, so the test body and the
 * probe's threads see the same release flag and waiter count.
 */
#include "tests/support/stallingfiletest.h"

#include "platform/fileexists.h"

#include <QTest>

#include <algorithm>
#include <condition_variable>
#include <mutex>

struct StallingFileTest::State
{
    std::mutex mutex;
    std::condition_variable letGo;
    QStringList heldRoots;
    bool released = false;
    int waiting = 0;
};

StallingFileTest::StallingFileTest(const QStringList &heldRoots) : m_state(std::make_shared<State>())
{
    m_state->heldRoots = heldRoots;
}

bool StallingFileTest::operator()(const QString &path) const
{
    std::unique_lock lock(m_state->mutex);
    // A path is held when it starts with any held root, so a root also holds everything below it.
    const bool held = std::any_of(m_state->heldRoots.cbegin(), m_state->heldRoots.cend(),
                                  [&path](const QString &root) { return path.startsWith(root); });
    if (held && !m_state->released) {
        ++m_state->waiting;
        // The predicate guards against spurious wakeups, and the waiting count lets letGoAndDrain
        // see when every held call has left.
        m_state->letGo.wait(lock, [this] { return m_state->released; });
        --m_state->waiting;
    }
    // The lock is dropped before the real test, so a slow file system check does not block other
    // callers.
    lock.unlock();
    return isExistingFile(path);
}

void StallingFileTest::letGo() const
{
    {
        const std::lock_guard lock(m_state->mutex);
        // released is set under the lock and never reset, so a call arriving after letGo passes
        // straight through.
        m_state->released = true;
    }
    m_state->letGo.notify_all();
}

int StallingFileTest::waiting() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->waiting;
}

bool StallingFileTest::letGoAndDrain() const
{
    letGo();
    // qWaitFor keeps processing events while it polls, for up to 5000 ms.
    return QTest::qWaitFor([this] { return waiting() == 0; }, 5000);
}
