#include "platform/localefallback.h"

#include <QByteArray>

namespace {

bool namesNoLanguage(const QByteArray &locale)
{
    return locale.isEmpty() || locale == "C" || locale.startsWith("C.") || locale == "POSIX";
}

} // namespace

void useRussianWhereNoLanguage()
{
    // LC_ALL overrides everything else, so one that names no language is dropped first; LANG is
    // the default of every category without a variable of its own, and those the user set stay.
    if (qEnvironmentVariableIsSet("LC_ALL")) {
        if (!namesNoLanguage(qgetenv("LC_ALL")))
            return;
        qunsetenv("LC_ALL");
    }
    // A category set to no language is not a choice: tools and shells set LC_CTYPE=C.UTF-8 only
    // to get UTF-8, which would leave the archives' code page undecided beside a Russian LANG.
    for (const char *category : {"LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_MONETARY",
                                 "LC_MESSAGES"}) {
        if (qEnvironmentVariableIsSet(category) && namesNoLanguage(qgetenv(category)))
            qunsetenv(category);
    }
    if (namesNoLanguage(qgetenv("LANG")))
        qputenv("LANG", "ru_RU.UTF-8");
}
