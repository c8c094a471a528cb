// Numbers and dates read and written with the regional settings, the zero date and times in a daylight-saving gap.
#include "platform/apperror.h"
#include "platform/regionalformat.h"

#include <QTest>

#include <cmath>
#include <ctime>

using namespace Qt::StringLiterals;

namespace {

// Comma as decimal separator, a blank for grouping, day-first dates with points and a 24-hour time
// whose hour has no leading zero. Rows whose comma or russianSettings flag is true use these
// settings. The names are left at their defaults.
RegionalSettings russian()
{
    RegionalSettings settings;
    settings.decimalSeparator = u',';
    settings.thousandSeparator = u' ';
    settings.shortDateFormat = u"dd.MM.yyyy"_s;
    settings.longTimeFormat = u"H:mm:ss"_s;
    return settings;
}

// Point as decimal separator, comma for grouping, month-first dates without leading zeros and a
// 12-hour time with an AM/PM marker. Rows whose comma or russianSettings flag is false use these
// settings.
RegionalSettings american()
{
    RegionalSettings settings;
    settings.decimalSeparator = u'.';
    settings.thousandSeparator = u',';
    settings.shortDateFormat = u"M/d/yyyy"_s;
    settings.longTimeFormat = u"h:mm:ss AP"_s;
    return settings;
}

// Names no locale has, so that only the settings can have given them.
RegionalSettings invented()
{
    // Starting from russian() keeps its separators and patterns, so only the names differ. The
    // tests then replace the two patterns.
    RegionalSettings settings = russian();
    CalendarNames names;
    // Day 1 is Monday, as in QDate::dayOfWeek: Tuesday 5 March 2024 shows as "day2" in
    // namesOfTheSettings.
    for (int day = 1; day <= 7; ++day) {
        names.longDayNames.append(u"day%1"_s.arg(day));
        names.shortDayNames.append(u"d%1"_s.arg(day));
    }
    for (int month = 1; month <= 12; ++month) {
        // The "-of" forms are the ones written inside a date, and the forms without it are the
        // standalone ones. Under "d MMMM yyyy", 5 March shows as "5 month3-of 2024", yet "5 month3
        // 2024" still reads back.
        names.longMonthNames.append(u"month%1-of"_s.arg(month));
        names.shortMonthNames.append(u"m%1-of"_s.arg(month));
        names.standaloneLongMonthNames.append(u"month%1"_s.arg(month));
        names.standaloneShortMonthNames.append(u"m%1"_s.arg(month));
    }
    // These replace AM and PM. Under an "AP" pattern they are written in capitals, as "AFTERNOON".
    names.amText = u"forenoon"_s;
    names.pmText = u"afternoon"_s;
    settings.names = names;
    return settings;
}

} // namespace

class TestRegionalFormat : public QObject
{
    Q_OBJECT

private slots:
    void toNumber_data();
    void toNumber();
    void toNumberOrThrow();
    void formatNumber_data();
    void formatNumber();
    void toDateTime_data();
    void toDateTime();
    void formatDateTime_data();
    void formatDateTime();
    void roundTripOfFormattedDates();
    void timeInDaylightSavingGapKept();
    void zeroDate();
    void namesOfTheSettings_data();
    void namesOfTheSettings();
};

