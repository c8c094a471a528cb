// The export commands end to end: the report layout and building feeding the real writers.

#include "tests/support/faketable.h"

#include "tests/preview/reportcommands.h"
#include "tests/support/testfiles.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Cells of a basic table row by field: Cell1..Cell8, then Cell12..Cell22 (columns 11 to 21).
void addBasicRow(FakeTable &table, const QStringList &first8, const QStringList &cell12to22,
                 const QStringList &readings)
{
    // Column indexes run 0 to 7 from first8, 8 to 10 hold "unused", then 11 onward from
    // cell12to22, so the eleven given values land in columns 11 to 21.
    QList<std::pair<int, QString>> cells;
    for (int i = 0; i < first8.size(); ++i)
        cells.append({i, first8[i]});
    for (int c = 8; c <= 10; ++c)
        cells.append({c, u"unused"_s});
    for (int i = 0; i < cell12to22.size(); ++i)
        cells.append({11 + i, cell12to22[i]});
    // Column 22 is always left empty, between the last field and the first reading.
    cells.append({22, QString()});
    // Every row gets all 15 reading columns, 23 to 37, padded with empty strings; three readings
    // fill columns 23 to 25 and leave 26 to 37 empty.
    for (int i = 0; i < 15; ++i)
        cells.append({23 + i, i < readings.size() ? readings[i] : QString()});
    table.addRow(QString(), cells);
}

// One export command run as the main window runs it, on 9 December 2026, with the file dialog
// answered by a name in a temporary folder, the basic table active.
struct ExportRun
{
    ReportCommands commands;
    // The folder and the file the command writes into it are removed when the run goes out of
    // scope.
    QTemporaryDir dir;

    void exportCsv(const FakeTable &basic, const FakeTable &individual, const QString &answer)
    {
        // The basic table is passed as the active one, and the dialog's answer becomes a path
        // inside the temporary folder.
        commands.exportCsv({basic, individual, TableKind::Basic}, dir.filePath(answer));
    }
    void exportPdf(const FakeTable &basic, const FakeTable &individual, const QString &answer)
    {
        commands.exportPdf({basic, individual, TableKind::Basic}, dir.filePath(answer));
    }

    QByteArray written(const QString &name) const { return testfiles::contents(dir.filePath(name)); }
};

} // namespace

class TestReportExport : public QObject
{
    Q_OBJECT

private slots:
    void csvOfTwoRows();
    void csvOfAnEmptyActiveTable();
    void pdfOf35Rows();
};

