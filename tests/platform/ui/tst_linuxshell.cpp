// The real shell against a desktop made for the test: its own folders of applications and of
// default applications, and no desktop session, so xdg-utils answer as on a plain X session.
// An xdg-open of the test's, first on the path, records what it is given and opens nothing.
#include "platform/localefallback.h"
#include "platform/ui/os/shell_linux.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

class TestDesktop
{
public:
    TestDesktop()
    {
        const QString root = m_root.path();
        for (const QString &folder : {u"home"_s, u"config"_s, u"data/applications"_s, u"system"_s, u"bin"_s})
            QDir(root).mkpath(folder);
        // Arguments one a line, then the environment; renamed into place when complete.
        const QString opener = root + u"/bin/xdg-open"_s;
        write(opener, "#!/bin/sh\n{ printf '%s\\n' \"$@\"; echo; env; } >\"$0.part\" && mv \"$0.part\" \""
                          + QFile::encodeName(openedRecord()) + "\"\n");
        QFile::setPermissions(opener, QFile::permissions(opener) | QFile::ExeOwner);
        setVariable("PATH", root + u"/bin:"_s + qEnvironmentVariable("PATH"));
        // The system's MIME database stays visible, its applications do not. Qt keeps to the
        // database it found first, so this desktop lives as long as the test.
        QFile::link(u"/usr/share/mime"_s, root + u"/system/mime"_s);
        setVariable("HOME", root + u"/home"_s);
        setVariable("XDG_CONFIG_HOME", root + u"/config"_s);
        setVariable("XDG_CONFIG_DIRS", root + u"/config"_s);
        setVariable("XDG_DATA_HOME", root + u"/data"_s);
        setVariable("XDG_DATA_DIRS", root + u"/system"_s);
        for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID", "DBUS_SESSION_BUS_ADDRESS"})
            setVariable(name, std::nullopt);
    }

    ~TestDesktop()
    {
        for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it) {
            if (it->second)
                qputenv(it->first, *it->second);
            else
                qunsetenv(it->first);
        }
    }

    bool isValid() const { return m_root.isValid(); }

    // Where the test's xdg-open writes what it was given.
    QString openedRecord() const { return m_root.filePath(u"opened"_s); }

    // Makes a viewer the default application for the type; an empty type: no viewer at all.
    void registerViewer(const QString &mimeType)
    {
        const QString entry = m_root.filePath(u"data/applications/liras-test-viewer.desktop"_s);
        const QString defaults = m_root.filePath(u"config/mimeapps.list"_s);
        QFile::remove(entry);
        QFile::remove(defaults);
        if (mimeType.isEmpty())
            return;
        write(entry, "[Desktop Entry]\nType=Application\nName=Viewer\nExec=true %f\nMimeType="
                         + mimeType.toUtf8() + ";\n");
        write(defaults, "[Default Applications]\n" + mimeType.toUtf8() + "=liras-test-viewer.desktop\n");
    }

private:
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    void setVariable(const char *name, const std::optional<QString> &value)
    {
        m_saved.append({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                              : std::nullopt});
        if (value)
            qputenv(name, QFile::encodeName(*value));
        else
            qunsetenv(name);
    }

    QTemporaryDir m_root;
    QList<std::pair<const char *, std::optional<QByteArray>>> m_saved;
};

} // namespace

class TestLinuxShell : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void openDocument_data();
    void openDocument();
    void viewerGetsTheLanguageAsGiven_data();
    void viewerGetsTheLanguageAsGiven();

private:
    // What the test's xdg-open was given: its arguments and its environment; nothing when it
    // has not run within a few seconds.
    struct Opened
    {
        QStringList arguments;
        QProcessEnvironment environment;
    };
    std::optional<Opened> waitForOpened() const;

    TestDesktop m_desktop;
};

void TestLinuxShell::initTestCase()
{
    QVERIFY(m_desktop.isValid());
}

void TestLinuxShell::init()
{
    QFile::remove(m_desktop.openedRecord());
}

std::optional<TestLinuxShell::Opened> TestLinuxShell::waitForOpened() const
{
    QFile record(m_desktop.openedRecord());
    if (!QTest::qWaitFor([&] { return record.exists(); }, 5000) || !record.open(QIODevice::ReadOnly))
        return std::nullopt;
    Opened opened;
    const QList<QByteArray> lines = record.readAll().split('\n');
    auto line = lines.cbegin();
    for (; line != lines.cend() && !line->isEmpty(); ++line)
        opened.arguments.append(QFile::decodeName(*line));
    for (; line != lines.cend(); ++line) {
        const qsizetype equals = line->indexOf('=');
        if (equals > 0)
            opened.environment.insert(QString::fromLocal8Bit(line->left(equals)),
                                      QString::fromLocal8Bit(line->mid(equals + 1)));
    }
    return opened;
}

