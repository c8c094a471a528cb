#pragma once

#include <QString>

class Dialogs;
class QWidget;

// The question every command asks before it writes over a file the user chose. True when
// fileName names no existing file (a folder of that name included: its writer then fails),
// or when the user answers Yes to "Файл <name> существует! Перезаписать?", the name written
// with the system's separators, as the user sees paths; false for No.
bool mayOverwrite(Dialogs &dialogs, QWidget *parent, const QString &fileName);
