#pragma once

#include "platform/ui/shell.h"

// Opens documents with xdg-open, after asking the desktop whether it has an application for
// the document's type at all. Both run in the environment the program was given (see
// environmentForHelpers()).
class LinuxShell final : public Shell
{
public:
    bool openDocument(const QString &fileName, QWidget *parent) override;
};
