/*
 * Builds the archives' paths below a drive root and, for each file, picks the first root that
 * holds it, based on the probe's answers so far.
 */
#include "archive/drivediscovery.h"

#include "platform/driveroots.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

QString archivePath(const QString &fileName)
{
    return u"ARCHIVE"_s + QDir::separator() + fileName;
}

} // namespace

QString basicArchivePath()
{
    return archivePath(u"archive_basic.csv"_s);
}

QString individualArchivePath()
{
    return archivePath(u"archive_individual.csv"_s);
}

void ListLogicalDrives(QStringList &list, const DriveRoots &drives)
{
    list = drives.roots();
}

std::optional<QString> FindOnDrives(const QString &relativePath, const QStringList &roots,
                                    const QList<PresenceProbe::Answer> &answers, bool deadlinePassed)
{
    for (qsizetype root = 0; root < roots.size(); ++root) {
        // A root past the end of the answers list counts as Pending.
        const PresenceProbe::Answer answer = root < answers.size() ? answers[root] : PresenceProbe::Answer::Pending;
        // Plain concatenation: every root ends with its separator.
        if (answer == PresenceProbe::Answer::Present)
            return roots[root] + relativePath;
        // Before the deadline, a silent root that comes before any Present one blocks the choice.
        // Answers {Absent, Pending, Present} give nullopt before the deadline and roots[2] + path
        // after it.
        if (answer == PresenceProbe::Answer::Pending && !deadlinePassed)
            return std::nullopt;
    }
    // An empty string means no root holds the file, which differs from nullopt (no choice yet).
    return QString();
}
