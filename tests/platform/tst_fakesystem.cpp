// The in-memory settings store and system of the tests behave as the real ones do.
#include "platform/apperror.h"
#include "platform/fakesystem.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// kKey starts with a backslash, but some checks name keys without one, such as "Software". Those
// checks therefore also rely on the store treating a leading backslash as absent.
const QString kKey = u"\\Software\\Nordvekt\\LIRAS\\2.0"_s;
}

class TestFakeSystem : public QObject
{
    Q_OBJECT

private slots:
    void settingsCreateMakesParents();
    void settingsKeysIgnoreCaseAndLeadingBackslash();
    void settingsOpenMissingKeyIsNull();
    void settingsValues();
    void settingsScriptedFailures();
    void settingsWriteToRemovedKeyFails();
    void systemHasRealCodePagesAndPointedDates();
};

// createKey on the full path must also make every ancestor, "Software" and
// "Software\\Nordvekt\\LIRAS" here, and nothing beside them, as the check on "Software\\Other"
// shows.
void TestFakeSystem::settingsCreateMakesParents()
{
    FakeSettingsStore store;
    QVERIFY(store.createKey(kKey));
    QVERIFY(store.hasKey(u"Software"_s));
    QVERIFY(store.hasKey(u"Software\\Nordvekt\\LIRAS"_s));
    QVERIFY(store.hasKey(kKey));
    QVERIFY(!store.hasKey(u"Software\\Other"_s));
}

void TestFakeSystem::settingsKeysIgnoreCaseAndLeadingBackslash()
{
    FakeSettingsStore store;
    auto created = store.createKey(kKey);
    QVERIFY(created->writeString(u"Start"_s, u"1"_s));
    // Both the key path and the value name "start" differ from how they were written in letter
    // case, and the path lacks the leading backslash, yet they find the same key and value.
    auto opened = store.openKey(u"software\\NORDVEKT\\liras\\2.0"_s);
    QVERIFY(opened);
    QCOMPARE(opened->readString(u"start"_s), std::optional<QString>(u"1"_s));
}

void TestFakeSystem::settingsOpenMissingKeyIsNull()
{
    FakeSettingsStore store;
    QVERIFY(!store.openKey(kKey));
    store.addKey(kKey);
    QVERIFY(store.openKey(kKey));
    // Removing a parent removes everything below it, so kKey goes too, but the parent's own parent
    // "Software" stays.
    store.removeKey(u"\\Software\\Nordvekt"_s);
    QVERIFY(!store.openKey(kKey));
    QVERIFY(store.hasKey(u"Software"_s));
}

void TestFakeSystem::settingsValues()
{
    FakeSettingsStore store;
    // The flag decides whether readString yields the text. For "Binary" (false) hasValue is true
    // while readString gives nullopt, so a value can exist without reading as a string.
    store.setValue(kKey, u"Start"_s, {u"2"_s, true});
    store.setValue(kKey, u"Binary"_s, {u"0102"_s, false});
    auto key = store.openKey(kKey);
    QVERIFY(key);
    QVERIFY(key->hasValue(u"Start"_s));
    QCOMPARE(key->readString(u"Start"_s), std::optional<QString>(u"2"_s));
    QVERIFY(key->hasValue(u"Binary"_s));
    QCOMPARE(key->readString(u"Binary"_s), std::nullopt);
    QVERIFY(!key->hasValue(u"Missing"_s));
    QCOMPARE(key->readString(u"Missing"_s), std::nullopt);

    // An empty string is a successful write. writeCount ends at 1 after two setValue calls and
    // this write, so only writes through a key are counted.
    QVERIFY(key->writeString(u"Start"_s, u""_s));
    QCOMPARE(store.value(kKey, u"Start"_s)->text, QString());
    QCOMPARE(store.writeCount, 1);
    store.removeValue(kKey, u"Start"_s);
    // The key opened earlier sees the value's removal, so a key object reflects the store as it is
    // now.
    QVERIFY(!key->hasValue(u"Start"_s));
}

void TestFakeSystem::settingsScriptedFailures()
{
    FakeSettingsStore store;
    store.failCreate = true;
    // A scripted create failure leaves no key behind. failOpen and failWrite are then set after
    // the key exists, so they act on existing keys: the failed write stores nothing and is not
    // counted.
    QVERIFY(!store.createKey(kKey));
    QVERIFY(!store.hasKey(kKey));
    store.failCreate = false;
    auto key = store.createKey(kKey);
    store.failOpen = true;
    QVERIFY(!store.openKey(kKey));
    store.failWrite = true;
    QVERIFY(!key->writeString(u"Start"_s, u"1"_s));
    QVERIFY(!store.value(kKey, u"Start"_s));
    QCOMPARE(store.writeCount, 0);
}

void TestFakeSystem::settingsWriteToRemovedKeyFails()
{
    FakeSettingsStore store;
    auto key = store.createKey(kKey);
    store.removeKey(kKey);
    // A key object outlives its key. Writing through it fails instead of bringing the key back.
    QVERIFY(!key->writeString(u"Start"_s, u"1"_s));
    QVERIFY(!store.hasKey(kKey));
}

void TestFakeSystem::systemHasRealCodePagesAndPointedDates()
{
    FakeSystem fake;
    // The default system is code page 1251 with a comma decimal separator and a day.month.year
    // short date. Passing a number, as below, picks another code page.
    QCOMPARE(fake.ansi->number(), 1251);
    QCOMPARE(fake.ansi->decode("\xB9"), u"№"_s);
    QCOMPARE(fake.regional.decimalSeparator, u',');
    QCOMPARE(fake.regional.shortDateFormat, u"dd.MM.yyyy"_s);

    FakeSystem western(1252);
    QCOMPARE(western.ansi->decode("\x80"), u"€"_s);
    // A code page the system lacks is refused, not replaced by another.
    QVERIFY_THROWS_EXCEPTION(AppError, FakeSystem(12345));
}

// The class declares Q_OBJECT inside a .cpp, so the file includes its own moc output.
// QTEST_GUILESS_MAIN runs the slots without a GUI application.
QTEST_GUILESS_MAIN(TestFakeSystem)
#include "tst_fakesystem.moc"
