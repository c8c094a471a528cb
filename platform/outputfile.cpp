#include "platform/outputfile.h"

#include "platform/os/outputtarget.h"

#include <QFileDevice>

OutputFile::OutputFile(const QString &fileName)
    : m_fileName(fileName)
{
}

OutputFile::~OutputFile() = default;

bool OutputFile::open()
{
    m_target = openOutputTarget(m_fileName);
    return m_target != nullptr;
}

QFileDevice &OutputFile::device()
{
    return m_target->device();
}

bool OutputFile::commit()
{
    if (!m_target)
        return false;
    // Qt's own flush on close does not report a failure of the last buffered bytes (a full
    // medium, a file size limit), so they are flushed and checked here, before anything is
    // put in place.
    QFileDevice &file = m_target->device();
    const bool written = file.flush() && file.error() == QFileDevice::NoError;
    const bool committed = written && m_target->commit();
    m_target.reset();
    return committed;
}