// The comma flag picks russian() over american(). The expected value is compared only where valid
// is true, so rows that must be rejected carry 0.0.
void TestRegionalFormat::toNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("comma");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("expected");

    QTest::newRow("integer") << u"42"_s << true << true << 42.0;
    QTest::newRow("decimal comma") << u"12,5"_s << true << true << 12.5;
    QTest::newRow("leading and trailing blanks") << u"  3,25  "_s << true << true << 3.25;
    QTest::newRow("minus") << u"-0,75"_s << true << true << -0.75;
    QTest::newRow("plus") << u"+7"_s << true << true << 7.0;
    QTest::newRow("no integer digits") << u",5"_s << true << true << 0.5;
    QTest::newRow("no fraction digits") << u"5,"_s << true << true << 5.0;
    QTest::newRow("exponent") << u"1,5E3"_s << true << true << 1500.0;
    QTest::newRow("negative exponent") << u"25e-2"_s << true << true << 0.25;
    QTest::newRow("exponent plus") << u"2e+2"_s << true << true << 200.0;
    // Too small a value reads as zero and is accepted, while too large a one (the overflow row) is
    // rejected.
    QTest::newRow("underflow is zero") << u"1e-400"_s << true << true << 0.0;
    // Only the separator of the settings counts as a decimal point: a point under comma settings
    // is rejected, and so is a comma under point settings.
    QTest::newRow("point under comma") << u"12.5"_s << true << false << 0.0;
    QTest::newRow("comma under point") << u"12,5"_s << false << false << 0.0;
    QTest::newRow("point under point") << u"12.5"_s << false << true << 12.5;
    // The grouping separator is not accepted on reading, even though formatNumber writes it.
    QTest::newRow("thousands separator") << u"1 234"_s << true << false << 0.0;
    QTest::newRow("empty") << QString() << true << false << 0.0;
    QTest::newRow("blanks only") << u"   "_s << true << false << 0.0;
    QTest::newRow("sign only") << u"-"_s << true << false << 0.0;
    QTest::newRow("separator only") << u","_s << true << false << 0.0;
    QTest::newRow("exponent without digits") << u"1e"_s << true << false << 0.0;
    QTest::newRow("exponent sign only") << u"1e-"_s << true << false << 0.0;
    QTest::newRow("trailing letter") << u"12a"_s << true << false << 0.0;
    QTest::newRow("blank inside") << u"1 2"_s << true << false << 0.0;
    QTest::newRow("two signs") << u"--1"_s << true << false << 0.0;
    // Only the space character is trimmed as a blank. A leading tab makes the text invalid.
    QTest::newRow("tab is no blank") << u"\t1"_s << true << false << 0.0;
    QTest::newRow("overflow") << u"1e400"_s << true << false << 0.0;
    QTest::newRow("inf word") << u"inf"_s << true << false << 0.0;
    QTest::newRow("nan word") << u"nan"_s << true << false << 0.0;
    QTest::newRow("hex") << u"0x10"_s << true << false << 0.0;
    // Only ASCII digits count. Digits from other scripts are rejected, as are hex, "inf" and
    // "nan".
    QTest::newRow("arabic-indic digits") << u"\u0661\u0662"_s << true << false << 0.0;
}

void TestRegionalFormat::toNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, comma);
    QFETCH(bool, valid);
    QFETCH(double, expected);

    // The result is empty for text that does not read as a number. It is never a sentinel value.
    const std::optional<double> value = regional::toNumber(text, comma ? russian() : american());
    QCOMPARE(value.has_value(), valid);
    if (valid)
        QCOMPARE(*value, expected);
}

// Reads as toNumber does, a leading blank included. On failure it throws AppError, whose user text
// quotes the whole input in single quotes.
void TestRegionalFormat::toNumberOrThrow()
{
    QCOMPARE(regional::toNumberOrThrow(u" 1,5"_s, russian()), 1.5);
    try {
        regional::toNumberOrThrow(u"12.5 %"_s, russian());
        QFAIL("no error raised");
    } catch (const AppError &error) {
        QCOMPARE(error.userText(), u"'12.5 %' is not a valid floating point value"_s);
    }
}

