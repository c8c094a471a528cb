#include "platform/regionalsettings.h"

#include "platform/os/localepatterns.h"

#include <windows.h>

namespace {

// One locale setting of the user's locale as text; empty when Windows has none.
QString localeInfo(LCTYPE type)
{
    wchar_t buffer[128] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buffer,
                                       int(sizeof buffer / sizeof buffer[0]));
    if (length <= 1)
        return QString();
    return QString::fromWCharArray(buffer, length - 1);
}

// count consecutive locale settings from first on; a missing one keeps the whole list empty,
// so that the pattern simply finds no name rather than the wrong one.
QStringList localeInfoList(LCTYPE first, int count, LCTYPE flags = 0)
{
    QStringList names;
    for (int i = 0; i < count; ++i) {
        const QString name = localeInfo((first + LCTYPE(i)) | flags);
        if (name.isEmpty())
            return QStringList();
        names.append(name);
    }
    return names;
}

CalendarNames calendarNames()
{
    CalendarNames names;
    names.longDayNames = localeInfoList(LOCALE_SDAYNAME1, 7);
    names.shortDayNames = localeInfoList(LOCALE_SABBREVDAYNAME1, 7);
    // Windows names a month on its own by default; in a date it takes the genitive form.
    names.longMonthNames = localeInfoList(LOCALE_SMONTHNAME1, 12, LOCALE_RETURN_GENITIVE_NAMES);
    names.shortMonthNames = localeInfoList(LOCALE_SABBREVMONTHNAME1, 12, LOCALE_RETURN_GENITIVE_NAMES);
    names.standaloneLongMonthNames = localeInfoList(LOCALE_SMONTHNAME1, 12);
    names.standaloneShortMonthNames = localeInfoList(LOCALE_SABBREVMONTHNAME1, 12);
    const QString am = localeInfo(LOCALE_S1159);
    if (!am.isEmpty())
        names.amText = am;
    const QString pm = localeInfo(LOCALE_S2359);
    if (!pm.isEmpty())
        names.pmText = pm;
    return names;
}

} // namespace

RegionalSettings RegionalSettings::system()
{
    RegionalSettings settings;
    const QString decimal = localeInfo(LOCALE_SDECIMAL);
    if (decimal.size() == 1)
        settings.decimalSeparator = decimal.at(0);
    const QString group = localeInfo(LOCALE_STHOUSAND);
    if (group.size() == 1)
        settings.thousandSeparator = group.at(0);
    const QString shortDate = localeInfo(LOCALE_SSHORTDATE);
    if (!shortDate.isEmpty())
        settings.shortDateFormat = localepatterns::fromWindowsPicture(shortDate);
    const QString longTime = localeInfo(LOCALE_STIMEFORMAT);
    if (!longTime.isEmpty())
        settings.longTimeFormat = localepatterns::fromWindowsPicture(longTime);
    settings.names = calendarNames();
    return settings;
}
