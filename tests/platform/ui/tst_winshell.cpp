// The real shell with a document type made for the test: its "open" command copies the document
// it is given to a file the test then finds, so what the shell opened can be checked without a
// viewer. The type is removed afterwards.
#include "platform/ui/os/shell_win.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <string>

#include <windows.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kViewerStartMs = 30000;

// Sets the default value of a key below HKEY_CLASSES_ROOT, creating the key.
bool setClassValue(const QString &key, const QString &value)
{
    HKEY handle = nullptr;
    const std::wstring path = key.toStdWString();
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr)
        != ERROR_SUCCESS)
        return false;
    const std::wstring data = value.toStdWString();
    const bool set = RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE *>(data.c_str()),
                                    DWORD((data.size() + 1) * sizeof(wchar_t)))
        == ERROR_SUCCESS;
    RegCloseKey(handle);
    return set;
}

} // namespace

class TestWinShell : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void opensWithTheTypesCommand_data();
    void opensWithTheTypesCommand();
    void missingDocument();

private:
    QTemporaryDir m_dir;
    QString m_extension; // ".t" + a unique number: a type no system has
    QString m_class;
    QString m_copy;      // where the type's command copies the document
};

void TestWinShell::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString unique = QUuid::createUuid().toString(QUuid::Id128).left(12);
    m_extension = u".t"_s + unique;
    m_class = u"LirasTest."_s + unique;
    m_copy = QDir::toNativeSeparators(m_dir.filePath(u"opened.copy"_s));
    wchar_t system[MAX_PATH] = {};
    QVERIFY(GetSystemDirectoryW(system, MAX_PATH) > 0);
    const QString command = u"\""_s + QString::fromWCharArray(system) + u"\\cmd.exe\" /c copy /y \"%1\" \""_s
        + m_copy + u"\""_s;
    QVERIFY(setClassValue(m_extension, m_class));
    QVERIFY(setClassValue(m_class + u"\\shell\\open\\command"_s, command));
}

void TestWinShell::cleanupTestCase()
{
    for (const QString &key : {m_extension, m_class}) {
        const std::wstring path = key.toStdWString();
        RegDeleteTreeW(HKEY_CLASSES_ROOT, path.c_str());
        RegDeleteKeyW(HKEY_CLASSES_ROOT, path.c_str());
    }
}

void TestWinShell::opensWithTheTypesCommand_data()
{
    QTest::addColumn<QString>("folder"); // below the test's folder, where the document is made
    QTest::addColumn<bool>("relative");  // handed over by its name alone, from the current folder
    QTest::newRow("full path") << u"docs"_s << false;
    QTest::newRow("full path with forward slashes") << u"docs/more"_s << false;
    QTest::newRow("name in the current folder") << u"current"_s << true;
    QTest::newRow("cyrillic folder and name") << u"справка"_s << true;
}

void TestWinShell::opensWithTheTypesCommand()
{
    QFETCH(QString, folder);
    QFETCH(bool, relative);
    QFile::remove(m_copy);
    const QDir documents(m_dir.filePath(folder));
    QVERIFY(documents.mkpath(u"."_s));
    const QString name = u"лирас"_s + m_extension;
    const QByteArray content = "help of " + folder.toUtf8();
    QVERIFY(testfiles::put(documents.filePath(name), content));

    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(documents.path()));
    const bool opened = WinShell().openDocument(relative ? name : documents.filePath(name), nullptr);
    QDir::setCurrent(previous);

    QVERIFY(opened);
    QTRY_COMPARE_WITH_TIMEOUT(testfiles::contents(m_copy), content, kViewerStartMs);
}

void TestWinShell::missingDocument()
{
    QVERIFY(!WinShell().openDocument(m_dir.filePath(u"нет такого"_s + m_extension), nullptr));
}

QTEST_MAIN(TestWinShell)
#include "tst_winshell.moc"
