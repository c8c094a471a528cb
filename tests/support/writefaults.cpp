/*
 * Helpers for data-driven tests that cut a write short. FileSizeLimit lowers the process's soft
 * RLIMIT_FSIZE and ignores SIGXFSZ for its lifetime, restoring both on destruction. limitAt turns
 * a Point and the finished file's size into a byte limit, and runUnderLimit runs a write inside
 * such a scope. addRows builds the size × point table. OldTarget supplies a file with known old
 * content in its own temporary folder, so a test can check that a failed write left it whole and
 * left no stray files.
 */
#include "tests/support/writefaults.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <csignal>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    // If the current limit cannot be read, nothing is changed and the limit stays inactive.
    if (getrlimit(RLIMIT_FSIZE, &m_saved) != 0)
        return;
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the test
    // process. The old handler is kept for the destructor.
    m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = m_saved;
    // Only the soft limit is lowered, and a negative size is clamped to 0.
    lowered.rlim_cur = rlim_t(std::max<qint64>(bytes, 0));
    m_active = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_savedHandler);
}
#else
FileSizeLimit::FileSizeLimit(qint64) {}

FileSizeLimit::~FileSizeLimit() = default;
#endif

namespace writefaults {

namespace {

// Fewer than the bytes of the shortest last block any writer leaves for its final flush.
constexpr qint64 kLastBlockShortfall = 5;

} // namespace

const char *tagOf(Point point)
{
    switch (point) {
    case Point::MidStream:
        return "mid-stream";
    case Point::InLastBlock:
        return "inside the last block";
    case Point::OneByteShort:
        return "one byte short";
    case Point::Exact:
        return "exact size";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

// Each size gets one row per point, so sizes {1, 3} give eight rows.
void addRows(std::initializer_list<int> sizes, const char *unit)
{
    QTest::addColumn<int>("size");
    QTest::addColumn<Point>("point");
    for (const int size : sizes) {
        for (const Point point : kAllPoints)
            QTest::addRow("%d %s, %s", size, unit, tagOf(point)) << size << point;
    }
}

// For a 100-byte finished file the points give 50, 95, 99 and 100.
qint64 limitAt(Point point, qint64 finishedSize)
{
    switch (point) {
    case Point::MidStream:
        return finishedSize / 2;
    case Point::InLastBlock:
        return finishedSize - kLastBlockShortfall;
    case Point::OneByteShort:
        return finishedSize - 1;
    case Point::Exact:
        return finishedSize;
    }
    return finishedSize;
}

bool runUnderLimit(qint64 limit, const std::function<void()> &write)
{
    const FileSizeLimit sizeLimit(limit);
    // An inactive limit would let the write succeed and prove nothing, so the write is not run at
    // all.
    if (!sizeLimit.isActive())
        return false;
    write();
    return true;
}

QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                          | QDir::System,
                                  QDir::Name);
}

#ifdef Q_OS_LINUX
bool hasUnnamedFiles(const QString &folder)
{
    // O_TMPFILE succeeds only where the file system supports unnamed files. The descriptor is
    // closed at once, and the unnamed file goes with it.
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY, 0600);
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    return true;
}
#endif

OldTarget::OldTarget(const QString &name)
    : m_name(name), m_oldBytes("an older file, to be kept whole")
{
    QFile file(path());
    // Valid only when the temporary folder exists and the old bytes were written in full.
    m_valid = m_folder.isValid() && file.open(QIODevice::WriteOnly)
        && file.write(m_oldBytes) == m_oldBytes.size();
}

QByteArray OldTarget::bytes() const
{
    return testfiles::contents(path());
}

} // namespace writefaults
