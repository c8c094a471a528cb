/*
 * Tests a settings store that maps each backslash-separated key path to a folder under a root, and
 * each value to a file named after it with a type suffix, ".sz" for strings. init points
 * XDG_CONFIG_HOME at a fresh temporary folder, so a store built without a root writes below it;
 * cleanup puts the variable back. The tests cover creating versus opening keys, names matched
 * without regard to case, and values that are present but read as nullopt unless they are small
 * UTF-8 text files. They also cover names that would lead out of the root, and writes cut short by
 * a file size limit.
 */
#include "platform/os/settingsstore_linux.h"
#include "tests/support/testfiles.h"
#include "tests/support/writefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

const QString kKey = u"\\Software\\Nordvekt\\LIRAS\\2.0"_s;

// WriteOnly truncates the file. The bytes reach the disk when the QFile closes at the end of the
// helper.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// What stands at the place of the value file "Start.sz" in a test of the kinds of entry.
enum class Entry { Text, Fifo, LinkToZeroDevice, Folder, SparseHuge, BrokenLink, LinkToText };

} // namespace

// Registering Entry lets it serve as a QTest data column.
Q_DECLARE_METATYPE(Entry)

class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void defaultRootFollowsXdgConfigHome();
    void createKeyMakesFoldersAndKeepsNoValue();
    void writtenStringReadsBack_data();
    void writtenStringReadsBack();
    void keyAndValueNamesIgnoreCase();
    void openMissingKey();
    void nonStringValue();
    void startValueFileKinds_data();
    void startValueFileKinds();
    void writeReplacesNonStringValue();
    void unsafeNamesStayInsideTheStore_data();
    void unsafeNamesStayInsideTheStore();
    void keyBlockedByFile();
    void writeUnderFileSizeLimit_data();
    void writeUnderFileSizeLimit();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_savedXdg;
    // This path must equal what LinuxSettingsStore::defaultRootFolder derives from
    // XDG_CONFIG_HOME; defaultRootFollowsXdgConfigHome checks that.
    QString root() const { return m_dir->path() + u"/liras-d7/registry"_s; }
    QString keyFolder() const { return root() + u"/Software/Nordvekt/LIRAS/2.0"_s; }
};

void TestSettingsStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The variable is saved before it is overridden, so cleanup can put it back for the next test.
    m_savedXdg = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->path()));
}

void TestSettingsStore::cleanup()
{
    qputenv("XDG_CONFIG_HOME", m_savedXdg);
    m_dir.reset();
}

void TestSettingsStore::defaultRootFollowsXdgConfigHome()
{
    QCOMPARE(LinuxSettingsStore::defaultRootFolder(), root());
}

void TestSettingsStore::createKeyMakesFoldersAndKeepsNoValue()
{
    LinuxSettingsStore store;
    // createKey makes every missing folder along the path. A new key holds no value, so hasValue
    // is false and readString gives nullopt.
    auto key = store.createKey(kKey);
    QVERIFY(key);
    QVERIFY(QFileInfo(keyFolder()).isDir());
    QVERIFY(!key->hasValue(u"Start"_s));
    QCOMPARE(key->readString(u"Start"_s), std::nullopt);
    // Creating again opens the same key.
    QVERIFY(key->writeString(u"Start"_s, u"1"_s));
    QCOMPARE(store.createKey(kKey)->readString(u"Start"_s), std::optional<QString>(u"1"_s));
}

void TestSettingsStore::writtenStringReadsBack_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("flag") << u"2"_s;
    // An empty string is stored as an empty file. It is still a value that reads back as an empty
    // string, not as nullopt.
    QTest::newRow("empty") << QString();
    QTest::newRow("cyrillic") << u"Больше не показывать"_s;
    // Line breaks are kept byte for byte. The file holds plain UTF-8 with no conversion.
    QTest::newRow("line breaks") << u"a\r\nb\n"_s;
}

