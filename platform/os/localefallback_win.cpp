#include "platform/localefallback.h"

// Windows always has regional settings of the user's: nothing to add.
void useRussianWhereNoLanguage() {}

QProcessEnvironment environmentForHelpers()
{
    return QProcessEnvironment::systemEnvironment();
}
