#pragma once

#include <QProcessEnvironment>

// The instrument's users work under Russian regional settings. A process whose environment
// names no language (the locale is unset, "C", "C.<encoding>" or "POSIX") is given them, so
// that Windows-1251 archives, dates and decimal commas read as intended wherever the program
// is started from; a language the user has chosen stays. Call first in main(), before anything
// reads the locale.
void useRussianWhereNoLanguage();

// The environment for the programs this one starts (a browser, a help viewer): the process's
// own, with every language variable back as the user gave it. The Russian fallback is for the
// program's own reading; a helper given a language its system lacks may fail on a Russian file
// name.
QProcessEnvironment environmentAsGiven();
