#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

class QLocale;

// The names a date or time pattern may spell out, as the user's locale writes them.
struct CalendarNames
{
    QStringList longDayNames;  // 7, Monday first
    QStringList shortDayNames;
    QStringList longMonthNames; // 12, January first, as a date writes them ("5 марта")
    QStringList shortMonthNames;
    QStringList standaloneLongMonthNames; // as a month is written on its own ("март")
    QStringList standaloneShortMonthNames;
    QString amText = QStringLiteral("AM");
    QString pmText = QStringLiteral("PM");

    bool operator==(const CalendarNames &) const = default;

    // The names of a Qt locale.
    static CalendarNames of(const QLocale &locale);
    // Russian, the defaults' language; built once, shared by every copy.
    static const CalendarNames &russian();
};

// The user's regional settings as the program uses them. Formats are Qt date/time patterns.
// The defaults are those of the Russian locale.
struct RegionalSettings
{
    QChar decimalSeparator = u',';
    QChar thousandSeparator = u'\u00a0';
    QString shortDateFormat = QStringLiteral("dd.MM.yyyy");
    QString longTimeFormat = QStringLiteral("H:mm:ss");
    CalendarNames names = CalendarNames::russian();

    // Read from the operating system (Windows locale, or the system locale elsewhere).
    static RegionalSettings system();
};
