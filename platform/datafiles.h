#pragma once

#include <QString>
#include <QStringList>

// Where the program finds the files it reads by a relative name: its help and the guide's
// animations. The current folder comes first, as it always has; a file it lacks is taken from
// the program's own data folders, so that the program works started from any folder.
class DataFiles
{
public:
    // The current folder only.
    DataFiles() = default;
    explicit DataFiles(QStringList fallbackFolders) : m_fallbackFolders(std::move(fallbackFolders)) {}

    // The program's own folders: the installed data folder (share/liras-d7 beside the folder
    // of the executable), then the executable's folder, where a build places these files.
    // Needs a QCoreApplication.
    static DataFiles ofProgram();

    // The name as given when the current folder holds such a file, or when no fallback folder
    // does, so that a failure still names the current folder; otherwise its path in the first
    // fallback folder that holds it.
    QString locate(const QString &relativeName) const;

    const QStringList &fallbackFolders() const { return m_fallbackFolders; }

private:
    QStringList m_fallbackFolders;
};
