/*
 * Resolves a relative file name against the current folder first, then against the fallback
 * folders in order.
 */
#include "platform/datafiles.h"

#include "platform/fileexists.h"

#include <QCoreApplication>
#include <QDir>

using namespace Qt::StringLiterals;

DataFiles DataFiles::ofProgram()
{
    const QDir executableFolder(QCoreApplication::applicationDirPath());
    // cleanPath normalizes the build-time data path joined onto the executable's folder.
    return DataFiles({QDir::cleanPath(executableFolder.filePath(QStringLiteral(LIRAS_DATA_DIR_FROM_BINDIR))),
                      executableFolder.path()});
}

QString DataFiles::locate(const QString &relativeName) const
{
    if (isExistingFile(relativeName))
        return relativeName;
    for (const QString &folder : m_fallbackFolders) {
        const QString path = QDir(folder).filePath(relativeName);
        if (isExistingFile(path))
            return path;
    }
    return relativeName;
}
