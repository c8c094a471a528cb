/*
 * Checks useRussianWhereNoLanguage and environmentForHelpers against a table of locale variables.
 * Each row sets LC_ALL, LANG, LC_NUMERIC and LC_CTYPE, calls the first function, which changes
 * this process's environment, and then reads what the second gives to started programs. The rows
 * expect this process to get ru_RU.UTF-8 in LANG when no language was chosen, and to lose a C,
 * POSIX or C.UTF-8 LC_ALL or category while chosen ones stay. Started programs keep the user's own
 * values, but C.UTF-8 is supplied where the character type would otherwise come from C, POSIX or
 * nothing.
 */
#include "platform/localefallback.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The order matters: index i of each row list belongs to kVariables[i].
const QByteArrayList kVariables = {"LC_ALL", "LANG", "LC_NUMERIC", "LC_CTYPE"};
}

class TestLocaleFallback : public QObject
{
    Q_OBJECT
private slots:
    void environment_data();
    void environment();
};

void TestLocaleFallback::environment_data()
{
    // LC_ALL, LANG, LC_NUMERIC and LC_CTYPE before, after, and as programs started from here
    // get them; "-" for an unset variable.
    QTest::addColumn<QByteArrayList>("before");
    // An empty entry means the variable is set to an empty string, which differs from "-" (unset).
    QTest::addColumn<QByteArrayList>("after");
    QTest::addColumn<QByteArrayList>("helpers");

    // The value the fallback puts into LANG when no language was chosen.
    const QByteArray ru = "ru_RU.UTF-8";
    QTest::newRow("nothing set") << QByteArrayList{"-", "-", "-", "-"} << QByteArrayList{"-", ru, "-", "-"}
        << QByteArrayList{"-", "-", "-", "C.UTF-8"};
    QTest::newRow("LANG=C") << QByteArrayList{"-", "C", "-", "-"} << QByteArrayList{"-", ru, "-", "-"}
        << QByteArrayList{"-", "C", "-", "C.UTF-8"};
    QTest::newRow("LANG=POSIX") << QByteArrayList{"-", "POSIX", "-", "-"} << QByteArrayList{"-", ru, "-", "-"}
        << QByteArrayList{"-", "POSIX", "-", "C.UTF-8"};
    QTest::newRow("LANG=C.UTF-8") << QByteArrayList{"-", "C.UTF-8", "-", "-"} << QByteArrayList{"-", ru, "-", "-"}
        << QByteArrayList{"-", "C.UTF-8", "-", "-"};
    // An empty LANG counts as no language here, yet started programs still get the empty string,
    // not an unset variable.
    QTest::newRow("empty LANG") << QByteArrayList{"-", "", "-", "-"} << QByteArrayList{"-", ru, "-", "-"}
        << QByteArrayList{"-", "", "-", "C.UTF-8"};
    // LC_ALL overrides every category, so a C value is removed for this process. Started programs
    // get C.UTF-8 in its place and no LC_CTYPE.
    QTest::newRow("LC_ALL=C goes") << QByteArrayList{"C", "C", "-", "-"} << QByteArrayList{"-", ru, "-", "-"}
        << QByteArrayList{"C.UTF-8", "C", "-", "-"};
    // With a real language in LANG, removing LC_ALL=C is enough: LANG is kept, not replaced by
    // Russian.
    QTest::newRow("LC_ALL=C over a chosen LANG")
        << QByteArrayList{"C", "de_DE.UTF-8", "-", "-"} << QByteArrayList{"-", "de_DE.UTF-8", "-", "-"}
        << QByteArrayList{"C.UTF-8", "de_DE.UTF-8", "-", "-"};
    QTest::newRow("chosen LANG stays")
        << QByteArrayList{"-", "en_GB.UTF-8", "-", "-"} << QByteArrayList{"-", "en_GB.UTF-8", "-", "-"}
        << QByteArrayList{"-", "en_GB.UTF-8", "-", "-"};
    QTest::newRow("chosen LC_ALL stays") << QByteArrayList{"en_US.UTF-8", "C", "-", "-"}
                                         << QByteArrayList{"en_US.UTF-8", "C", "-", "-"}
        << QByteArrayList{"en_US.UTF-8", "C", "-", "-"};
    QTest::newRow("a category the user set stays")
        << QByteArrayList{"-", "C", "de_DE.UTF-8", "-"} << QByteArrayList{"-", ru, "de_DE.UTF-8", "-"}
        << QByteArrayList{"-", "C", "de_DE.UTF-8", "C.UTF-8"};
    // A C.UTF-8 LC_CTYPE is removed in this process, where LANG already sets the character type,
    // but started programs still get it.
    QTest::newRow("LC_CTYPE=C.UTF-8 beside a chosen LANG goes")
        << QByteArrayList{"-", ru, "-", "C.UTF-8"} << QByteArrayList{"-", ru, "-", "-"}
        << QByteArrayList{"-", ru, "-", "C.UTF-8"};
    // Both categories go here. For started programs, LC_NUMERIC=C is kept and POSIX in LC_CTYPE
    // becomes C.UTF-8.
    QTest::newRow("categories of no language go, LANG given Russian")
        << QByteArrayList{"-", "-", "C", "POSIX"} << QByteArrayList{"-", ru, "-", "-"}
        << QByteArrayList{"-", "-", "C", "C.UTF-8"};
    QTest::newRow("a chosen LC_CTYPE stays")
        << QByteArrayList{"-", ru, "-", "en_US.UTF-8"} << QByteArrayList{"-", ru, "-", "en_US.UTF-8"}
        << QByteArrayList{"-", ru, "-", "en_US.UTF-8"};
}

void TestLocaleFallback::environment()
{
    QFETCH(QByteArrayList, before);
    QFETCH(QByteArrayList, after);
    QFETCH(QByteArrayList, helpers);

    // Each variable is saved as an optional so the restore can tell an unset variable from an
    // empty one; qgetenv alone returns empty for both.
    QList<std::optional<QByteArray>> saved;
    for (qsizetype i = 0; i < kVariables.size(); ++i) {
        const char *name = kVariables.at(i).constData();
        saved.append(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        if (before.at(i) == "-")
            qunsetenv(name);
        else
            qputenv(name, before.at(i));
    }

    // The fallback must run first, because environmentForHelpers is read from the environment it
    // leaves.
    useRussianWhereNoLanguage();
    const QProcessEnvironment forHelpers = environmentForHelpers();
    QByteArrayList givenToHelpers;
    for (const QByteArray &name : kVariables) {
        const QString key = QString::fromLatin1(name);
        // Started programs' variables are looked up by QString key. A missing one maps to "-" so
        // the list compares like the row's.
        givenToHelpers.append(forHelpers.contains(key) ? forHelpers.value(key).toLocal8Bit() : QByteArray("-"));
    }

    QByteArrayList seen;
    for (qsizetype i = 0; i < kVariables.size(); ++i) {
        const char *name = kVariables.at(i).constData();
        // Each variable is restored right after it is read and before any QCOMPARE. A failing
        // QCOMPARE returns from the slot, so a later restore would leave the changed environment
        // for the next row.
        seen.append(qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray("-"));
        if (saved.at(i))
            qputenv(name, *saved.at(i));
        else
            qunsetenv(name);
    }
    QCOMPARE(seen, after);
    QCOMPARE(givenToHelpers, helpers);
}

QTEST_GUILESS_MAIN(TestLocaleFallback)
#include "tst_localefallback.moc"
