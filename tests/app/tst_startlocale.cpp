// The program on a machine whose environment names no language: it reads the instrument's
// Windows-1251 archive under Russian regional settings all the same.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestStartLocale : public QObject
{
    Q_OBJECT
private slots:
    void windows1251ArchiveReadsWithoutLanguage_data();
    void windows1251ArchiveReadsWithoutLanguage();
};

// Four rows: LANG set to C or to POSIX, no locale variables at all, or LC_ALL=C. An empty column
// leaves that variable unset rather than setting it to an empty string, which is why the checks at
// the insert steps test isEmpty().
void TestStartLocale::windows1251ArchiveReadsWithoutLanguage_data()
{
    QTest::addColumn<QString>("lcAll"); // empty: unset
    QTest::addColumn<QString>("lang");  // empty: unset
    QTest::newRow("LANG=C") << QString() << u"C"_s;
    QTest::newRow("LANG=POSIX") << QString() << u"POSIX"_s;
    QTest::newRow("no locale at all") << QString() << QString();
    QTest::newRow("LC_ALL=C") << u"C"_s << QString();
}

void TestStartLocale::windows1251ArchiveReadsWithoutLanguage()
{
    QFETCH(QString, lcAll);
    QFETCH(QString, lang);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Strips LANG, LANGUAGE and every LC_ variable inherited from the test's own environment, so
    // only the row decides the child's locale. Without this, a Russian locale on the test machine
    // would let every row pass.
    for (const QString &name : environment.keys()) {
        if (name == u"LANG"_s || name == u"LANGUAGE"_s || name.startsWith(u"LC_"_s))
            environment.remove(name);
    }
    if (!lcAll.isEmpty())
        environment.insert(u"LC_ALL"_s, lcAll);
    if (!lang.isEmpty())
        environment.insert(u"LANG"_s, lang);

    QTemporaryDir folder;
    const QString report = folder.filePath(u"report.csv"_s);
    QProcess program;
    program.setProcessEnvironment(environment);
    // The executable and the source tree come from LIRAS_EXECUTABLE and LIRAS_SOURCE_DIR in the
    // test's environment. The arguments are --csv, the report path and the example archive.
    program.start(qEnvironmentVariable("LIRAS_EXECUTABLE"),
                  {u"--csv"_s, report,
                   qEnvironmentVariable("LIRAS_SOURCE_DIR") + u"/examples/instrument/ARCHIVE/archive_basic.csv"_s});
    // A run longer than 60000 ms fails the row instead of hanging the suite.
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // On a non-zero exit code, the child's standard error becomes the failure message.
    QVERIFY2(program.exitCode() == 0, program.readAllStandardError().constData());
    QFile written(report);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The report's title in Windows-1251: the program's name.
    QCOMPARE(written.read(9), QByteArray("\xCB\xC8\xD0\xC0\xD1-\xC4\x37;"));
}

QTEST_GUILESS_MAIN(TestStartLocale)
#include "tst_startlocale.moc"
