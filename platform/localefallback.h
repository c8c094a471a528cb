#pragma once

#include <QProcessEnvironment>

// The instrument's users work under Russian regional settings. A process whose environment
// names no language (the locale is unset, "C", "C.<encoding>" or "POSIX") is given them, so
// that Windows-1251 archives, dates and decimal commas read as intended wherever the program
// is started from; a language the user has chosen stays. Call first in main(), before anything
// reads the locale.
void useRussianWhereNoLanguage();

// The environment for the programs this one starts (a browser, a help viewer): the process's
// own, with every language variable back as the user gave it, so that the Russian fallback stays
// the program's own. Where the character type so given names no language (C, POSIX or none), it
// is C.UTF-8: helpers that decode their arguments by the locale (xdg-open's mimetype) would
// otherwise fail on the UTF-8 name "лирас.chm"; messages and everything else stay as given.
QProcessEnvironment environmentForHelpers();
