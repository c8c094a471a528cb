#pragma once

#include <QFileDevice>
#include <QString>

#include <memory>

class OutputTarget;

// A file the program writes whole. A regular file, or a name where nothing exists yet, is
// written to a temporary file beside it that only commit() puts in place of it: destroyed
// without a successful commit(), it leaves no partial file and any old target stays as it
// was, with its mode, owner and group kept when it is replaced. What is not a regular file
// (a character device, a FIFO, a socket, a terminal) is written into where it is, never
// replaced; a folder is refused. The name "-" is standard output, written in place. Every
// writer of the program writes through here, so what a replaced file keeps and where a
// failure is noticed is decided once.
class OutputFile
{
public:
    // The name that stands for standard output.
    static constexpr char16_t kStandardOutput[] = u"-";

    explicit OutputFile(const QString &fileName);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // False when the target cannot be written: no folder, no rights, a read-only medium, a
    // folder as target, a FIFO with no reader. Never waits for a reader.
    bool open();
    // Where the bytes go between a successful open() and commit().
    QFileDevice &device();
    // True only when every byte written, the still-buffered ones included, reached the target
    // (for a regular file: the temporary file, which now stands in its place); otherwise any
    // temporary file is removed, an old target stays as it was, and the result is false.
    bool commit();

private:
    QString m_fileName;
    std::unique_ptr<OutputTarget> m_target;
};
