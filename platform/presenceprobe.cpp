#include "platform/presenceprobe.h"

#include "platform/fileexists.h"
#include "platform/os/detachedthread.h"

#include <QSet>

#include <mutex>

// What the probe and its threads share for as long as either lives: the roots under test.
struct PresenceProbe::Shared
{
    std::mutex mutex;
    QSet<QString> busyRoots;
};

// The answers of one look, root by root within each relative path; guarded by Shared::mutex.
struct PresenceProbe::Look
{
    qsizetype rootCount = 0;
    QList<Answer> answers;

    void set(qsizetype root, qsizetype relativePath, Answer answer)
    {
        answers[relativePath * rootCount + root] = answer;
    }
};

PresenceProbe::PresenceProbe(FileTest fileTest)
    : m_fileTest(fileTest ? std::move(fileTest) : FileTest(&isExistingFile)),
      m_shared(std::make_shared<Shared>())
{
}

// The threads still running hold their own references to what they write into.
PresenceProbe::~PresenceProbe() = default;

void PresenceProbe::start(const QStringList &roots, const QStringList &relativePaths)
{
    auto look = std::make_shared<Look>();
    look->rootCount = roots.size();
    look->answers.fill(Answer::Pending, roots.size() * relativePaths.size());
    m_look = look;
    const auto passOver = [&](qsizetype root) {
        for (qsizetype path = 0; path < relativePaths.size(); ++path)
            look->set(root, path, Answer::Absent);
    };
    for (qsizetype root = 0; root < roots.size(); ++root) {
        {
            const std::lock_guard lock(m_shared->mutex);
            if (m_shared->busyRoots.contains(roots[root])) {
                passOver(root);
                continue;
            }
            m_shared->busyRoots.insert(roots[root]);
        }
        const bool started = startDetachedThread(
            [shared = m_shared, look, fileTest = m_fileTest, rootPath = roots[root], root, relativePaths] {
                testRoot(shared, look, fileTest, rootPath, root, relativePaths);
            });
        if (!started) {
            // Out of threads: the root is not tested, as if it did not answer.
            const std::lock_guard lock(m_shared->mutex);
            m_shared->busyRoots.remove(roots[root]);
            passOver(root);
        }
    }
}

QList<PresenceProbe::Answer> PresenceProbe::answers(qsizetype relativePath) const
{
    if (!m_look)
        return {};
    const std::lock_guard lock(m_shared->mutex);
    const qsizetype rootCount = m_look->rootCount;
    if (relativePath < 0 || (relativePath + 1) * rootCount > m_look->answers.size())
        return {};
    return m_look->answers.mid(relativePath * rootCount, rootCount);
}

// Everything the thread touches is its own copy or held by the shared pointers, so it may run
// on after the probe and its owner are gone.
void PresenceProbe::testRoot(const std::shared_ptr<Shared> &shared, const std::shared_ptr<Look> &look,
                             const FileTest &fileTest, const QString &root, qsizetype rootIndex,
                             const QStringList &relativePaths)
{
    for (qsizetype path = 0; path < relativePaths.size(); ++path) {
        bool present = false;
        try {
            present = fileTest(root + relativePaths[path]);
        } catch (...) {
            // Nothing may leave a thread: a file that cannot be tested is not there.
        }
        const std::lock_guard lock(shared->mutex);
        look->set(rootIndex, path, present ? Answer::Present : Answer::Absent);
    }
    const std::lock_guard lock(shared->mutex);
    shared->busyRoots.remove(root);
}