void TestLinuxShell::openDocument_data()
{
    QTest::addColumn<QString>("viewerType"); // none: no viewer at all
    QTest::addColumn<QString>("document");
    QTest::addColumn<QByteArray>("content"); // empty: no such file
    QTest::addColumn<bool>("opened");

    const QByteArray page = "<html><body>Справка</body></html>\n";
    // The start of a compiled help file, by which its type is known.
    const QByteArray compiled("ITSF\x03\0\0\0\x60\0\0\0\x01\0\0\0", 16);
    QTest::newRow("viewer for its type") << u"text/html"_s << u"справка.html"_s << page << true;
    QTest::newRow("viewer under the type's other name")
        << u"application/x-chm"_s << u"лирас.chm"_s << compiled << true;
    QTest::newRow("no viewer at all") << QString() << u"справка.html"_s << page << false;
    QTest::newRow("viewer for another type")
        << u"application/pdf"_s << u"справка.html"_s << page << false;
    QTest::newRow("document missing") << u"text/html"_s << u"справка.html"_s << QByteArray() << false;
}

void TestLinuxShell::openDocument()
{
    QFETCH(QString, viewerType);
    QFETCH(QString, document);
    QFETCH(QByteArray, content);
    QFETCH(bool, opened);

    m_desktop.registerViewer(viewerType);
    QTemporaryDir work;
    QVERIFY(work.isValid());
    if (!content.isEmpty()) {
        QFile file(work.filePath(document));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));
    LinuxShell shell;
    const bool result = shell.openDocument(document, nullptr);
    QDir::setCurrent(before);

    QCOMPARE(result, opened);
    if (!opened) {
        QVERIFY(!QFile::exists(m_desktop.openedRecord()));
        return;
    }
    const std::optional<Opened> given = waitForOpened();
    QVERIFY(given);
    // The viewer runs in a folder of its own, so it is given the full name.
    QCOMPARE(given->arguments, QStringList{work.filePath(document)});
}

void TestLinuxShell::viewerGetsTheLanguageAsGiven_data()
{
    // LANG and LC_ALL as the program is given them (empty: unset), LANG as the program runs
    // under, and LANG, LC_ALL and LC_CTYPE as the viewer gets them.
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QByteArray>("programLang");
    QTest::addColumn<QStringList>("viewer");
    const QByteArray ru = "ru_RU.UTF-8";
    QTest::newRow("LANG=C") << QStringList{u"C"_s, {}} << ru << QStringList{u"C"_s, {}, u"C.UTF-8"_s};
    QTest::newRow("no language at all") << QStringList{{}, {}} << ru << QStringList{{}, {}, u"C.UTF-8"_s};
    QTest::newRow("LC_ALL=C") << QStringList{u"en_US.UTF-8"_s, u"C"_s} << QByteArray("en_US.UTF-8")
                              << QStringList{u"en_US.UTF-8"_s, u"C.UTF-8"_s, {}};
    QTest::newRow("a language of the user's")
        << QStringList{u"de_DE.UTF-8"_s, {}} << QByteArray("de_DE.UTF-8") << QStringList{u"de_DE.UTF-8"_s, {}, {}};
}

// The program runs under its Russian fallback; a help viewer or browser runs as the user set it
// up, with a character set for the Russian name where the user's locale names none, so one on a
// system without the Russian locale still opens "лирас.chm".
void TestLinuxShell::viewerGetsTheLanguageAsGiven()
{
    QFETCH(QStringList, given);
    QFETCH(QByteArray, programLang);
    QFETCH(QStringList, viewer);

    const QList<const char *> names = {"LANG", "LC_ALL", "LC_CTYPE"};
    const QProcessEnvironment saved = QProcessEnvironment::systemEnvironment();
    const auto setOrUnset = [](const char *name, const QString &value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    };
    setOrUnset("LANG", given.at(0));
    setOrUnset("LC_ALL", given.at(1));
    setOrUnset("LC_CTYPE", {});
    useRussianWhereNoLanguage();
    const QByteArray programLanguage = qgetenv("LANG");
    const bool programHasLcAll = qEnvironmentVariableIsSet("LC_ALL");

    m_desktop.registerViewer(u"application/x-chm"_s);
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QFile help(work.filePath(u"лирас.chm"_s));
    QVERIFY(help.open(QIODevice::WriteOnly));
    help.write(QByteArray("ITSF\x03\0\0\0\x60\0\0\0\x01\0\0\0", 16));
    help.close();
    const bool result = LinuxShell().openDocument(help.fileName(), nullptr);
    for (const char *name : names)
        setOrUnset(name, saved.value(QString::fromLatin1(name)));

    // The program itself runs under the fallback.
    QCOMPARE(programLanguage, programLang);
    QVERIFY(!programHasLcAll);
    QVERIFY(result);
    const std::optional<Opened> opened = waitForOpened();
    QVERIFY(opened);
    QCOMPARE(opened->arguments, QStringList{help.fileName()});
    QStringList got;
    for (const char *name : names)
        got.append(opened->environment.value(QString::fromLatin1(name)));
    QCOMPARE(got, viewer);
}

QTEST_MAIN(TestLinuxShell)
#include "tst_linuxshell.moc"
