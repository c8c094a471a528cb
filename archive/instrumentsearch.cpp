#include "archive/instrumentsearch.h"

#include "archive/drivediscovery.h"

using namespace std::chrono_literals;

InstrumentSearch::InstrumentSearch(const DriveRoots &drives, QObject *parent,
                                   std::chrono::milliseconds deadline, PresenceProbe::FileTest fileTest)
    : QObject(parent),
      m_drives(drives),
      m_deadline(deadline),
      m_relativePaths{basicArchivePath(), individualArchivePath()},
      m_probe(std::move(fileTest))
{
    // The threads answer in well under a millisecond from a disk that answers at all; looking
    // at their answers a hundred times a second costs nothing and keeps the wait unnoticed.
    m_poll.setInterval(10ms);
    connect(&m_poll, &QTimer::timeout, this, &InstrumentSearch::check);
}

void InstrumentSearch::setReadyCheck(std::function<bool()> ready)
{
    m_ready = std::move(ready);
}

bool InstrumentSearch::start()
{
    if (isRunning())
        return false;
    // The list is taken afresh, so a device connected since the last look is found; listing
    // asks nothing of the drives themselves.
    ListLogicalDrives(m_roots, m_drives);
    m_probe.start(m_roots, m_relativePaths);
    m_clock.start();
    m_poll.start();
    return true;
}

bool InstrumentSearch::isRunning() const
{
    return m_poll.isActive();
}

void InstrumentSearch::cancel()
{
    m_poll.stop();
}

void InstrumentSearch::check()
{
    const bool deadlinePassed = m_clock.hasExpired(m_deadline.count());
    QStringList found;
    for (qsizetype path = 0; path < m_relativePaths.size(); ++path) {
        const std::optional<QString> choice =
                FindOnDrives(m_relativePaths[path], m_roots, m_probe.answers(path), deadlinePassed);
        if (!choice)
            return;
        if (!choice->isEmpty())
            found.append(*choice);
    }
    if (m_ready && !m_ready())
        return;
    m_poll.stop();
    // Last: a receiver may run a while, or even end the search's owner.
    emit finished(found);
}
