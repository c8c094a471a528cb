#include "tests/support/deadmount.h"

#include "tests/support/testfiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QString findTool(const QString &name)
{
    const QString found = QStandardPaths::findExecutable(name);
    // mkfs.fat lives in sbin, which an ordinary user's PATH may leave out.
    return found.isEmpty() ? QStandardPaths::findExecutable(name, {u"/usr/sbin"_s, u"/sbin"_s}) : found;
}

// Once per process, and only where the process may: a copy of the mount table that the rest
// of the machine does not share, so that a stopped mount stalls nobody else's programs. Later
// threads and started programs of this thread inherit it.
void enterOwnMountNamespace()
{
    static const bool entered = [] {
        return unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }();
    Q_UNUSED(entered);
}

// A tool run to its end; false when it could not start, failed or took over 10 s.
bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

// The process state letter of /proc/<pid>/stat: 'T' for stopped.
char processState(qint64 pid)
{
    const QByteArray stat = testfiles::contents(u"/proc/%1/stat"_s.arg(pid));
    // "pid (name) S ...": the name may hold blanks and brackets, the state follows the last ')'.
    const qsizetype close = stat.lastIndexOf(')');
    return close >= 0 && close + 2 < stat.size() ? stat.at(close + 2) : '?';
}

} // namespace

DeadMount::DeadMount()
{
    if (!setUp())
        takeDown();
}

DeadMount::~DeadMount()
{
    takeDown();
}

QString DeadMount::root() const
{
    return m_mountPoint + u'/';
}

bool DeadMount::setUp()
{
    const QString fusefat = findTool(u"fusefat"_s);
    const QString mkfs = findTool(u"mkfs.fat"_s);
    if (access("/dev/fuse", R_OK | W_OK) != 0)
        m_unavailable = u"FUSE is not available here (no usable /dev/fuse)"_s;
    else if (fusefat.isEmpty() || mkfs.isEmpty())
        m_unavailable = u"fusefat and mkfs.fat are needed (Debian: fusefat, dosfstools)"_s;
    else if (!m_dir.isValid())
        m_unavailable = u"no temporary folder"_s;
    if (!m_unavailable.isEmpty())
        return false;

    enterOwnMountNamespace();
    const QString image = m_dir.filePath(u"fat.img"_s);
    m_mountPoint = m_dir.filePath(u"dead"_s);
    if (!QDir().mkpath(m_mountPoint) || !run(mkfs, {u"-C"_s, image, u"1024"_s})) {
        m_unavailable = u"mkfs.fat could not make an image"_s;
        return false;
    }
    m_daemon.setProgram(fusefat);
    m_daemon.setArguments({u"-f"_s, u"-o"_s, u"ro"_s, image, m_mountPoint});
    // The daemon must not outlive a test that crashes: stopped, it would hold the mount dead.
    m_daemon.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_daemon.start();
    const QDeadlineTimer mounting(5000);
    while (m_daemon.state() != QProcess::NotRunning && !isMounted() && !mounting.hasExpired())
        QThread::msleep(20);
    if (!isMounted()) {
        m_daemon.waitForFinished(1000);
        m_unavailable = u"fusefat could not mount an image: %1"_s.arg(QString::fromLocal8Bit(m_daemon.readAllStandardError()).trimmed());
        return false;
    }
    ::kill(pid_t(m_daemon.processId()), SIGSTOP);
    const QDeadlineTimer stopping(2000);
    while (processState(m_daemon.processId()) != 'T' && !stopping.hasExpired())
        QThread::msleep(10);
    if (processState(m_daemon.processId()) != 'T') {
        m_unavailable = u"the fusefat daemon did not stop"_s;
        return false;
    }
    return true;
}

bool DeadMount::isMounted() const
{
    // The kernel's table, which asks nothing of the mount itself.
    const QByteArray needle = ' ' + QFile::encodeName(m_mountPoint) + ' ';
    return !m_mountPoint.isEmpty() && testfiles::contents(u"/proc/self/mounts"_s).contains(needle);
}

void DeadMount::takeDown()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    // Going on, the daemon answers whatever waits on it; unmounted, it ends.
    ::kill(pid_t(m_daemon.processId()), SIGCONT);
    if (isMounted()) {
        const QString fusermount = findTool(u"fusermount3"_s);
        if (!run(fusermount.isEmpty() ? findTool(u"fusermount"_s) : fusermount, {u"-u"_s, m_mountPoint}))
            umount2(QFile::encodeName(m_mountPoint).constData(), MNT_DETACH);
    }
    if (!m_daemon.waitForFinished(5000)) {
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
}
