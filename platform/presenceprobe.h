#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Finds out, off the calling thread, which files exist below which roots. Each root is tested
// on a detached thread of its own, so that a root that never answers (a network drive gone,
// an empty card reader, a FUSE daemon that stopped) holds up nothing but that thread: the
// caller reads the answers so far whenever it likes and stops waiting when it likes. A thread
// stuck in the kernel keeps only the answers it would write alive, never the probe, its owner
// or the program's exit; it ends by itself when its test returns.
class PresenceProbe
{
public:
    enum class Answer { Pending, Present, Absent };
    // Whether a path names an existing file; called on the probe's threads.
    using FileTest = std::function<bool(const QString &path)>;

    // Tests with isExistingFile unless given another test.
    explicit PresenceProbe(FileTest fileTest = {});
    ~PresenceProbe();
    PresenceProbe(const PresenceProbe &) = delete;
    PresenceProbe &operator=(const PresenceProbe &) = delete;

    // Starts a look, and forgets the answers of the one before: for each root, a thread tests
    // root + each relative path in turn (every root ends with its separator). A root that a
    // thread of an earlier look is still testing is not tested again, so that a dead mount
    // never gathers a thread per look: it answers Absent for every path at once. So does a
    // root whose thread the system cannot start.
    void start(const QStringList &roots, const QStringList &relativePaths);

    // The answers so far for the relative path of that index in start's list: one per root,
    // in the roots' order. Empty before the first start or for an index out of range.
    QList<Answer> answers(qsizetype relativePath) const;

private:
    struct Shared;
    struct Look;
    // The body of a root's thread.
    static void testRoot(const std::shared_ptr<Shared> &shared, const std::shared_ptr<Look> &look,
                         const FileTest &fileTest, const QString &root, qsizetype rootIndex,
                         const QStringList &relativePaths);

    FileTest m_fileTest;
    std::shared_ptr<Shared> m_shared;
    std::shared_ptr<Look> m_look;
};