void TestSettingsStore::writtenStringReadsBack()
{
    QFETCH(QString, value);
    {
        // The first store is destroyed before the file is checked and a second store opens it, so
        // the value must be on disk, not only held in the object.
        LinuxSettingsStore store;
        QVERIFY(store.createKey(kKey)->writeString(u"Start"_s, value));
    }
    QCOMPARE(testfiles::contents(keyFolder() + u"/Start.sz"_s), value.toUtf8());
    LinuxSettingsStore again;
    auto key = again.openKey(kKey);
    QVERIFY(key);
    QVERIFY(key->hasValue(u"Start"_s));
    QCOMPARE(key->readString(u"Start"_s), std::optional<QString>(value));
}

void TestSettingsStore::keyAndValueNamesIgnoreCase()
{
    LinuxSettingsStore store;
    QVERIFY(store.createKey(kKey)->writeString(u"Start"_s, u"1"_s));
    // The path without its leading backslash, and in other letter case, opens the same key.
    auto key = store.openKey(u"software\\NORDVEKT\\liras\\2.0"_s);
    QVERIFY(key);
    QCOMPARE(key->readString(u"START"_s), std::optional<QString>(u"1"_s));
    // Writing under another spelling updates the one value, it adds no second file.
    QVERIFY(key->writeString(u"start"_s, u"2"_s));
    QCOMPARE(QDir(keyFolder()).entryList(QDir::Files), QStringList({u"Start.sz"_s}));
    QCOMPARE(store.createKey(u"SOFTWARE\\nordvekt\\LIRAS\\2.0"_s)->readString(u"Start"_s),
             std::optional<QString>(u"2"_s));
    // Only the first spelling's folder exists. Later spellings reuse it and make no second folder.
    QCOMPARE(QDir(m_dir->path() + u"/liras-d7/registry"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList({u"Software"_s}));
}

void TestSettingsStore::openMissingKey()
{
    LinuxSettingsStore store;
    // openKey never creates anything. Even after the parent key exists, opening the child fails
    // and leaves no folder behind.
    QVERIFY(!store.openKey(kKey));
    QVERIFY(store.createKey(u"\\Software\\Nordvekt"_s));
    QVERIFY(store.openKey(u"\\Software\\Nordvekt"_s));
    QVERIFY(!store.openKey(kKey));
    QVERIFY(!QFileInfo::exists(keyFolder()));
}

void TestSettingsStore::nonStringValue()
{
    QVERIFY(QDir().mkpath(keyFolder()));
    // A value file with a non-string suffix counts as present. readString still gives nullopt,
    // since it is not text.
    writeBytes(keyFolder() + u"/Start.dword"_s, QByteArray("\x02\0\0\0", 4));
    LinuxSettingsStore store;
    auto key = store.openKey(kKey);
    QVERIFY(key);
    QVERIFY(key->hasValue(u"Start"_s));
    QCOMPARE(key->readString(u"Start"_s), std::nullopt);
}

void TestSettingsStore::startValueFileKinds_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QByteArray>("bytes"); // of the text file, for Text and LinkToText
    QTest::addColumn<std::optional<QString>>("read"); // nullopt: present, but unreadable

    const std::optional<QString> unreadable;
    QTest::newRow("text") << Entry::Text << QByteArray("2") << std::optional<QString>(u"2"_s);
    QTest::newRow("link to a text file") << Entry::LinkToText << QByteArray("2")
                                         << std::optional<QString>(u"2"_s);
    // 4096 bytes is the largest value that reads. One byte more and the value is present but
    // unreadable.
    QTest::newRow("4096 bytes, the most read") << Entry::Text << QByteArray(4096, '1')
                                               << std::optional<QString>(QString(4096, u'1'));
    QTest::newRow("4097 bytes") << Entry::Text << QByteArray(4097, '1') << unreadable;
    // Text that is not valid UTF-8, or that holds a NUL byte, is treated as unreadable.
    QTest::newRow("not UTF-8") << Entry::Text << QByteArray("\xC0\xFF") << unreadable;
    QTest::newRow("NUL inside") << Entry::Text << QByteArray("2\0", 2) << unreadable;
    // Each of these once kept the program from ever showing its window.
    QTest::newRow("FIFO") << Entry::Fifo << QByteArray() << unreadable;
    QTest::newRow("link to /dev/zero") << Entry::LinkToZeroDevice << QByteArray() << unreadable;
    QTest::newRow("3 GiB sparse file") << Entry::SparseHuge << QByteArray() << unreadable;
    QTest::newRow("folder") << Entry::Folder << QByteArray() << unreadable;
    QTest::newRow("broken link") << Entry::BrokenLink << QByteArray() << unreadable;
}

