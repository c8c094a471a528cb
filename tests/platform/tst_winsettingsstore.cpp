// The registry store, on the real registry: every test keeps to a key of its own below
// HKEY_CURRENT_USER\Software, removed afterwards, and plants what a user or another program may
// have left there with the registry functions themselves.
#include "platform/os/settingsstore_win.h"

#include <QTest>
#include <QUuid>

#include <string>

#include <windows.h>

using namespace Qt::StringLiterals;

namespace {

// Begins with a backslash because keyPath() appends it straight to m_root, which ends without one;
// the same string also goes to the store as a path below its root.
const QString kKey = u"\\Software\\Nordvekt\\LIRAS\\2.0"_s;

// A value as another program may have stored it: its type and its raw bytes.
struct RawValue
{
    // The value is planted with this type and exactly these bytes, with no terminator added, so a
    // row can store a string with no NUL or with several.
    DWORD type = REG_SZ;
    QByteArray bytes;
};

// Two bytes per UTF-16 code unit, in the host's byte order: "2" gives 2 bytes, or 4 when withNul
// appends the two-byte terminator.
QByteArray utf16Bytes(const QString &text, bool withNul)
{
    QByteArray bytes(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    if (withNul)
        bytes.append(2, '\0');
    return bytes;
}

} // namespace

// Needed so RawValue can be a column of QTest::addColumn and be taken back with QFETCH.
Q_DECLARE_METATYPE(RawValue)

class TestWinSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and before every data row, so each row gets a root of its
    // own.
    void init();
    void cleanup();
    void createKeyMakesTheKeyWithNoValue();
    void writtenStringReadsBack_data();
    void writtenStringReadsBack();
    void namesIgnoreCase();
    void openMissingKey();
    void storedValues_data();
    void storedValues();
    void writeReplacesAValueOfAnotherType();

private:
    // The test's own root below HKEY_CURRENT_USER, and the program's key inside it.
    QString m_root;
    std::wstring keyPath() const { return (m_root + kKey).toStdWString(); }
    void plant(const RawValue &value);
};

void TestWinSettingsStore::init()
{
    // A fresh random name below Software\LirasTests, so no row sees values that another row or
    // another run left behind.
    m_root = u"Software\\LirasTests\\"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

void TestWinSettingsStore::cleanup()
{
    const std::wstring root = m_root.toStdWString();
    // Removes the root and every key below it, whether made by the store or by plant(); the result
    // is not checked, so a root that was never created is fine.
    RegDeleteTreeW(HKEY_CURRENT_USER, root.c_str());
}

// A failing QCOMPARE here returns only from plant(); the test is already marked failed, but the
// caller goes on to its next check.
void TestWinSettingsStore::plant(const RawValue &value)
{
    HKEY key = nullptr;
    // RegCreateKeyExW creates every missing key along the path, so nothing has to exist before
    // planting.
    QCOMPARE(RegCreateKeyExW(HKEY_CURRENT_USER, keyPath().c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                             nullptr),
             LSTATUS(ERROR_SUCCESS));
    const LSTATUS status = RegSetValueExW(key, L"Start", 0, value.type,
                                          reinterpret_cast<const BYTE *>(value.bytes.constData()),
                                          DWORD(value.bytes.size()));
    // Closed before the status is compared, so a failed write does not leave the handle open when
    // QCOMPARE returns.
    RegCloseKey(key);
    QCOMPARE(status, LSTATUS(ERROR_SUCCESS));
}

void TestWinSettingsStore::createKeyMakesTheKeyWithNoValue()
{
    WinSettingsStore store(m_root);
    auto key = store.createKey(kKey);
    QVERIFY(key);
    HKEY made = nullptr;
    // Checks with the registry itself, not with the store, that the key exists.
    QCOMPARE(RegOpenKeyExW(HKEY_CURRENT_USER, keyPath().c_str(), 0, KEY_READ, &made), LSTATUS(ERROR_SUCCESS));
    RegCloseKey(made);
    // A key that has just been created has no "Start", and reading an absent value gives nullopt.
    QVERIFY(!key->hasValue(u"Start"_s));
    QCOMPARE(key->readString(u"Start"_s), std::nullopt);
    QVERIFY(key->writeString(u"Start"_s, u"1"_s));
    // Creating again opens the same key.
    QCOMPARE(store.createKey(kKey)->readString(u"Start"_s), std::optional<QString>(u"1"_s));
}

void TestWinSettingsStore::writtenStringReadsBack_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("flag") << u"2"_s;
    // The empty row still stores a two-byte terminator, as the size check below expects.
    QTest::newRow("empty") << QString();
    QTest::newRow("cyrillic") << u"Больше не показывать"_s;
    QTest::newRow("line breaks") << u"a\r\nb\n"_s;
}

