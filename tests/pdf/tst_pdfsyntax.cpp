// The PDF writer's smallest pieces: numbers, literal strings, names and glyph names as PDF spells them.

#include "pdf/pdfglyphnames.h"
#include "pdf/pdfsyntax.h"

#include <QTest>

#include <limits>
#include <thread>

// Tests the PDF writer's lowest-level spelling helpers with data-driven Qt Test cases. Each
// `_data` method declares a column for the input and one for the exact expected bytes. The
// matching slot fetches one row, calls one `pdfsyntax` function or `pdfGlyphName`, and compares
// the result byte for byte. `numbersAmongManyOthers` also checks that many repeated calls, on the
// main thread and on a second thread, give the same text as a reference formatter.
class TestPdfSyntax : public QObject
{
    Q_OBJECT

private slots:
    void numbers_data();
    void numbers();
    void numbersAmongManyOthers();
    void literalStrings_data();
    void literalStrings();
    void names_data();
    void names();
    void glyphNames_data();
    void glyphNames();
};

void TestPdfSyntax::numbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("integer") << 12.0 << QByteArray("12");
    QTest::newRow("zero") << 0.0 << QByteArray("0");
    QTest::newRow("paper width") << 841.89 << QByteArray("841.89");
    QTest::newRow("trailing zeros dropped") << 0.750 << QByteArray("0.75");
    QTest::newRow("rounded to thousandths") << 28.34645669 << QByteArray("28.346");
    // 9.9996 rounds to 10.000 at three decimals, so the carry reaches the units digit and the
    // dropped trailing zeros leave "10".
    QTest::newRow("rounds up into the units") << 9.9996 << QByteArray("10");
    QTest::newRow("small fraction keeps its zeros") << 0.005 << QByteArray("0.005");
    QTest::newRow("negative") << -3.25 << QByteArray("-3.25");
    // -0.0004 rounds to -0.000, and the expected bytes show that a result of zero is written
    // without its minus sign.
    QTest::newRow("negative rounding to zero has no sign") << -0.0004 << QByteArray("0");
    QTest::newRow("large, never an exponent") << 123456789.0 << QByteArray("123456789");
    QTest::newRow("tiny, never an exponent") << 1e-12 << QByteArray("0");
    // NaN and infinity cannot be written as PDF numbers, so both are expected to come out as 0,
    // like a value that rounds to zero.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QByteArray("0");
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << QByteArray("0");
}

void TestPdfSyntax::numbers()
{
    QFETCH(double, value);
    QFETCH(QByteArray, written);
    // The buffer starts non-empty, so the comparison also proves that appendNumber appends after
    // the existing bytes and keeps them.
    QByteArray out("x ");
    pdfsyntax::appendNumber(out, value);
    QCOMPARE(out, "x " + written);
}

void TestPdfSyntax::numbersAmongManyOthers()
{
    // Page content writes thousands of values, most of them many times over, on more than
    // one thread: each is written as if alone, however many others came between.
    const auto writeAll = [] {
        QByteArray out;
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 20000; ++i) {
                // Each value is a multiple of 0.25 between -2500 and 2499.75, so it needs at most
                // two decimals; for example, i = 1 gives -2499.75 and i = 10000 gives 0.
                pdfsyntax::appendNumber(out, i * 0.25 - 2500);
                out += ' ';
            }
        }
        return out;
    };
    QByteArray expected;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 20000; ++i)
            expected += QByteArray::number(i * 0.25 - 2500, 'g', 12) + ' ';
    }
    QCOMPARE(writeAll(), expected);
    QByteArray onAnotherThread;
    // The thread is joined before the comparison, so its result is complete when read; the same
    // output must come from a thread that has never written a number before.
    std::thread([&] { onAnotherThread = writeAll(); }).join();
    QCOMPARE(onAnotherThread, expected);
}

