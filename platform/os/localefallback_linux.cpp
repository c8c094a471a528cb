#include "platform/localefallback.h"

#include <QByteArray>
#include <QList>

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The variables the fallback changed, with their values before it (none: unset).
QList<std::pair<QString, std::optional<QString>>> &changedVariables()
{
    static QList<std::pair<QString, std::optional<QString>>> changed;
    return changed;
}

bool namesNoLanguage(const QByteArray &locale)
{
    return locale.isEmpty() || locale == "C" || locale.startsWith("C.") || locale == "POSIX";
}

// Notes the variable's value as given before the fallback changes it.
void remember(const char *name)
{
    changedVariables().append({QString::fromLatin1(name), qEnvironmentVariableIsSet(name)
                                                              ? std::optional(qEnvironmentVariable(name))
                                                              : std::nullopt});
}

} // namespace

void useRussianWhereNoLanguage()
{
    changedVariables().clear();
    // LC_ALL overrides everything else, so one that names no language is dropped first; LANG is
    // the default of every category without a variable of its own, and those the user set stay.
    if (qEnvironmentVariableIsSet("LC_ALL")) {
        if (!namesNoLanguage(qgetenv("LC_ALL")))
            return;
        remember("LC_ALL");
        qunsetenv("LC_ALL");
    }
    // A category set to no language is not a choice: tools and shells set LC_CTYPE=C.UTF-8 only
    // to get UTF-8, which would leave the archives' code page undecided beside a Russian LANG.
    for (const char *category : {"LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_MONETARY",
                                 "LC_MESSAGES"}) {
        if (qEnvironmentVariableIsSet(category) && namesNoLanguage(qgetenv(category))) {
            remember(category);
            qunsetenv(category);
        }
    }
    if (namesNoLanguage(qgetenv("LANG"))) {
        remember("LANG");
        qputenv("LANG", "ru_RU.UTF-8");
    }
}

QProcessEnvironment environmentForHelpers()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : std::as_const(changedVariables())) {
        if (value)
            environment.insert(name, *value);
        else
            environment.remove(name);
    }
    // The variable that decides the character type: the first of these that is set and not empty.
    QString ctypeVariable = u"LANG"_s;
    for (const QString &name : {u"LC_ALL"_s, u"LC_CTYPE"_s}) {
        if (!environment.value(name).isEmpty()) {
            ctypeVariable = name;
            break;
        }
    }
    const QString ctype = environment.value(ctypeVariable);
    if (ctype.isEmpty() || ctype == u"C"_s || ctype == u"POSIX"_s)
        environment.insert(ctypeVariable == u"LC_ALL"_s ? ctypeVariable : u"LC_CTYPE"_s, u"C.UTF-8"_s);
    return environment;
}
