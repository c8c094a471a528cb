/*
 * Checks the CSV writer by building a prepared report from given rows, writing it through code
 * page 1251 into a temporary folder and comparing the file with expected lines or bytes. Each
 * content case runs twice: once on pages HandReport lays out box by box from fixed geometry, and
 * once on pages from the report builder, so the writer is checked both apart from the builder and
 * together with it. The row count chooses the page form. The first page holds the title, the
 * header and 34 data lines, and each later page holds 38 lines without a header. Further cases
 * check one progress step per page, that a failed write leaves no new file and keeps an old one,
 * that a longer old file is replaced whole, and that moving every box by the same offset leaves
 * the output unchanged.
 */
#include "tst_csvexample.h"

#include "csv/csvwriter.h"
#include "platform/codepages.h"
#include "platform/progress.h"
#include "tests/report/reportfixture.h"
#include "tests/support/progressrecorder.h"
#include "tests/support/testfiles.h"
#include "tests/support/writefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using namespace csvexample;

// Multiplies millimetre figures into the pixel units the boxes take; for example the 5 mm row
// pitch becomes 5 × 3.77953 = 18.89765 px.
constexpr double kMm = 3.77953;

// A filler row whose fields print without wrapping or quoting.
Fields fillerRow(int n)
{
    Fields fields;
    // Nineteen fields of value n × 100 + f, so no two rows share a value; n = 2 gives "200" to
    // "218".
    for (int f = 0; f < 19; ++f)
        fields << QString::number(n * 100 + f);
    // The twentieth field stays empty; addDataLine prints it in the extra box after the columns,
    // and both line forms below end with it.
    fields << QString();
    return fields;
}

// Pages laid out by hand from the report's geometry, so the writer is checked apart from
// the builder: memo lefts and widths in millimetres, the stored pixel values where the
// millimetres are rounded.
class HandReport
{
public:
    // Places rows 5 mm apart: the first page has the title at 0, the 9 mm header at 9 mm and data
    // from 18 mm, and takes 34 rows; each later page starts at 0 and takes 38 rows. With 80 rows
    // that gives 34 + 38 + 8 rows on three pages.
    explicit HandReport(const std::vector<Fields> &rows, const QString &date)
    {
        PreparedPage first(m_styles);
        first.addBox(TitleModel, 226 * kMm, 0, 25 * kMm, 8 * kMm, u"ЛИРАС-Д7");
        first.addBox(TitleDate, 251 * kMm, 0, 26 * kMm, 8 * kMm, date);
        // With no rows the header is left out as well, so the page carries the title alone.
        if (!rows.empty())
            addHeader(first, 9 * kMm);
        double topPx = 18 * kMm;
        int onPage = 0;
        int pageCapacity = 34;
        PreparedPage *page = &first;
        report.pages.push_back(std::move(first));
        // Moving first into the vector empties the local, so page is pointed at the stored copy
        // before any row is added to it.
        page = &report.pages.back();
        for (const Fields &row : rows) {
            // A full page opens the next one; for example row 35 is the first on page 2, at top 0.
            if (onPage == pageCapacity) {
                report.pages.emplace_back(m_styles);
                // page is fetched again after each emplace_back, because a growing vector may move
                // its pages.
                page = &report.pages.back();
                topPx = 0;
                onPage = 0;
                pageCapacity = 38;
            }
            addDataLine(*page, topPx, row);
            // Row k on the first page thus sits at 18 + 5 × (k − 1) mm, so row 34 is at 183 mm.
            topPx += 5 * kMm;
            ++onPage;
        }
    }

    PreparedReport report;

private:
    // Header and data lefts are kept apart because two columns store slightly different values for
    // them.
    struct Column
    {
        double headerLeftPx;
        double dataLeftPx;
        double widthPx;
        QString header;
    };

