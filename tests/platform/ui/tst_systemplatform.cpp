// The real platform of this system: regional settings, ANSI code page and month names from its locale, settings in its own store.
#include "platform/ansicodepage.h"
#include "platform/codepages.h"
#include "platform/regionalformat.h"
#include "platform/settingsstore.h"
#include "platform/ui/systemplatform.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

// Runs under a Russian locale set in main() before Qt reads it, as on the users' machines.
class TestSystemPlatform : public QObject
{
    Q_OBJECT

private slots:
    void regionalSettingsFromTheLocale();
    void ansiCodePageFromTheLocale();
    void monthNamesOfTheLocale_data();
    void monthNamesOfTheLocale();
    void settingsLiveInTheSystemStore();
};

void TestSystemPlatform::regionalSettingsFromTheLocale()
{
    // RegionalSettings::system() reads the locale set in main. For ru_RU a comma is expected as
    // the decimal separator and a no-break space (U+00A0) as the thousands separator.
    const RegionalSettings settings = RegionalSettings::system();
    QCOMPARE(settings.decimalSeparator, u',');
    QCOMPARE(settings.thousandSeparator, u'\u00a0');
    QCOMPARE(settings.shortDateFormat, u"dd.MM.yyyy"_s);
    // The locale's long time carries a zone field, which the program does not show.
    QCOMPARE(settings.longTimeFormat, u"HH:mm:ss"_s);
}

void TestSystemPlatform::ansiCodePageFromTheLocale()
{
    // The returned page can be empty, so it is checked before use and must then be page 1251 under
    // the Russian locale.
    const auto page = systemAnsiCodePage();
    QVERIFY(page);
    QCOMPARE(page->number(), 1251);
    // A fixed byte string is decoded through that page and must match the expected Cyrillic word.
    QCOMPARE(page->decode("\xCE\xF1\xED\xEE\xE2\xED\xEE\xE9"), u"Основной"_s);
}

void TestSystemPlatform::monthNamesOfTheLocale_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");

    // Long patterns need the month and weekday names of the locale, both when formatting and when
    // reading back.
    QTest::newRow("long month") << u"d MMMM yyyy"_s << u"5 марта 2024"_s << QDate(2024, 3, 5);
    QTest::newRow("weekday and month") << u"dddd, d MMMM yyyy"_s
                                       << u"вторник, 5 марта 2024"_s << QDate(2024, 3, 5);
}

void TestSystemPlatform::monthNamesOfTheLocale()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(QDate, date);

    RegionalSettings settings = RegionalSettings::system();
    // Only the short date pattern is replaced, and that one pattern drives both formatting and
    // parsing; the other fields stay as the locale gives them.
    settings.shortDateFormat = pattern;
    QCOMPARE(regional::formatShortDate(date, settings), text);
    // toDateTime returns an empty optional when the text does not parse, and only the date part is
    // compared.
    const std::optional<QDateTime> back = regional::toDateTime(text, settings);
    QVERIFY(back.has_value());
    QCOMPARE(back->date(), date);
    // Letter case does not matter when reading, as in the system's own parsing.
    QCOMPARE(regional::toDateTime(text.toUpper(), settings).value_or(QDateTime()).date(), date);
}

#ifdef Q_OS_WIN
// The registry value itself, under HKEY_CURRENT_USER; whatever the user had there is put back.
void TestSystemPlatform::settingsLiveInTheSystemStore()
{
    const wchar_t *const key = L"Software\\Nordvekt\\LIRAS\\2.0";
    // RegGetValueW writes the byte count it stored into savedBytes, and that count is reused when
    // the value is put back.
    wchar_t saved[256] = {};
    DWORD savedBytes = sizeof saved;
    const bool hadValue = RegGetValueW(HKEY_CURRENT_USER, key, L"Start", RRF_RT_REG_SZ, nullptr, saved, &savedBytes)
        == ERROR_SUCCESS;
    {
        // The block ends the lifetime of the platform objects before the registry is read back
        // directly.
        SystemPlatform system;
        Platform platform = system.platform();
        // The platform API takes the key path with a leading backslash, while the raw registry
        // calls use it without one.
        auto settings = platform.settings.createKey(u"\\Software\\Nordvekt\\LIRAS\\2.0"_s);
        QVERIFY(settings);
        QVERIFY(settings->writeString(u"Start"_s, u"7"_s));
        QCOMPARE(platform.ansi.number(), 1251);
        QCOMPARE(platform.regional.decimalSeparator, u',');
    }
    wchar_t stored[256] = {};
    DWORD storedBytes = sizeof stored;
    DWORD type = 0;
    // RRF_RT_ANY with the type reported lets a value stored with the wrong type show up in the
    // type check instead of failing the read.
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, key, L"Start", RRF_RT_ANY, &type, stored, &storedBytes);
    // The user's value is restored or deleted before any comparison, because a failing QCOMPARE
    // returns from the function at once.
    if (hadValue)
        RegSetKeyValueW(HKEY_CURRENT_USER, key, L"Start", REG_SZ, saved, savedBytes);
    else
        RegDeleteKeyValueW(HKEY_CURRENT_USER, key, L"Start");
    QCOMPARE(status, LSTATUS(ERROR_SUCCESS));
    QCOMPARE(type, DWORD(REG_SZ));
    QCOMPARE(QString::fromWCharArray(stored), u"7"_s);
}
#else
void TestSystemPlatform::settingsLiveInTheSystemStore()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    // A temporary XDG_CONFIG_HOME keeps the test away from the user's real settings; the store is
    // expected to keep each value as a file under it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    {
        SystemPlatform system;
        Platform platform = system.platform();
        auto key = platform.settings.createKey(u"\\Software\\Nordvekt\\LIRAS\\2.0"_s);
        QVERIFY(key);
        QVERIFY(key->writeString(u"Start"_s, u"1"_s));
        QCOMPARE(platform.ansi.number(), 1251);
        QCOMPARE(platform.regional.decimalSeparator, u',');
    }
    qputenv("XDG_CONFIG_HOME", saved);
    // Each part of the key path becomes a folder under the store's registry tree, and the string
    // value Start becomes the file Start.sz.
    QVERIFY(QFileInfo(dir.path() + u"/liras-d7/registry/Software/Nordvekt/LIRAS/2.0/Start.sz"_s)
                .isFile());
}
#endif

int main(int argc, char *argv[])
{
    // The locale variables must be set before QApplication is built, because Qt reads the system
    // locale then. That is why this file has its own main instead of QTEST_MAIN.
    qputenv("LC_ALL", "ru_RU.UTF-8");
    qputenv("LANG", "ru_RU.UTF-8");
    QApplication app(argc, argv);
    TestSystemPlatform test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_systemplatform.moc"
