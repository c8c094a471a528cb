// Printing the prepared pages: every page landscape, texts in their memos, page ranges (to a PDF printer).
#include "tests/report/reportfixture.h"

#include "preview/reportprinting.h"

#include <QPrinter>
#include <QProcess>
#include <QPageRanges>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A timeout or a non-zero exit gives an empty string, so the callers' contains checks fail
    // instead of reading partial output.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pageText(const QString &pdf, int page)
{
    // -layout keeps the words in their printed places, -f and -l pick one page, and "-" sends the
    // text to standard output.
    return run(u"pdftotext"_s, {u"-layout"_s, u"-f"_s, QString::number(page), u"-l"_s, QString::number(page),
                                u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s});
}

// The word's box on the page in points, from pdftotext's bounding-box listing.
QRectF wordBox(const QString &pdf, const QString &word)
{
    // -bbox lists each word of page 1 with its box in points, as xMin, yMin, xMax and yMax
    // attributes.
    const QString html = run(u"pdftotext"_s, {u"-bbox"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, pdf, u"-"_s});
    // The word is escaped so that "м/с" or the dots of a date match literally; only the first
    // occurrence in the listing is used.
    const QRegularExpression re(u"<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">"_s
                                + QRegularExpression::escape(word) + u"</word>"_s);
    const QRegularExpressionMatch m = re.match(html);
    if (!m.hasMatch())
        return QRectF();
    // xMin and yMin give the top-left corner, xMax and yMax the bottom-right, with y growing down
    // the page.
    return QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                  QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
}

// Prints through a PDF printer into file; ranges like "2-3" select pages.
bool printToPdf(const PreparedReport &report, const QString &file, const QString &ranges = QString())
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    // Without ranges every page is printed.
    if (!ranges.isEmpty()) {
        printer.setPrintRange(QPrinter::PageRange);
        // "2-3" selects the second and third pages of the report.
        printer.setPageRanges(QPageRanges::fromString(ranges));
    }
    return printReport(printer, report);
}

} // namespace

class TestReportPrinting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void printsEveryPageLandscape();
    void textSitsInItsMemo_data();
    void textSitsInItsMemo();
    void pageRange();

private:
    // One folder serves all tests; each test writes its own file name.
    QTemporaryDir m_dir;
};

void TestReportPrinting::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A skip in initTestCase skips every test of the class, and each of them runs pdfinfo or
    // pdftotext.
    if (QStandardPaths::findExecutable(u"pdfinfo"_s).isEmpty())
        QSKIP("poppler-utils are not installed");
}

void TestReportPrinting::printsEveryPageLandscape()
{
    // false hides the readings, as preview and PDF do.
    const BuiltReport built(basicTable(35), false);
    const QString file = m_dir.filePath(u"all.pdf"_s);
    QVERIFY(printToPdf(built.report, file));

    const QString info = run(u"pdfinfo"_s, {file});
    QVERIFY2(info.contains(QRegularExpression(u"Pages:\\s+2\\n"_s)), qPrintable(info));
    // Landscape A4: about 841 to 842 points wide by 595 high.
    QVERIFY2(info.contains(QRegularExpression(u"Page size:\\s+84[12][.\\d]* x 595[.\\d]* pts \\(A4\\)"_s)),
             qPrintable(info));

    const QString page1 = pageText(file, 1);
    for (const QString &expected : {u"ЛИРАС-Д7"_s, u"09.12.2026"_s, u"Дата"_s, u"Материал"_s, u"Коррекция"_s,
                                    u"по W"_s, u"r0c0"_s, u"r33c21"_s}) {
        QVERIFY2(page1.contains(expected), qPrintable(expected));
    }
    QVERIFY(!page1.contains(u"r34c0"_s));
    // Every row holds the reading 4120, so its absence shows the readings memo was not drawn.
    QVERIFY(!page1.contains(u"4120"_s)); // the readings memo is hidden

    const QString page2 = pageText(file, 2);
    QVERIFY(page2.contains(u"r34c0"_s));
    QVERIFY(!page2.contains(u"Дата"_s));
    // Page 2 has neither the title nor the header.
    QVERIFY(!page2.contains(u"ЛИРАС"_s));
}

void TestReportPrinting::textSitsInItsMemo_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<double>("leftMm");
    QTest::addColumn<double>("rightMm");
    QTest::addColumn<double>("topMm");
    QTest::addColumn<double>("bottomMm");

    // Paper positions: the 10 mm margins plus the memo's place in the report.
    QTest::newRow("first number") << u"r0c0"_s << 10.0 << 20.0 << 28.0 << 33.0;
    QTest::newRow("material of row 2") << u"r1c6"_s << 106.0 << 126.0 << 33.0 << 38.0;
    QTest::newRow("E of the last row") << u"r33c21"_s << 274.0 << 286.0 << 193.0 << 198.0;
    QTest::newRow("header V") << u"м/с"_s << 137.0 << 149.0 << 19.0 << 28.0;
    QTest::newRow("date, right aligned") << u"09.12.2026"_s << 261.0 << 287.0 << 10.0 << 18.0;
}

void TestReportPrinting::textSitsInItsMemo()
{
    QFETCH(QString, word);
    QFETCH(double, leftMm);
    QFETCH(double, rightMm);
    QFETCH(double, topMm);
    QFETCH(double, bottomMm);

    const BuiltReport built(basicTable(35), false);
    const QString file = m_dir.filePath(u"boxes.pdf"_s);
    QVERIFY(printToPdf(built.report, file));

    // 72 points per inch over 25.4 mm per inch gives about 2.835 points per millimetre; 10 mm is
    // about 28.35 pt.
    const double ptPerMm = 72 / 25.4;
    const QRectF box = wordBox(file, word);
    QVERIFY2(!box.isNull(), qPrintable(word));
    // The whole word box has to lie within the memo's bounds, which checks both clipping and
    // placement.
    QVERIFY2(box.left() >= leftMm * ptPerMm && box.right() <= rightMm * ptPerMm,
             qPrintable(u"%1..%2"_s.arg(box.left()).arg(box.right())));
    QVERIFY2(box.top() >= topMm * ptPerMm && box.bottom() <= bottomMm * ptPerMm,
             qPrintable(u"%1..%2"_s.arg(box.top()).arg(box.bottom())));
}

void TestReportPrinting::pageRange()
{
    // 80 rows make pages of 34, 38 and 8 records: r0 to r33, r34 to r71 and r72 to r79.
    const BuiltReport built(basicTable(80), false);
    const QString file = m_dir.filePath(u"range.pdf"_s);
    QVERIFY(printToPdf(built.report, file, u"2-3"_s));

    // Pages 2 and 3 of the report become pages 1 and 2 of the file.
    QVERIFY(run(u"pdfinfo"_s, {file}).contains(QRegularExpression(u"Pages:\\s+2\\n"_s)));
    QVERIFY(pageText(file, 1).contains(u"r34c0"_s));
    QVERIFY(pageText(file, 2).contains(u"r79c0"_s));
    // Page 1 of the report, the only one with the title, was not printed.
    QVERIFY(!pageText(file, 1).contains(u"ЛИРАС"_s));
}

QTEST_MAIN(TestReportPrinting)
#include "tst_reportprinting.moc"
