/*
 * Asks the user before a chosen file is written over; a name with no existing file behind it needs
 * no question.
 */
#include "platform/ui/overwritequestion.h"

#include "platform/fileexists.h"
#include "platform/ui/dialogs.h"

#include <QDir>

using namespace Qt::StringLiterals;

bool mayOverwrite(Dialogs &dialogs, QWidget *parent, const QString &fileName)
{
    if (!isExistingFile(fileName))
        return true;
    return dialogs.confirm(parent, u"Файл "_s + QDir::toNativeSeparators(fileName)
                                       + u" существует! Перезаписать?"_s);
}