// Numbers are shown with at most three decimals, with a half rounding up. Trailing zeros are
// dropped and the integer part is grouped in threes. Rounding comes before grouping and before the
// sign is chosen.
void TestRegionalFormat::formatNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("comma");
    QTest::addColumn<QString>("expected");

    QTest::newRow("grouping") << 1234.5 << true << u"1 234,5"_s;
    QTest::newRow("plain decimal") << 12.5 << true << u"12,5"_s;
    QTest::newRow("integer") << 3.0 << true << u"3"_s;
    QTest::newRow("zero") << 0.0 << true << u"0"_s;
    QTest::newRow("below a thousandth") << 0.0004 << true << u"0"_s;
    // 0.0005 rounds up to 0,001 rather than down to 0.
    QTest::newRow("half a thousandth rounds up") << 0.0005 << true << u"0,001"_s;
    QTest::newRow("decimal half rounds up") << 1.0005 << true << u"1,001"_s;
    QTest::newRow("three decimals kept") << 2.125 << true << u"2,125"_s;
    QTest::newRow("fourth decimal rounds") << 2.1256 << true << u"2,126"_s;
    QTest::newRow("trailing zeros dropped") << 2.1 << true << u"2,1"_s;
    // 9.9996 rounds to 10.000, the zeros are dropped and "10" is left.
    QTest::newRow("carry into integer") << 9.9996 << true << u"10"_s;
    // 999.9996 rounds to 1000, and the grouping is applied to the rounded value, giving "1 000".
    QTest::newRow("carry into new group") << 999.9996 << true << u"1 000"_s;
    QTest::newRow("negative") << -1234.5 << true << u"-1 234,5"_s;
    // A negative value that rounds to zero shows no minus sign.
    QTest::newRow("negative rounding to zero") << -0.0001 << true << u"0"_s;
    QTest::newRow("millions") << 1234567.891 << true << u"1 234 567,891"_s;
    QTest::newRow("exact thousand") << 1000.0 << true << u"1 000"_s;
    QTest::newRow("below a thousand") << 999.0 << true << u"999"_s;
    QTest::newRow("point settings") << 1234.5 << false << u"1,234.5"_s;
    // A large value is written in full digits with grouping, never with an exponent.
    QTest::newRow("large") << 1e15 << true << u"1 000 000 000 000 000"_s;
}

void TestRegionalFormat::formatNumber()
{
    QFETCH(double, value);
    QFETCH(bool, comma);
    QFETCH(QString, expected);
    QCOMPARE(regional::formatNumber(value, comma ? russian() : american()), expected);
}

// An invalid expected value means no value must come back. Every valid result is in UTC, with
// midnight standing for "no time given".
void TestRegionalFormat::toDateTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("russianSettings");
    QTest::addColumn<QDateTime>("expected"); // invalid: no date

    const QDateTime none;
    QTest::newRow("date") << u"05.03.2024"_s << true << QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC);
    QTest::newRow("no leading zeros") << u"5.3.2024"_s << true
                                      << QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC);
    QTest::newRow("surrounding blanks") << u" 05.03.2024 "_s << true
                                        << QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC);
    QTest::newRow("long time") << u"05.03.2024 14:07:09"_s << true
                               << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC);
    // A time without seconds is accepted even though the settings only name the long time format.
    QTest::newRow("short time") << u"05.03.2024 14:07"_s << true
                                << QDateTime(QDate(2024, 3, 5), QTime(14, 7), Qt::UTC);
    QTest::newRow("short time one-digit hour") << u"05.03.2024 9:07"_s << true
                                               << QDateTime(QDate(2024, 3, 5), QTime(9, 7), Qt::UTC);
    // Year 24 is read as 2024.
    QTest::newRow("two-digit year") << u"05.03.24"_s << true
                                    << QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC);
    QTest::newRow("abc") << u"abc"_s << true << none;
    QTest::newRow("empty") << QString() << true << none;
    QTest::newRow("slashes under points") << u"05/03/2024"_s << true << none;
    QTest::newRow("wrong order") << u"2024.03.05"_s << true << none;
    // The date must exist in the calendar. 30 February and month 13 are rejected, not carried over
    // into the next month.
    QTest::newRow("no such day") << u"30.02.2024"_s << true << none;
    QTest::newRow("month 13") << u"01.13.2024"_s << true << none;
    QTest::newRow("three-digit day") << u"005.03.2024"_s << true << none;
    QTest::newRow("hour 24") << u"05.03.2024 24:00:00"_s << true << none;
    QTest::newRow("minute 60") << u"05.03.2024 10:60"_s << true << none;
    // Nothing may follow the time, and date and time need a blank between them.
    QTest::newRow("text after time") << u"05.03.2024 10:00:00 x"_s << true << none;
    QTest::newRow("time glued to date") << u"05.03.202410:00"_s << true << none;
    QTest::newRow("leap day") << u"29.02.2024"_s << true
                              << QDateTime(QDate(2024, 2, 29), QTime(0, 0), Qt::UTC);
    QTest::newRow("american date") << u"3/5/2024"_s << false
                                   << QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC);
    QTest::newRow("american pm") << u"3/5/2024 2:07:09 PM"_s << false
                                 << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC);
    // 12 AM is hour 0, and the marker is read without regard to case.
    QTest::newRow("american midnight am") << u"3/5/2024 12:00:01 am"_s << false
                                          << QDateTime(QDate(2024, 3, 5), QTime(0, 0, 1), Qt::UTC);
    // A 24-hour time without a marker is accepted under the 12-hour american settings too.
    QTest::newRow("american 24-hour short time") << u"3/5/2024 14:07"_s << false
                                                 << QDateTime(QDate(2024, 3, 5), QTime(14, 7), Qt::UTC);
    // 13 cannot be a month, and there is no fallback to reading the day first.
    QTest::newRow("american day first") << u"13/5/2024"_s << false << none;
}

