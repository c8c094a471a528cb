#pragma once

#include "platform/presenceprobe.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>

class DriveRoots;

// "Открыть архив на приборе" without ever waiting on a drive: the basic and the individual
// archive looked for below every drive root, each on the first root, in listing order, that
// holds it (FindOnDrives), with the roots tested off the calling thread (PresenceProbe). The
// caller's thread goes on with its event loop meanwhile; the answer comes as `finished` from
// it once every root that could change it has answered, or once the deadline has passed, when
// the roots still silent count as not holding the files. Needs a running event loop.
class InstrumentSearch : public QObject
{
    Q_OBJECT
public:
    // Long enough for a disk that answers at all, short enough that nobody takes the program
    // for hung.
    static constexpr std::chrono::milliseconds kDeadline{2000};

    // The drives are listed afresh by every look; they must outlive the search. The files are
    // tested with isExistingFile unless given another test.
    explicit InstrumentSearch(const DriveRoots &drives, QObject *parent = nullptr,
                              std::chrono::milliseconds deadline = kDeadline,
                              PresenceProbe::FileTest fileTest = {});

    // When set, the answer is handed over only while ready() is true, so that it does not
    // come in the middle of something else of the caller's; the look goes on until it does.
    void setReadyCheck(std::function<bool()> ready);

    // Starts a look; false, and nothing starts, while one is under way (its answer is to come).
    bool start();
    bool isRunning() const;
    // Ends a look under way with no answer; roots that have not answered yet go on by
    // themselves.
    void cancel();

signals:
    // The archives found, in the order they are to be loaded: the basic one's path, then the
    // individual one's; a file found on no root is left out, so the list is empty when the
    // instrument has neither.
    void finished(const QStringList &found);

private:
    void check();

    const DriveRoots &m_drives;
    const std::chrono::milliseconds m_deadline;
    const QStringList m_relativePaths;
    PresenceProbe m_probe;
    QStringList m_roots;
    QElapsedTimer m_clock;
    QTimer m_poll;
    std::function<bool()> m_ready;
};