// Whatever stands at the value's place, reading it ends at once, and a value that is no small
// text file is there but unreadable: the start opens the guide and writes nothing over it.
void TestSettingsStore::startValueFileKinds()
{
    QFETCH(Entry, entry);
    QFETCH(QByteArray, bytes);
    QFETCH(std::optional<QString>, read);

    QVERIFY(QDir().mkpath(keyFolder()));
    const QString value = keyFolder() + u"/Start.sz"_s;
    const QString text = m_dir->filePath(u"text"_s);
    switch (entry) {
    case Entry::Text:
        writeBytes(value, bytes);
        break;
    case Entry::LinkToText:
        writeBytes(text, bytes);
        QVERIFY(QFile::link(text, value));
        break;
    case Entry::Fifo:
        // Opening a FIFO for reading blocks until a writer comes. The read here must still end at
        // once.
        QCOMPARE(::mkfifo(QFile::encodeName(value).constData(), 0600), 0);
        break;
    case Entry::LinkToZeroDevice:
        // /dev/zero never reaches end of file, so a read that relied on it would not stop.
        QVERIFY(QFile::link(u"/dev/zero"_s, value));
        break;
    case Entry::SparseHuge: {
        QFile huge(value);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // qint64(3) << 30 is 3 GiB. resize makes the file that large without writing data.
        QVERIFY(huge.resize(qint64(3) << 30));
        break;
    }
    case Entry::Folder:
        QVERIFY(QDir().mkdir(value));
        break;
    case Entry::BrokenLink:
        QVERIFY(QFile::link(m_dir->filePath(u"missing"_s), value));
        break;
    }
    // The entry is recorded before the store is opened. The comparison afterwards shows that
    // reading replaced no link, removed no folder and changed no size.
    const QFileInfo before(value);

    LinuxSettingsStore store;
    auto key = store.openKey(kKey);
    QVERIFY(key);
    QVERIFY(key->hasValue(u"Start"_s));
    QCOMPARE(key->readString(u"Start"_s), read);

    const QFileInfo after(value);
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.isDir(), before.isDir());
    QCOMPARE(after.size(), before.size());
}

void TestSettingsStore::writeReplacesNonStringValue()
{
    QVERIFY(QDir().mkpath(keyFolder()));
    writeBytes(keyFolder() + u"/Start.bin"_s, QByteArray("\x01"));
    LinuxSettingsStore store;
    auto key = store.openKey(kKey);
    // Writing a string removes the old ".bin" value, so the key holds a single "Start" value
    // again.
    QVERIFY(key->writeString(u"Start"_s, u"1"_s));
    QCOMPARE(key->readString(u"Start"_s), std::optional<QString>(u"1"_s));
    QCOMPARE(QDir(keyFolder()).entryList(QDir::Files), QStringList({u"Start.sz"_s}));
}

void TestSettingsStore::unsafeNamesStayInsideTheStore_data()
{
    QTest::addColumn<QString>("keyPath");
    QTest::addColumn<QString>("valueName");
    // ".." parts in a key path, a slash inside one key segment, a value name with slashes, and a
    // value named "..".
    QTest::newRow("parent key") << u"\\Software\\..\\..\\..\\escaped"_s << u"Start"_s;
    QTest::newRow("slash in key") << u"\\Software\\a/../../escaped"_s << u"Start"_s;
    QTest::newRow("value with slash") << kKey << u"../../../../../escaped"_s;
    QTest::newRow("dot value") << kKey << u".."_s;
}

