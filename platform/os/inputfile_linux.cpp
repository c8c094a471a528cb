#include "platform/inputfile.h"

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A writer already waiting in its open counts at once; this is the time given to one started
// together with the program ("liras-d7 … f & cat a > f") to reach its open.
constexpr int kWriterArrivalMs = 200;
constexpr qint64 kWaitForData = -2;

bool setBlocking(int descriptor)
{
    const int flags = ::fcntl(descriptor, F_GETFL);
    return flags >= 0 && ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// The first read of a FIFO still open without blocking: the bytes already there, -1 when
// nothing came and no writer is left, or kWaitForData when a writer is there but silent.
qint64 firstFifoRead(int descriptor, char *data, qint64 maxBytes)
{
    pollfd event{descriptor, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&event, 1, kWriterArrivalMs);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0)
        return -1;
    // Read into the caller's buffer: bytes that arrive after the poll are not lost.
    ssize_t got = 0;
    do {
        got = ::read(descriptor, data, std::size_t(maxBytes));
    } while (got < 0 && errno == EINTR);
    const bool silentWriter = got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    if (got == 0 || (got < 0 && !silentWriter) || !setBlocking(descriptor))
        return -1;
    return silentWriter ? kWaitForData : qint64(got);
}

} // namespace

bool InputFile::open()
{
    if (m_fileName == QStringView(kStandardInput)) {
        // A copy of the descriptor: the one shared with the shell keeps its flags.
        const int descriptor = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
        if (descriptor < 0)
            return false;
        if (m_file.open(descriptor, QIODevice::ReadOnly | QIODevice::Unbuffered,
                        QFileDevice::AutoCloseHandle))
            return true;
        ::close(descriptor);
        return false;
    }
    const int descriptor = ::open(QFile::encodeName(m_fileName).constData(),
                                  O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status;
    const bool readable = ::fstat(descriptor, &status) == 0 && !S_ISDIR(status.st_mode);
    m_firstFifoRead = readable && S_ISFIFO(status.st_mode);
    if (!readable || (!m_firstFifoRead && !setBlocking(descriptor))
        || !m_file.open(descriptor, QIODevice::ReadOnly | QIODevice::Unbuffered,
                        QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return false;
    }
    return true;
}

qint64 InputFile::read(char *data, qint64 maxBytes)
{
    if (m_firstFifoRead && maxBytes > 0) {
        m_firstFifoRead = false;
        const qint64 got = firstFifoRead(m_file.handle(), data, maxBytes);
        if (got != kWaitForData)
            return got;
    }
    return m_file.read(data, maxBytes);
}
