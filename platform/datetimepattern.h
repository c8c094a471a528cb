#pragma once

#include "platform/regionalsettings.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>
#include <QTime>

#include <memory>
#include <optional>
#include <vector>

// A Qt date or time pattern ("dd.MM.yyyy", "h:mm:ss AP") taken apart once, with the names of
// days, months and halves of the day it spells out, so that the hot paths of loading and
// sorting parse and format without building a QRegularExpression, re-reading the pattern or
// asking a locale on every call.
class DateTimePattern
{
public:
    enum class Field {
        Literal,
        Day,
        DayName,
        Month,
        MonthName,
        Year,
        Hour,
        Minute,
        Second,
        Millisecond,
        AmPm
    };

    struct Token
    {
        Field field = Field::Literal;
        int width = 0;      // letters in the pattern: 2 for "dd", 4 for "yyyy"
        QString literal;    // Literal only
        bool lowerCase = false; // AmPm written "ap"
    };

    // The names are those of the regional settings the pattern belongs to.
    DateTimePattern(const QString &pattern, const CalendarNames &names);
    DateTimePattern(const DateTimePattern &) = delete;
    DateTimePattern &operator=(const DateTimePattern &) = delete;
    ~DateTimePattern();

    // The same pattern without its seconds (and anything finer) and the separator before
    // them: "H:mm:ss" gives "H:mm", as a short time is the long time without seconds.
    // Null when the pattern has no seconds.
    const DateTimePattern *withoutSeconds() const { return m_withoutSeconds.get(); }

    // Reads a date from the start of text at pos; numbers may drop their leading zeros
    // ("1.2.2024" for "dd.MM.yyyy") but order and separators must match. A blank in the
    // pattern takes one or more blanks. On success pos moves past the date.
    std::optional<QDate> parseDate(QStringView text, qsizetype &pos) const;
    // As parseDate, for a time of day.
    std::optional<QTime> parseTime(QStringView text, qsizetype &pos) const;

    QString formatDate(QDate date) const;
    QString formatTime(QTime time) const;

    // False for a pattern of numbers and literals only, which reads and writes the same
    // whatever the names.
    bool usesNames() const { return m_usesNames; }
    const CalendarNames &names() const { return m_names; }

private:
    // A name the text may hold, and the value it stands for: a month, or 0 AM and 1 PM.
    struct Name
    {
        QString text;
        int value = 0;
    };

    DateTimePattern(QList<Token> tokens, const CalendarNames &names);
    struct Values;
    bool parse(QStringView text, qsizetype &pos, Values &values) const;
    QString format(const Values &values) const;

    QList<Token> m_tokens;
    bool m_twelveHour = false;
    bool m_usesNames = false;
    CalendarNames m_names;
    std::vector<Name> m_dayNames;   // long and short
    std::vector<Name> m_monthNames; // in a date and on their own, long and short
    std::vector<Name> m_amPmNames;
    std::unique_ptr<DateTimePattern> m_withoutSeconds;
};

// The pattern object for a pattern text and the names of its regional settings, built on
// first use and kept (patterns are few: the user's date and time formats).
const DateTimePattern &cachedPattern(const QString &pattern, const CalendarNames &names);
