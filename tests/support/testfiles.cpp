/*
 * Small file helpers for tests: whole-file read and write, paths into the source tree, and the
 * exact "cannot open" text the program shows, built from the system's own wording for a missing
 * file.
 */
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace testfiles {

QByteArray contents(const QString &fileName)
{
    QFile file(fileName);
    // A file that cannot be opened and an empty file both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString sourcePath(const QString &relativePath)
{
    // If the variable is unset, the result is just "/" followed by the relative path.
    return qEnvironmentVariable("LIRAS_SOURCE_DIR") + u'/' + relativePath;
}

bool put(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString missingFileReason()
{
#ifdef Q_OS_WIN
    wchar_t text[512] = {};
    // FormatMessageW returns the number of characters written, or 0 on failure, which yields an
    // empty reason.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        ERROR_FILE_NOT_FOUND, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text,
                                        DWORD(std::size(text)), nullptr);
    QString reason = QString::fromWCharArray(text, qsizetype(length)).trimmed();
    // The trailing full stop is dropped because cannotOpenText already puts one before the reason.
    if (reason.endsWith(u'.'))
        reason.chop(1);
    return reason;
#else
    return u"No such file or directory"_s;
#endif
}

QString cannotOpenText(const QString &path)
{
    // Separators are made native so that on Windows the path reads with backslashes, as the
    // program writes it.
    return u"Cannot open file \"%1\". %2"_s.arg(QDir::toNativeSeparators(path), missingFileReason());
}

} // namespace testfiles