// Written as REG_SZ with its terminating NUL, as the registry's own tools expect a string.
void TestWinSettingsStore::writtenStringReadsBack()
{
    QFETCH(QString, value);
    QVERIFY(WinSettingsStore(m_root).createKey(kKey)->writeString(u"Start"_s, value));

    DWORD type = 0;
    // 64 wide characters hold the longest row: 20 Cyrillic letters and spaces plus the NUL.
    wchar_t stored[64] = {};
    DWORD sizeBytes = sizeof stored;
    // RRF_RT_ANY lets any type through, so the type check below sees what was really stored.
    QCOMPARE(RegGetValueW(HKEY_CURRENT_USER, keyPath().c_str(), L"Start", RRF_RT_ANY, &type, stored, &sizeBytes),
             LSTATUS(ERROR_SUCCESS));
    QCOMPARE(type, DWORD(REG_SZ));
    // The size counts the terminator: "2" gives (1 + 1) * 2 = 4 bytes, and the empty row gives 2.
    QCOMPARE(sizeBytes, DWORD((value.size() + 1) * 2));
    QCOMPARE(QString::fromWCharArray(stored), value);

    // A new store opens the key, so the value is read back from the registry and not from the
    // writing object.
    auto key = WinSettingsStore(m_root).openKey(kKey);
    QVERIFY(key);
    QVERIFY(key->hasValue(u"Start"_s));
    QCOMPARE(key->readString(u"Start"_s), std::optional<QString>(value));
}

void TestWinSettingsStore::namesIgnoreCase()
{
    WinSettingsStore store(m_root);
    QVERIFY(store.createKey(kKey)->writeString(u"Start"_s, u"1"_s));
    // Registry names ignore case; this path also has no leading backslash, unlike kKey.
    auto key = store.openKey(u"software\\NORDVEKT\\liras\\2.0"_s);
    QVERIFY(key);
    QCOMPARE(key->readString(u"START"_s), std::optional<QString>(u"1"_s));
    QVERIFY(key->writeString(u"start"_s, u"2"_s));
    // Writing "start" replaced the existing value instead of adding a second one.
    QCOMPARE(store.createKey(kKey)->readString(u"Start"_s), std::optional<QString>(u"2"_s));
}

void TestWinSettingsStore::openMissingKey()
{
    WinSettingsStore store(m_root);
    // openKey never creates: even after the parent key exists, the program's key is still missing.
    QVERIFY(!store.openKey(kKey));
    QVERIFY(store.createKey(u"\\Software\\Nordvekt"_s));
    QVERIFY(store.openKey(u"\\Software\\Nordvekt"_s));
    QVERIFY(!store.openKey(kKey));
}

void TestWinSettingsStore::storedValues_data()
{
    QTest::addColumn<RawValue>("stored");
    QTest::addColumn<std::optional<QString>>("read"); // nullopt: present, but unreadable

    const std::optional<QString> unreadable;
    QTest::newRow("string") << RawValue{REG_SZ, utf16Bytes(u"2"_s, true)} << std::optional<QString>(u"2"_s);
    // A string stored without its NUL still reads "2", and trailing extra NULs are dropped.
    QTest::newRow("string without its NUL")
        << RawValue{REG_SZ, utf16Bytes(u"2"_s, false)} << std::optional<QString>(u"2"_s);
    QTest::newRow("string with several NULs")
        << RawValue{REG_SZ, utf16Bytes(u"2"_s, true) + QByteArray(4, '\0')} << std::optional<QString>(u"2"_s);
    // 2047 characters plus the NUL make 4096 bytes, the largest that reads; one character more
    // makes 4098 bytes, which is unreadable.
    QTest::newRow("4096 bytes, the most read")
        << RawValue{REG_SZ, utf16Bytes(QString(2047, u'1'), true)} << std::optional<QString>(QString(2047, u'1'));
    QTest::newRow("4098 bytes") << RawValue{REG_SZ, utf16Bytes(QString(2048, u'1'), true)} << unreadable;
    QTest::newRow("a megabyte") << RawValue{REG_SZ, utf16Bytes(QString(512 * 1024, u'2'), true)} << unreadable;
    // Types other than REG_SZ are unreadable even when their content spells "2".
    QTest::newRow("number") << RawValue{REG_DWORD, QByteArray("\x02\0\0\0", 4)} << unreadable;
    QTest::newRow("expandable string") << RawValue{REG_EXPAND_SZ, utf16Bytes(u"2"_s, true)} << unreadable;
    QTest::newRow("list of strings") << RawValue{REG_MULTI_SZ, utf16Bytes(u"2"_s, true) + QByteArray(2, '\0')}
                                     << unreadable;
    QTest::newRow("bytes") << RawValue{REG_BINARY, QByteArray("2")} << unreadable;
}

// Whatever another program left in the value, reading it ends at once; a value that is no small
// string is there but unreadable: the start opens the guide and writes nothing over it.
void TestWinSettingsStore::storedValues()
{
    QFETCH(RawValue, stored);
    QFETCH(std::optional<QString>, read);
    plant(stored);
    auto key = WinSettingsStore(m_root).openKey(kKey);
    QVERIFY(key);
    // hasValue is true even for the unreadable rows, so present-but-unreadable stays apart from
    // absent.
    QVERIFY(key->hasValue(u"Start"_s));
    QCOMPARE(key->readString(u"Start"_s), read);
}

void TestWinSettingsStore::writeReplacesAValueOfAnotherType()
{
    // A REG_DWORD stands where the string goes; writeString must still succeed over it.
    plant(RawValue{REG_DWORD, QByteArray("\x02\0\0\0", 4)});
    auto key = WinSettingsStore(m_root).openKey(kKey);
    QVERIFY(key);
    QVERIFY(key->writeString(u"Start"_s, u"1"_s));
    QCOMPARE(key->readString(u"Start"_s), std::optional<QString>(u"1"_s));
}

QTEST_GUILESS_MAIN(TestWinSettingsStore)
#include "tst_winsettingsstore.moc"
