#include "platform/outputfile.h"

OutputFile::OutputFile(const QString &fileName)
    : m_file(fileName)
{
}

bool OutputFile::open()
{
    return m_file.open(QIODevice::WriteOnly);
}

bool OutputFile::commit()
{
    // Qt's own commit() flushes the last buffered bytes without reporting a failure of that
    // flush (a full medium, a file size limit), and would rename a cut-off file over the old one.
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError) {
        m_file.cancelWriting();
        return false;
    }
    return m_file.commit();
}
