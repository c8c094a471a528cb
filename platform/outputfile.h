#pragma once

#include <QSaveFile>
#include <QString>

class QIODevice;

// A file the program writes whole: the bytes go to a temporary file beside the target, and
// only commit() puts them in place of it. Destroyed without a successful commit(), it leaves
// no partial file and any old target stays as it was. Every writer of the program writes
// through here, so what a replaced file keeps and where a failure is noticed is decided once.
class OutputFile
{
public:
    explicit OutputFile(const QString &fileName);
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // False when the temporary file cannot be created (no folder, no rights, read-only medium).
    bool open();
    // Where the bytes go between open() and commit().
    QIODevice &device() { return m_file; }
    // True only when every byte written, the still-buffered ones included, reached the
    // temporary file and it now stands in place of the target; otherwise the temporary file is
    // removed, the old target stays as it was, and the result is false.
    bool commit();

private:
    QSaveFile m_file;
};