void TestRegionalFormat::toDateTime()
{
    QFETCH(QString, text);
    QFETCH(bool, russianSettings);
    QFETCH(QDateTime, expected);

    const std::optional<QDateTime> value =
        regional::toDateTime(text, russianSettings ? russian() : american());
    // A result must exist exactly when the row expects a valid date. Only then are the two values
    // compared.
    QCOMPARE(value.has_value(), expected.isValid());
    if (value)
        QCOMPARE(*value, expected);
}

// Midnight shows the date alone. Any other time appends the long time format after a blank. An
// invalid value gives an empty string.
void TestRegionalFormat::formatDateTime_data()
{
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<bool>("russianSettings");
    QTest::addColumn<QString>("expected");

    QTest::newRow("midnight shows no time")
        << QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC) << true << u"05.03.2024"_s;
    QTest::newRow("time") << QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3), Qt::UTC) << true
                          << u"05.03.2024 9:07:03"_s;
    QTest::newRow("one second past midnight") << QDateTime(QDate(2024, 3, 5), QTime(0, 0, 1), Qt::UTC)
                                              << true << u"05.03.2024 0:00:01"_s;
    // The zero date is written like any other midnight, as the date alone.
    QTest::newRow("zero date") << regional::zeroDate() << true << u"30.12.1899"_s;
    QTest::newRow("american afternoon") << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC)
                                        << false << u"3/5/2024 2:07:09 PM"_s;
    QTest::newRow("american just after midnight")
        << QDateTime(QDate(2024, 3, 5), QTime(0, 30), Qt::UTC) << false << u"3/5/2024 12:30:00 AM"_s;
    QTest::newRow("invalid") << QDateTime() << true << QString();
}

void TestRegionalFormat::formatDateTime()
{
    QFETCH(QDateTime, value);
    QFETCH(bool, russianSettings);
    QFETCH(QString, expected);
    QCOMPARE(regional::formatDateTime(value, russianSettings ? russian() : american()), expected);
}

void TestRegionalFormat::roundTripOfFormattedDates()
{
    // What the tables show must read back as the same value: the sort relies on it.
    const QDateTime values[] = {
        QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59), Qt::UTC),
        QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC),
        QDateTime(QDate(1999, 7, 4), QTime(12, 0, 0), Qt::UTC),
    };
    // Both settings are tried with each value. 1 January 2001 is midnight, so it is written as the
    // date alone and must still read back as midnight.
    for (const RegionalSettings &settings : {russian(), american()}) {
        for (const QDateTime &value : values) {
            const QString text = regional::formatDateTime(value, settings);
            const std::optional<QDateTime> back = regional::toDateTime(text, settings);
            QVERIFY2(back.has_value(), qPrintable(text));
            QCOMPARE(*back, value);
        }
    }
}

// The value must keep 2:30 rather than move across the gap, and must be written back as 2:30:00.
void TestRegionalFormat::timeInDaylightSavingGapKept()
{
    // 02:30 on 31 March 2024 does not exist on Berlin clocks; an archive may still hold it.
    const QByteArray savedTz = qgetenv("TZ");
    // tzset makes the C library take up the new TZ at once.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    const std::optional<QDateTime> value =
        regional::toDateTime(u"31.03.2024 2:30:00"_s, russian());
    const QString shown = value ? regional::formatDateTime(*value, russian()) : QString();
    // qgetenv gives an empty array both for an unset TZ and an empty one, so either case is
    // restored as unset. The restore happens before the checks, because a failing QVERIFY returns
    // at once and would leave Berlin time in force for the tests that follow.
    if (savedTz.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", savedTz);
    tzset();
    QVERIFY(value.has_value());
    QCOMPARE(value->time(), QTime(2, 30));
    QCOMPARE(shown, u"31.03.2024 2:30:00"_s);
}

void TestRegionalFormat::zeroDate()
{
    // The zero date is midnight on 30 December 1899 in UTC.
    QCOMPARE(regional::zeroDate(), QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC));
}