    static std::vector<Column> columns()
    {
        // Pairs of left and width in millimetres, one per column; each left is the previous left
        // plus its width, e.g. 10 + 21 = 31, ending at 264 + 12 = 276.
        const double mm[][2] = {{0, 10},   {10, 21},  {31, 13},  {44, 12},  {56, 20},  {76, 20},  {96, 20},
                                {116, 11}, {127, 12}, {139, 12}, {151, 13}, {164, 15}, {179, 15}, {194, 14},
                                {208, 15}, {223, 11}, {234, 20}, {254, 10}, {264, 12}};
        const QString headers[] = {u"№"_s,      u"Дата"_s,    u"Время"_s,   u"Инд. зав-сть"_s, u"Вид прозвуч."_s,
                                   u"Тип изделия"_s, u"Материал"_s, u"Кс"_s, u"V, м/с"_s, u"T, мкс"_s,
                                   u"L, мм"_s,  u"Т0, мкс"_s, u"Т1, мкс"_s, u"h, мм"_s, u"R, МПа"_s,
                                   u"A, дБ"_s,  u"Коррекция\nпо W"_s, u"W, %"_s, u"E, ГПа"_s};
        std::vector<Column> result;
        for (int c = 0; c < 19; ++c)
            result.push_back({mm[c][0] * kMm, mm[c][0] * kMm, mm[c][1] * kMm, headers[c]});
        // The data lefts set here equal 254 × kMm = 960.00062 and 264 × kMm = 997.79592; the
        // header lefts of these two columns sit 0.22047 px further left.
        result[17].headerLeftPx = 959.78015;
        result[17].dataLeftPx = 960.00062;
        result[18].headerLeftPx = 997.57545;
        result[18].dataLeftPx = 997.79592;
        return result;
    }

    void addHeader(PreparedPage &page, double topPx) const
    {
        const std::vector<Column> cols = columns();
        for (const Column &c : cols)
            page.addBox(Header, c.headerLeftPx, topPx, c.widthPx, 9 * kMm, c.header);
    }

    void addDataLine(PreparedPage &page, double topPx, const Fields &row) const
    {
        const std::vector<Column> cols = columns();
        // row must hold at least 20 fields: indexes 0 to 18 fill the columns and row[19] fills the
        // extra box.
        for (int c = 0; c < 19; ++c)
            page.addBox(Data, cols[c].dataLeftPx, topPx, cols[c].widthPx, 5 * kMm, row[c]);
        // The extra box starts at about 275.96 mm, just left of 276 mm (1043.15 px) where the last
        // column ends, and is 10 mm wide.
        page.addBox(Data, 1042.98485, topPx, 10 * kMm, 5 * kMm, row[19]);
    }

    // The enumerators index m_styles by position, so the four entries below must stay in this
    // order.
    enum Style { TitleModel, TitleDate, Header, Data };
    const std::shared_ptr<const StyleTable> m_styles = std::make_shared<const StyleTable>(StyleTable{
        {u"Memo38"_s, ReportFont::SegoeUiBold, 13, HAlign::Right, VAlign::Center, false},
        {u"Memo40"_s, ReportFont::ArialRegular, 13, HAlign::Right, VAlign::Center, false},
        {u"Memo20"_s, ReportFont::ArialBold, 13, HAlign::Center, VAlign::Top, true},
        {u"Memo1"_s, ReportFont::ArialRegular, 13, HAlign::Center, VAlign::Top, true},
    });
};

enum class Source { Hand, Builder };

// Builds the report from the rows, writes it and returns the file's bytes.
class Export
{
public:
    // Only one of the two members is ever set, chosen by source; report() reads whichever one it
    // is.
    Export(Source source, const std::vector<Fields> &rows)
    {
        // Builder rows go through csvexample::table with Table::Basic before the report is built.
        if (source == Source::Hand)
            m_hand = std::make_unique<HandReport>(rows, kDate);
        else
            m_built = std::make_unique<BuiltReport>(csvexample::table(rows, Table::Basic), true);
    }

    const PreparedReport &report() const { return m_hand ? m_hand->report : m_built->report; }

private:
    std::unique_ptr<HandReport> m_hand;
    std::unique_ptr<BuiltReport> m_built;
};

} // namespace

// Lets QTest data columns carry Source values.
Q_DECLARE_METATYPE(Source)

class TestCsvWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void writesTheReport_data();
    void writesTheReport();
    void workedExampleBytes_data();
    void workedExampleBytes();
    void reportsProgressPerPage();
    void failsWithoutPartialFile();
    void keepsTheOldFileWhenWritingFails();
    void replacesALongerFileWhole();
    void onlyCoordinateDifferencesMatter();

private:
    void addSources();
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Made once in initTestCase and used both to write the files and to encode and decode the
    // expected lines.
    std::unique_ptr<AnsiCodePage> m_ansi;
    // One folder is shared by the tests here; the test that lists a folder's files uses its own
    // QTemporaryDir instead.
    QTemporaryDir m_dir;
};

void TestCsvWriter::initTestCase()
{
    // Code page 1251, in which every expected file's bytes are written.
    m_ansi = makeCodePage(1251);
    QVERIFY(m_ansi);
    QVERIFY(m_dir.isValid());
}

