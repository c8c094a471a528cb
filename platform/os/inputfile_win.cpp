#include "platform/inputfile.h"

#include <cstdio>

#include <fcntl.h>
#include <io.h>

// Windows opens its pipes and devices without waiting for a writer, so a file is opened as it
// is; standard input is read through the C runtime's stream.
bool InputFile::open()
{
    if (m_fileName == QStringView(kStandardInput)) {
        // Archives are bytes: no CR LF translation.
        _setmode(_fileno(stdin), _O_BINARY);
        return m_file.open(stdin, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
    }
    m_file.setFileName(m_fileName);
    return m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 InputFile::read(char *data, qint64 maxBytes)
{
    return m_file.read(data, maxBytes);
}
