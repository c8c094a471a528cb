// The "CSV" command from its dialog to the file's bytes, with the real writer.

#include "tests/csv/tst_csvexample.h"

#include "tests/preview/reportcommands.h"
#include "tests/support/testfiles.h"
#include "tests/support/writefaults.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace csvexample;

namespace {

enum class Outcome { NoFile, OldFile, Csv };

} // namespace

Q_DECLARE_METATYPE(Outcome)

// The "CSV" command through the shared export flow, with the real writer and scripted dialogs.
// No error handler is installed, so an error the flow reports fails the test.
class TestCsvExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exportPaths_data();
    void exportPaths();
    void failedWriteIsReported();
    void exportUnderFileSizeLimit_data();
    void exportUnderFileSizeLimit();
    void individualTableActive();

private:
    std::unique_ptr<ReportCommands> m_commands;
};

void TestCsvExport::init()
{
    m_commands = std::make_unique<ReportCommands>();
}

void TestCsvExport::cleanup()
{
    m_commands.reset();
}

void TestCsvExport::exportPaths_data()
{
    QTest::addColumn<QString>("answer");   // typed into the dialog; empty to cancel
    QTest::addColumn<QByteArray>("existing"); // the target's content before; null for none
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("target");
    QTest::addColumn<Outcome>("outcome");

    const QByteArray old = "old;content\r\n";
    QTest::newRow("cancelled") << QString() << QByteArray() << true << u"out.csv"_s << Outcome::NoFile;
    QTest::newRow("new file") << u"out.csv"_s << QByteArray() << false << u"out.csv"_s << Outcome::Csv;
    QTest::newRow("exists, No keeps it") << u"out.csv"_s << old << false << u"out.csv"_s << Outcome::OldFile;
    QTest::newRow("exists, Yes replaces a longer file")
        << u"out.csv"_s << QByteArray(10000, 'x') << true << u"out.csv"_s << Outcome::Csv;
    QTest::newRow("name without extension gets .csv before the check")
        << u"report"_s << old << true << u"report.csv"_s << Outcome::Csv;
}

void TestCsvExport::exportPaths()
{
    QFETCH(QString, answer);
    QFETCH(QByteArray, existing);
    QFETCH(bool, replace);
    QFETCH(QString, target);
    QFETCH(Outcome, outcome);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString targetPath = dir.filePath(target);
    if (!existing.isNull())
        QVERIFY(testfiles::put(targetPath, existing));
    const FakeTable basic = table({row1(), row2()}, Table::Basic);
    const FakeTable individual(TableKind::Individual);

    m_commands->exportCsv({basic, individual, TableKind::Basic}, answer.isEmpty() ? QString() : dir.filePath(answer), replace);

    if (existing.isNull())
        QVERIFY(m_commands->platform.dialogs.confirmations().isEmpty());
    else
        QCOMPARE(m_commands->platform.dialogs.confirmations(),
                 QStringList{u"Файл "_s + QDir::toNativeSeparators(targetPath) + u" существует! Перезаписать?"_s});
    QVERIFY(m_commands->platform.dialogs.messages().isEmpty()); // success shows nothing
    switch (outcome) {
    case Outcome::NoFile:
        QVERIFY(!QFile::exists(targetPath));
        QCOMPARE(m_commands->controller.preparedReport().pageCount(), 0); // nothing built either
        break;
    case Outcome::OldFile:
        QCOMPARE(testfiles::contents(targetPath), existing);
        QCOMPARE(m_commands->controller.preparedReport().pageCount(), 0);
        break;
    case Outcome::Csv:
        QCOMPARE(testfiles::contents(targetPath), expectedFile(u"worked_example.csv"_s));
        break;
    }
    // Nothing else appears in the folder: no file under the typed name, no temporary file.
    const QStringList expectedFiles = outcome == Outcome::NoFile ? QStringList() : QStringList{target};
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), expectedFiles);
}

void TestCsvExport::failedWriteIsReported()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString plain = dir.filePath(u"plain"_s);
    QVERIFY(testfiles::put(plain, "a file, not a folder"));
    const FakeTable basic = table({row1(), row2()}, Table::Basic);
    const FakeTable individual(TableKind::Individual);

    m_commands->exportCsv({basic, individual, TableKind::Basic}, plain + u"/out.csv"_s, true);

    QCOMPARE(m_commands->platform.dialogs.messages(), QStringList{u"Ошибка сохранения файла!"_s});
    QCOMPARE(testfiles::contents(plain), QByteArray("a file, not a folder"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"plain"_s});
}

void TestCsvExport::exportUnderFileSizeLimit_data()
{
    // The worked example's rows within one buffered block, and nine pages of many blocks.
    writefaults::addRows({2, 300}, "rows");
}

// As on a medium that fills up during the export: the command says so, the old file stays
// whole and nothing else is left in the folder; the file is replaced only when all of it fits.
void TestCsvExport::exportUnderFileSizeLimit()
{
    SKIP_WITHOUT_FILE_SIZE_LIMIT();
    QFETCH(int, size);
    QFETCH(writefaults::Point, point);
    std::vector<Fields> fields;
    for (int r = 0; r < size; ++r)
        fields.push_back(r % 2 == 0 ? row1() : row2());
    const FakeTable basic = table(fields, Table::Basic);
    const FakeTable individual(TableKind::Individual);

    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString measured = scratch.filePath(u"measured.csv"_s);
    m_commands->exportCsv({basic, individual, TableKind::Basic}, measured, false);
    const QByteArray finished = testfiles::contents(measured);
    QVERIFY(!finished.isEmpty());
    QVERIFY(m_commands->platform.dialogs.messages().isEmpty());
    m_commands->platform.dialogs.confirmAnswers.clear(); // no file to replace: the answer was not used

    const writefaults::OldTarget target(u"report.csv"_s);
    QVERIFY(target.isValid());
    const qint64 limit = writefaults::limitAt(point, finished.size());
    QVERIFY(writefaults::runUnderLimit(
        limit, [&] { m_commands->exportCsv({basic, individual, TableKind::Basic}, target.path(), true); }));

    QVERIFY(target.isAlone());
    const bool fits = limit >= finished.size();
    QCOMPARE(m_commands->platform.dialogs.messages(), fits ? QStringList() : QStringList{u"Ошибка сохранения файла!"_s});
    QCOMPARE(target.bytes(), fits ? finished : target.oldBytes());
}

void TestCsvExport::individualTableActive()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The basic table holds other rows; the file must show the individual table's.
    const FakeTable basic = table({row2(), row2(), row2()}, Table::Basic);
    const FakeTable individual = table({row1(), row2()}, Table::Individual);

    m_commands->exportCsv({basic, individual, TableKind::Individual}, dir.filePath(u"ind.csv"_s), false);

    QCOMPARE(testfiles::contents(dir.filePath(u"ind.csv"_s)), expectedFile(u"worked_example.csv"_s));
}

QTEST_MAIN(TestCsvExport)
#include "tst_csvexport.moc"