void TestCsvWriter::addSources()
{
    QTest::addColumn<Source>("source");
    QTest::newRow("hand-laid pages") << Source::Hand;
    QTest::newRow("report builder") << Source::Builder;
}

namespace {

// A first-page data line: an empty field after Cell19, after Cell20 and after the readings.
QString firstPageLine(const Fields &f)
{
    // Worked through fillerRow(1), this gives "100;…;115;;116;;117;118;;", which is 23 fields
    // where the later-page form has 20.
    return (f.mid(0, 16) + QStringList{QString(), f[16], QString(), f[17], f[18], f[19], QString()}).join(u';');
}

QString laterPageLine(const Fields &f)
{
    // Later pages keep the fields as they are: fillerRow(35) gives "3500;…;3518;", with the empty
    // twentieth field last.
    return f.join(u';');
}

} // namespace

void TestCsvWriter::writesTheReport_data()
{
    QTest::addColumn<Source>("source");
    QTest::addColumn<std::vector<Fields>>("rows");
    QTest::addColumn<QList<QByteArray>>("expected"); // the file's lines

    // Title, empty line, header, then the two example rows on a first page.
    const QList<QByteArray> example = linesOf(expectedFile(u"worked_example.csv"_s));
    // The worked example must hold exactly five lines; its first three are reused as the top of
    // every first page below.
    QCOMPARE(example.size(), 5);
    const QList<QByteArray> firstPageTop = example.first(3);
    std::vector<Fields> fillers;
    QList<QByteArray> fillerLines;
    // Thirty-four fillers exactly fill the first page.
    for (int n = 1; n <= 34; ++n) {
        fillers.push_back(fillerRow(n));
        fillerLines << m_ansi->encode(firstPageLine(fillers.back()));
    }

    // Every case is added once per source, with the source's name heading the row name.
    for (const auto &[name, source] : {std::pair{"hand", Source::Hand}, std::pair{"builder", Source::Builder}}) {
        QTest::addRow("%s: worked example", name) << source << std::vector<Fields>{row1(), row2()} << example;

        QTest::addRow("%s: empty active table gives the title alone", name)
            << source << std::vector<Fields>{} << linesOf(expectedFile(u"title_only.csv"_s));

        std::vector<Fields> rows35 = fillers;
        rows35.push_back(fillerRow(35));
        // The 35th row opens page 2, so it is the only line in the later-page form.
        QTest::addRow("%s: 35th row in the later-page form", name)
            << source << rows35
            << firstPageTop + fillerLines + QList<QByteArray>{m_ansi->encode(laterPageLine(rows35.back()))};

        std::vector<Fields> rows36 = fillers;
        // The 34 fillers push both example rows onto page 2, whose expected lines come from their
        // own file.
        rows36.push_back(row1());
        rows36.push_back(row2());
        QTest::addRow("%s: the example rows on page 2", name)
            << source << rows36 << firstPageTop + fillerLines + linesOf(expectedFile(u"worked_example_later_page.csv"_s));
    }
}

void TestCsvWriter::writesTheReport()
{
    QFETCH(Source, source);
    QFETCH(std::vector<Fields>, rows);
    QFETCH(QList<QByteArray>, expected);

    const Export build(source, rows);
    NullProgress progress;
    const QString fileName = path(u"report.csv"_s);
    QVERIFY(writeCsv(fileName, build.report(), *m_ansi, progress));
    const QByteArray file = testfiles::contents(fileName);
    // Line by line first, so a failure names the line.
    const QList<QByteArray> lines = linesOf(file);
    // Decoded text makes a failing comparison show readable lines; only the shorter length is
    // walked, so a count mismatch is reported next instead of indexing past an end.
    for (qsizetype i = 0; i < std::min(lines.size(), expected.size()); ++i)
        QCOMPARE(m_ansi->decode(lines[i]), m_ansi->decode(expected[i]));
    QCOMPARE(lines.size(), expected.size());
    // Last, the whole file is compared byte for byte against the expected lines put back together.
    QCOMPARE(file, fileOf(expected));
}

void TestCsvWriter::workedExampleBytes_data()
{
    addSources();
}

