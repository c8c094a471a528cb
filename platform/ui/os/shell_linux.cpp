#include "platform/ui/os/shell_linux.h"

#include "platform/localefallback.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace {

constexpr int kQueryTimeoutMs = 5000;

// Whether the desktop's table of default applications names one for this type. The opening
// itself cannot tell: xdg-open starts even where nothing shows the document, and then fails
// unseen. Where the table cannot be asked (no xdg-utils), the opening decides.
bool hasDefaultApplication(const QString &mimeType)
{
    QProcess query;
    query.setProcessEnvironment(environmentForHelpers());
    query.start(u"xdg-mime"_s, {u"query"_s, u"default"_s, mimeType});
    if (!query.waitForFinished(kQueryTimeoutMs)) {
        query.kill();
        query.waitForFinished();
        return true;
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return true;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

bool LinuxShell::openDocument(const QString &fileName, QWidget *)
{
    // The viewer runs in its own folder, so a relative name is resolved here first.
    const QFileInfo document(fileName);
    if (!document.isFile())
        return false;
    // A viewer may have registered the type under one of its other names.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(document);
    bool viewerKnown = hasDefaultApplication(type.name());
    for (const QString &alias : type.aliases())
        viewerKnown = viewerKnown || hasDefaultApplication(alias);
    if (!viewerKnown)
        return false;
    // The viewer lives on after the program, in the user's own environment. A plain path, not
    // a URL, so that no percent-encoding of the Russian name has to be undone on the way.
    QProcess opener;
    opener.setProgram(u"xdg-open"_s);
    opener.setArguments({document.absoluteFilePath()});
    opener.setProcessEnvironment(environmentForHelpers());
    return opener.startDetached();
}