void TestReportExport::csvOfTwoRows()
{
    FakeTable basic(TableKind::Basic);
    addBasicRow(basic, {u"1"_s, u"15.03.2019"_s, u"10:25"_s, u"2"_s, u"Сквозное"_s, u"Балка"_s, u"Тяжелый бетон"_s, u"1,05"_s},
                {u"4120"_s, u"48,5"_s, u"200"_s, u"10,2"_s, u"58,7"_s, u"200"_s, u"32,4"_s, QString(), u"Нет"_s, u"2,5"_s, u"38,1"_s},
                {u"4120"_s, u"4135"_s, u"4128"_s});
    addBasicRow(basic, {u"2"_s, u"15.03.2019"_s, u"10:31"_s, u"2"_s, u"Сквозное"_s, u"Балка"_s, u"Бетон"_s, u"1,05"_s},
                {u"4090"_s, u"48,9"_s, u"200"_s, u"10,2"_s, u"59,1"_s, u"200"_s, u"31,8"_s, QString(), u"Нет"_s, QString(), u"37,6"_s},
                {});
    const FakeTable individual(TableKind::Individual);

    ExportRun run;
    // The answer has no extension, yet the file read back is report.csv.
    run.exportCsv(basic, individual, u"report"_s);
    // An empty message list means the command showed no dialog message while exporting.
    QVERIFY(run.commands.platform.dialogs.messages().isEmpty());

    const QByteArray bytes = run.written(u"report.csv"_s);
    // A row with readings ends in one quoted field that starts with a separator; the second row,
    // with none, ends in empty fields. Spaces inside cells are expected to be dropped: "Тяжелый
    // бетон" comes back as "Тяжелыйбетон".
    const QString expected =
        u"ЛИРАС-Д7;;09.12.2026;;;\r\n"
        u"\r\n"
        u"№;Дата;Время;Инд.зав-сть;Видпрозвуч.;Типизделия;Материал;Кс;V, м/с;T, мкс;L, мм;Т0, мкс;Т1, мкс;h, мм;"
        u"R, МПа;A, дБ;;Коррекцияпо W;;W, %;E, ГПа\r\n"
        u"1;15.03.2019;10:25;2;Сквозное;Балка;Тяжелыйбетон;1,05;4120;48,5;200;10,2;58,7;200;32,4;;;Нет;;2,5;38,1;"
        u"\";4120;4135;4128;;;;;;;;;;;;\";\r\n"
        u"2;15.03.2019;10:31;2;Сквозное;Балка;Бетон;1,05;4090;48,9;200;10,2;59,1;200;31,8;;;Нет;;;37,6;;\r\n"_s;
    QCOMPARE(run.commands.platform.ansi->decode(bytes), expected);
    // The byte count is pinned as well as the decoded text, so a change in how characters are
    // encoded fails here.
    QCOMPARE(bytes.size(), 402);
    // The first eight bytes are pinned as raw hex, which checks the bytes of the title itself and
    // not only its decoded form.
    QCOMPARE(bytes.left(8).toHex(' '), QByteArray("cb c8 d0 c0 d1 2d c4 37"));
}

void TestReportExport::csvOfAnEmptyActiveTable()
{
    FakeTable basic(TableKind::Basic);
    FakeTable individual(TableKind::Individual);
    // The individual table has a row but is not the active one, so it adds nothing to the file.
    individual.addRow(u"i"_s);

    ExportRun run;
    run.exportCsv(basic, individual, u"title.csv"_s);
    // With no records the file holds only a two-field title line, unlike the title line that heads
    // a file with rows.
    QCOMPARE(run.commands.platform.ansi->decode(run.written(u"title.csv"_s)), u"ЛИРАС-Д7;09.12.2026\r\n"_s);
}

void TestReportExport::pdfOf35Rows()
{
    // The page check needs the poppler-utils pdftotext program; without it the test is skipped.
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("poppler-utils are not installed");
    FakeTable basic(TableKind::Basic);
    // 35 rows, each with a reading in column 23, one more than page 1 holds.
    for (int r = 0; r < 35; ++r)
        basic.addRow(u"r%1"_s.arg(r), {{23, u"4120"_s}});
    const FakeTable individual(TableKind::Individual);

    ExportRun run;
    run.exportPdf(basic, individual, u"report.pdf"_s);
    QVERIFY(run.commands.platform.dialogs.messages().isEmpty());

    QProcess text;
    text.start(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, run.dir.filePath(u"report.pdf"_s), u"-"_s});
    QVERIFY(text.waitForFinished(30000));
    const QString content = QString::fromUtf8(text.readAllStandardOutput());
    // pdftotext separates pages with form feeds.
    const QStringList pages = content.split(u'\f', Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages[0].contains(u"ЛИРАС-Д7"_s));
    QVERIFY(pages[0].contains(u"09.12.2026"_s));
    // r33 is the last record on page 1 and r34 opens page 2.
    QVERIFY(pages[0].contains(u"r33c21"_s));
    // The reading 4120 is written to the table but must not show up in the PDF.
    QVERIFY(!pages[0].contains(u"4120"_s)); // no readings in the PDF
    QVERIFY(pages[1].contains(u"r34c0"_s));
    // The header belongs to page 1 only.
    QVERIFY(!pages[1].contains(u"Дата"_s));
}

QTEST_MAIN(TestReportExport)
#include "tst_reportexport.moc"
