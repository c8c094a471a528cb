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
    if (namesNoLanguage(qgetenv("LANG")))
        qputenv("LANG", "ru_RU.UTF-8");
}
