#include "platform/os/outputtarget.h"

#include "platform/outputfile.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>

#include <fcntl.h>
#include <io.h>

namespace {

// Windows replaces a file through Qt's QSaveFile, which keeps the target's attributes; its
// device names (NUL, CON) are written in place by Windows itself.
class SaveFileTarget final : public OutputTarget
{
public:
    explicit SaveFileTarget(const QString &fileName) : m_file(fileName) {}
    bool open() { return m_file.open(QIODevice::WriteOnly); }
    QFileDevice &device() override { return m_file; }
    bool commit() override { return m_file.commit(); }

private:
    QSaveFile m_file;
};

class StandardOutputTarget final : public OutputTarget
{
public:
    bool open()
    {
        // A report is bytes: no LF to CR LF translation.
        _setmode(_fileno(stdout), _O_BINARY);
        return m_file.open(stdout, QIODevice::WriteOnly, QFileDevice::DontCloseHandle);
    }
    QFileDevice &device() override { return m_file; }
    bool commit() override { return true; }

private:
    QFile m_file;
};

} // namespace

std::unique_ptr<OutputTarget> openOutputTarget(const QString &fileName)
{
    if (fileName == QStringView(OutputFile::kStandardOutput)) {
        auto target = std::make_unique<StandardOutputTarget>();
        if (!target->open())
            return nullptr;
        return target;
    }
    auto target = std::make_unique<SaveFileTarget>(fileName);
    if (!target->open())
        return nullptr;
    return target;
}

void discardPendingOutput() noexcept
{
}