void TestPdfSyntax::literalStrings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("plain") << QByteArray("Nordvekt") << QByteArray("(Nordvekt)");
    QTest::newRow("empty") << QByteArray() << QByteArray("()");
    QTest::newRow("parentheses escaped") << QByteArray("a(b)c") << QByteArray("(a\\(b\\)c)");
    QTest::newRow("backslash escaped") << QByteArray("a\\b") << QByteArray("(a\\\\b)");
    // Control bytes are escaped as three octal digits: a carriage return (13) becomes \015.
    QTest::newRow("carriage return escaped") << QByteArray("a\rb") << QByteArray("(a\\015b)");
    QTest::newRow("line feed and tab escaped") << QByteArray("\n\t") << QByteArray("(\\012\\011)");
    QTest::newRow("code 1 and 127") << QByteArray("\x01\x7F") << QByteArray("(\\001\\177)");
    // Bytes from 0x80 to 0xFF are copied unescaped inside the parentheses.
    QTest::newRow("high bytes as they are") << QByteArray("\x80\xFF") << QByteArray("(\x80\xFF)");
    QTest::newRow("nul kept") << QByteArray("a\0b", 3) << QByteArray("(a\\000b)");
}

void TestPdfSyntax::literalStrings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, written);
    QByteArray out;
    pdfsyntax::appendLiteralString(out, bytes);
    QCOMPARE(out, written);
}

void TestPdfSyntax::names_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("plain") << QByteArray("Arial,Bold") << QByteArray("/Arial,Bold");
    // Bytes that a PDF name cannot hold as they are become # followed by two uppercase hex digits,
    // so a space (0x20) becomes #20.
    QTest::newRow("space") << QByteArray("Segoe UI") << QByteArray("/Segoe#20UI");
    QTest::newRow("delimiters and hash") << QByteArray("a/b(#)") << QByteArray("/a#2Fb#28#23#29");
    QTest::newRow("high byte") << QByteArray("\xC3") << QByteArray("/#C3");
}

void TestPdfSyntax::names()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, written);
    QByteArray out;
    pdfsyntax::appendName(out, name);
    QCOMPARE(out, written);
}

void TestPdfSyntax::glyphNames_data()
{
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<QByteArray>("name");

    QTest::newRow("А first capital") << 0x0410u << QByteArray("afii10017");
    QTest::newRow("Е before Ё") << 0x0415u << QByteArray("afii10022");
    // Ё (U+0401) has a lower code point than Е, yet its expected name comes after Е's and before
    // Ж's, so the names do not simply follow code-point order.
    QTest::newRow("Ё after Е") << 0x0401u << QByteArray("afii10023");
    QTest::newRow("Ж after Ё") << 0x0416u << QByteArray("afii10024");
    QTest::newRow("Я last capital") << 0x042Fu << QByteArray("afii10049");
    QTest::newRow("а first small") << 0x0430u << QByteArray("afii10065");
    QTest::newRow("ё") << 0x0451u << QByteArray("afii10071");
    QTest::newRow("я last small") << 0x044Fu << QByteArray("afii10097");
    QTest::newRow("numero sign") << 0x2116u << QByteArray("afii61352");
    QTest::newRow("degree") << 0x00B0u << QByteArray("degree");
    QTest::newRow("Greek with tonos") << 0x03ADu << QByteArray("epsilontonos");
    // Code points without an expected common name fall back to "uni" followed by four uppercase
    // hex digits.
    QTest::newRow("Greek capital omega: no common name") << 0x03A9u << QByteArray("uni03A9");
    QTest::newRow("CJK") << 0x6F22u << QByteArray("uni6F22");
    QTest::newRow("control character") << 0x0009u << QByteArray("uni0009");
    // Above the BMP, the fallback is "u" followed by the hex digits, with no padding to four.
    QTest::newRow("outside the BMP") << 0x1F600u << QByteArray("u1F600");
}

void TestPdfSyntax::glyphNames()
{
    QFETCH(uint, codePoint);
    QFETCH(QByteArray, name);
    QCOMPARE(pdfGlyphName(char32_t(codePoint)), name);
}

QTEST_GUILESS_MAIN(TestPdfSyntax)
#include "tst_pdfsyntax.moc"
