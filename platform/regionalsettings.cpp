/*
 * Builds CalendarNames from a Qt locale: day names Monday first and month names January first, in
 * both the in-date and the standalone forms. It also keeps one Russian set, made on first use.
 */
#include "platform/regionalsettings.h"

#include <QLocale>

CalendarNames CalendarNames::of(const QLocale &locale)
{
    CalendarNames names;
    // Qt numbers days 1 to 7 from Monday, so each list starts with Monday.
    for (int day = 1; day <= 7; ++day) {
        names.longDayNames.append(locale.dayName(day, QLocale::LongFormat));
        names.shortDayNames.append(locale.dayName(day, QLocale::ShortFormat));
    }
    for (int month = 1; month <= 12; ++month) {
        names.longMonthNames.append(locale.monthName(month, QLocale::LongFormat));
        names.shortMonthNames.append(locale.monthName(month, QLocale::ShortFormat));
        names.standaloneLongMonthNames.append(locale.standaloneMonthName(month, QLocale::LongFormat));
        names.standaloneShortMonthNames.append(locale.standaloneMonthName(month, QLocale::ShortFormat));
    }
    // A locale without a 12-hour clock may name no half of the day; the defaults stay then.
    if (!locale.amText().isEmpty())
        names.amText = locale.amText();
    if (!locale.pmText().isEmpty())
        names.pmText = locale.pmText();
    return names;
}

const CalendarNames &CalendarNames::russian()
{
    // A function-local static is built once, on the first call, even when threads race.
    static const CalendarNames names = of(QLocale(QLocale::Russian, QLocale::Russia));
    return names;
}
