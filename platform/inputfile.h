#pragma once

#include <QFile>
#include <QString>

// A file read once from start to end, opened so that nothing waits for what cannot come. "-"
// is standard input. A FIFO is opened without waiting for a writer; a writer that is on its way
// gets a moment to come, and a FIFO with neither data nor a writer after it is refused by the
// first read; with a writer it is read for as long as data comes. A device is opened without
// waiting (a serial line without carrier) and then read as it gives. Regular files read as with
// QFile.
class InputFile
{
public:
    // The name that stands for standard input.
    static constexpr char16_t kStandardInput[] = u"-";

    explicit InputFile(const QString &fileName) : m_fileName(fileName) {}
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;

    // False when it cannot be opened for reading: missing, a folder, no rights, a socket.
    bool open();
    // The size of a regular file; 0 for a stream, whose size shows only by reading it.
    qint64 size() const { return m_file.size(); }
    // Up to maxBytes further bytes; 0 at the end; -1 on a read error, and for a FIFO that gave
    // nothing and has no writer.
    qint64 read(char *data, qint64 maxBytes);

private:
    QString m_fileName;
    QFile m_file;
    bool m_firstFifoRead = false;
};