void TestRegionalFormat::namesOfTheSettings_data()
{
    // The two patterns replace those of invented(). The value must show as "shown", read back from
    // "shown" and from every text in alsoRead, and be rejected for every text in notRead.
    QTest::addColumn<QString>("datePattern");
    QTest::addColumn<QString>("timePattern");
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("alsoRead"); // other spellings of the same value
    QTest::addColumn<QStringList>("notRead");

    const QDateTime march5 = QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC);
    // Capitals and the standalone month name read back too. The English and the Russian month
    // names of a system locale are rejected.
    QTest::newRow("month in a date") << u"d MMMM yyyy"_s << u"H:mm:ss"_s << march5
                                     << u"5 month3-of 2024"_s
                                     << QStringList{u"5 MONTH3-OF 2024"_s, u"5 month3 2024"_s}
                                     << QStringList{u"5 March 2024"_s, u"5 марта 2024"_s};
    QTest::newRow("weekday and short month")
        << u"dddd d MMM yyyy"_s << u"H:mm:ss"_s << march5 << u"day2 5 m3-of 2024"_s
        << QStringList{u"d2 5 m3 2024"_s} << QStringList{u"Tuesday 5 Mar 2024"_s};
    // "month1" is a prefix of "month12". Reading must take the longest matching name, or "1
    // month12-of 2024" would match month 1 and leave "2-of" unread.
    QTest::newRow("twelfth month, longest name wins")
        << u"d MMMM yyyy"_s << u"H:mm:ss"_s << QDateTime(QDate(2024, 12, 1), QTime(0, 0), Qt::UTC)
        << u"1 month12-of 2024"_s << QStringList{u"1 month12 2024"_s} << QStringList();
    // The "AP" pattern shows pmText in capitals. Plain "PM" is still read, but another locale's
    // marker is not.
    QTest::newRow("halves of the day")
        << u"dd.MM.yyyy"_s << u"h:mm AP"_s << QDateTime(QDate(2024, 3, 5), QTime(14, 7), Qt::UTC)
        << u"05.03.2024 2:07 AFTERNOON"_s << QStringList{u"05.03.2024 2:07 PM"_s}
        << QStringList{u"05.03.2024 2:07 nachm."_s};
}

void TestRegionalFormat::namesOfTheSettings()
{
    // The names come from the settings alone: the ones the system's locale would give are
    // not read.
    QFETCH(QString, datePattern);
    QFETCH(QString, timePattern);
    QFETCH(QDateTime, value);
    QFETCH(QString, shown);
    QFETCH(QStringList, alsoRead);
    QFETCH(QStringList, notRead);

    RegionalSettings settings = invented();
    settings.shortDateFormat = datePattern;
    settings.longTimeFormat = timePattern;
    QCOMPARE(regional::formatDateTime(value, settings), shown);
    // value_or turns a failed read into an invalid QDateTime, so it fails the comparison instead
    // of dereferencing an empty optional.
    for (const QString &text : QStringList{shown} + alsoRead)
        QCOMPARE(regional::toDateTime(text, settings).value_or(QDateTime()), value);
    for (const QString &text : notRead)
        QVERIFY2(!regional::toDateTime(text, settings), qPrintable(text));

    // The same pattern under the default, Russian, names is a pattern of its own.
    RegionalSettings defaults;
    defaults.shortDateFormat = datePattern;
    defaults.longTimeFormat = timePattern;
    QVERIFY(regional::formatDateTime(value, defaults) != shown);
}

QTEST_GUILESS_MAIN(TestRegionalFormat)
#include "tst_regionalformat.moc"