void TestCsvWriter::workedExampleBytes()
{
    QFETCH(Source, source);
    const Export build(source, {row1(), row2()});
    NullProgress progress;
    const QString fileName = path(u"example.csv"_s);
    QVERIFY(writeCsv(fileName, build.report(), *m_ansi, progress));
    const QByteArray file = testfiles::contents(fileName);

    // Raw bytes are checked here, not text through the code page: 402 bytes in all.
    QCOMPARE(file.size(), 402);
    const QByteArray firstLine = QByteArray::fromHex("CBC8D0C0D12DC4373B3B30392E31322E323032363B3B3B0D0A");
    // The title line's bytes with CRLF, then an empty line.
    QCOMPARE(file.first(firstLine.size()), firstLine);
    QCOMPARE(file.sliced(firstLine.size(), 2), QByteArray("\r\n"));
    QCOMPARE(file.at(firstLine.size() + 2), '\xB9'); // "№" opens the header line
    // The last data line ends with two empty fields and CRLF, as the first-page form closes.
    QVERIFY(file.endsWith(";37,6;;\r\n"));
}

void TestCsvWriter::reportsProgressPerPage()
{
    std::vector<Fields> rows;
    for (int n = 1; n <= 80; ++n)
        rows.push_back(fillerRow(n));
    const Export build(Source::Hand, rows); // 34 + 38 + 8 lines
    QCOMPARE(build.report().pages.size(), std::size_t(3));
    ProgressRecorder progress;
    QVERIFY(writeCsv(path(u"progress.csv"_s), build.report(), *m_ansi, progress));
    // The maximum is set once with the page count, then one value is set per page written.
    QCOMPARE(progress.maxima, QList<int>{3});
    QCOMPARE(progress.values, (QList<int>{1, 2, 3}));
}

void TestCsvWriter::failsWithoutPartialFile()
{
    const QString plain = path(u"plain-file"_s);
    // A plain file where a folder should be makes the target path impossible to create.
    QVERIFY(testfiles::put(plain, "not a folder"));
    const QString fileName = plain + u"/report.csv"_s;
    const Export build(Source::Hand, {row1()});
    NullProgress progress;
    QVERIFY(!writeCsv(fileName, build.report(), *m_ansi, progress));
    QVERIFY(!QFile::exists(fileName));
    // The plain file keeps its content.
    QCOMPARE(testfiles::contents(plain), QByteArray("not a folder"));
}

void TestCsvWriter::keepsTheOldFileWhenWritingFails()
{
    SKIP_WITHOUT_FILE_SIZE_LIMIT();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath(u"report.csv"_s);
    const QByteArray old = "old;file;content\r\n";
    QVERIFY(testfiles::put(fileName, old));
    const Export build(Source::Hand, {row1(), row2()}); // 402 bytes
    NullProgress progress;
    bool written = true;
    {
        // The limit holds only inside this block, so the checks after it read the file freely; 100
        // bytes is well under the 402 the report needs.
        const FileSizeLimit limit(100);
        QVERIFY(limit.isActive());
        written = writeCsv(fileName, build.report(), *m_ansi, progress);
    }
    QVERIFY(!written);
    // The old 18 bytes survive unchanged.
    QCOMPARE(testfiles::contents(fileName), old);
    // No temporary file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"report.csv"_s});
}

void TestCsvWriter::replacesALongerFileWhole()
{
    const QString fileName = path(u"replaced.csv"_s);
    // 10000 bytes of 'x', far longer than the title-only output, so any bytes left past the new
    // end would show.
    QVERIFY(testfiles::put(fileName, QByteArray(10000, 'x')));
    // With no rows, the hand report holds only the title.
    const Export build(Source::Hand, {});
    NullProgress progress;
    QVERIFY(writeCsv(fileName, build.report(), *m_ansi, progress));
    QCOMPARE(testfiles::contents(fileName), expectedFile(u"title_only.csv"_s));
}

void TestCsvWriter::onlyCoordinateDifferencesMatter()
{
    // Positions from the paper's corner instead of the printable area's give the same file.
    const Export build(Source::Hand, {row1(), row2()});
    PreparedReport shifted;
    for (const PreparedPage &page : build.report().pages) {
        PreparedPage &moved = shifted.pages.emplace_back(page.styles());
        for (const PreparedBox &box : page.boxes())
            moved.addBox(box.style, box.leftPx + 10 * kMm, box.topPx + 10 * kMm, box.widthPx, box.heightPx, page.text(box));
    }
    NullProgress progress;
    const QString fileName = path(u"shifted.csv"_s);
    QVERIFY(writeCsv(fileName, shifted, *m_ansi, progress));
    QCOMPARE(testfiles::contents(fileName), expectedFile(u"worked_example.csv"_s));
}

QTEST_APPLESS_MAIN(TestCsvWriter)
#include "tst_csvwriter.moc"