void TestSettingsStore::unsafeNamesStayInsideTheStore()
{
    QFETCH(QString, keyPath);
    QFETCH(QString, valueName);
    LinuxSettingsStore store;
    auto key = store.createKey(keyPath);
    // The store may refuse such a key outright. If it hands one out, the write must fail and leave
    // no value.
    if (key) {
        QVERIFY(!key->writeString(valueName, u"x"_s));
        QVERIFY(!key->hasValue(valueName));
    }
    // Both the temporary folder and the store's parent folder are checked, since the ".." steps
    // could land in either.
    QVERIFY(!QFileInfo::exists(m_dir->path() + u"/escaped"_s));
    QVERIFY(!QFileInfo::exists(m_dir->path() + u"/escaped.sz"_s));
    QVERIFY(!QFileInfo::exists(m_dir->path() + u"/liras-d7/escaped"_s));
    QVERIFY(!QFileInfo::exists(m_dir->path() + u"/liras-d7/escaped.sz"_s));
}

void TestSettingsStore::keyBlockedByFile()
{
    QVERIFY(QDir().mkpath(root() + u"/Software/Nordvekt"_s));
    // A plain file stands where a key folder should be. createKey must then fail rather than
    // replace it, and openKey must fail too.
    writeBytes(root() + u"/Software/Nordvekt/LIRAS"_s, "not a key");
    LinuxSettingsStore store;
    QVERIFY(!store.createKey(kKey));
    QVERIFY(!store.openKey(kKey));
}

void TestSettingsStore::writeUnderFileSizeLimit_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<writefaults::Point>("point");
    using writefaults::Point;
    // The flag the guide writes; a text within one buffered block; one longer than a
    // buffer holds, which goes to the file at once.
    for (const Point point : {Point::OneByteShort, Point::Exact})
        QTest::addRow("flag, %s", writefaults::tagOf(point)) << u"2"_s << point;
    // 39 bytes of UTF-8 repeated: 3900 bytes for oneBlock and 39000 for longer.
    const QString oneBlock = u"Больше не показывать "_s.repeated(100);
    const QString longer = u"Больше не показывать "_s.repeated(1000);
    for (const Point point : writefaults::kAllPoints)
        QTest::addRow("one block, %s", writefaults::tagOf(point)) << oneBlock << point;
    for (const Point point : writefaults::kAllPoints)
        QTest::addRow("longer than a block, %s", writefaults::tagOf(point)) << longer << point;
}

// As on a medium that fills up while the value is written: the store says so, the old value
// stays whole and nothing else is left in the key; the value changes only when all of it fits.
void TestSettingsStore::writeUnderFileSizeLimit()
{
    QFETCH(QString, value);
    QFETCH(writefaults::Point, point);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    // A store with an explicit root, in a separate folder, first writes the value to learn the
    // exact bytes of the finished file.
    QVERIFY(LinuxSettingsStore(scratch.path()).createKey(kKey)->writeString(u"Start"_s, value));
    const QByteArray finished = testfiles::contents(scratch.path() + u"/Software/Nordvekt/LIRAS/2.0/Start.sz"_s);
    QCOMPARE(finished, value.toUtf8());

    LinuxSettingsStore store;
    auto key = store.createKey(kKey);
    QVERIFY(key);
    // "1" is the old value that must survive a failed write.
    QVERIFY(key->writeString(u"Start"_s, u"1"_s));
    const qint64 limit = writefaults::limitAt(point, finished.size());
    bool written = false;
    // Only this write runs under the file size limit. The old value was written without one.
    QVERIFY(writefaults::runUnderLimit(limit, [&] { written = key->writeString(u"Start"_s, value); }));

    // No partial or temporary file is left beside Start.sz, whether the write failed or not.
    QCOMPARE(writefaults::folderEntries(keyFolder()), QStringList{u"Start.sz"_s});
    // The write succeeds exactly when the limit holds the whole finished file. A limit of
    // finished.size() is enough; anything lower must fail and leave "1".
    QCOMPARE(written, limit >= finished.size());
    QCOMPARE(testfiles::contents(keyFolder() + u"/Start.sz"_s), written ? finished : QByteArray("1"));
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
