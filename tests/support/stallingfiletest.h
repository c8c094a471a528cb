#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// A file test for PresenceProbe and the searches on it: below the roots it holds, a call does
// not return until the test lets go, as on a drive that does not answer; then, and below every
// other root, the real test answers. Copies share one state, so a thread of the probe may go
// on waiting after the test function is over: let go before the end of the test.
class StallingFileTest
{
public:
    explicit StallingFileTest(const QStringList &heldRoots);

    bool operator()(const QString &path) const;
    // The held calls, those waiting now and those to come, return.
    void letGo() const;
    // How many calls wait now.
    int waiting() const;
    // Lets go, then waits until no call waits any more; false when one still does after 5 s.
    bool letGoAndDrain() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
