/*
 * Parses and formats dates and times by a Qt-style pattern. The pattern is split once into literal
 * and field tokens. parse walks these over the text and fills a Values record; parseDate and
 * parseTime then supply defaults, apply AM/PM, validate, and advance pos only on success. format
 * walks the same tokens from a Values record. Name lists are built only when a token spells names
 * out, and a pattern with seconds also keeps a copy without them.
 */
#include "platform/datetimepattern.h"

#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {

using Field = DateTimePattern::Field;
using Token = DateTimePattern::Token;

// Counts identical characters from pos onward, pos included: "yyyy-" at 0 gives 4.
qsizetype runLength(const QString &pattern, qsizetype pos)
{
    qsizetype end = pos;
    while (end < pattern.size() && pattern.at(end) == pattern.at(pos))
        ++end;
    return end - pos;
}

// Merges text into a preceding literal, so adjacent quoted text, apostrophes and stray letters
// form one token that parse and dropSeconds treat as a unit.
void appendLiteral(QList<Token> &tokens, QStringView text)
{
    if (!tokens.isEmpty() && tokens.last().field == Field::Literal) {
        tokens.last().literal.append(text);
        return;
    }
    Token token;
    token.literal = text.toString();
    tokens.append(token);
}

Token fieldToken(Field field, int width)
{
    Token token;
    token.field = field;
    token.width = width;
    return token;
}

// Splits a Qt pattern into fields and literal runs; unknown letters are literal text, as
// Qt treats them, and the time-zone letter "t" is dropped (the program keeps no zones).
QList<Token> tokenize(const QString &pattern)
{
    QList<Token> tokens;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        // Outside quotes, '' is a literal apostrophe; inside quotes, '' is one apostrophe and a
        // lone quote ends the text. An unclosed quote takes the rest of the pattern, and i then
        // passes the end.
        if (c == u'\'') {
            if (i + 1 < pattern.size() && pattern.at(i + 1) == u'\'') {
                appendLiteral(tokens, u"'");
                i += 2;
                continue;
            }
            QString quoted;
            qsizetype j = i + 1;
            while (j < pattern.size()) {
                if (pattern.at(j) == u'\'') {
                    if (j + 1 < pattern.size() && pattern.at(j + 1) == u'\'') {
                        quoted.append(u'\'');
                        j += 2;
                        continue;
                    }
                    break;
                }
                quoted.append(pattern.at(j));
                ++j;
            }
            appendLiteral(tokens, quoted);
            i = j + 1;
            continue;
        }
        // used starts as the whole run and the cases narrow it; leftover letters start a new token
        // on the next pass, so "ddddd" gives a day-name token of width 4 and then a day of width
        // 1.
        const qsizetype run = runLength(pattern, i);
        qsizetype used = run;
        switch (c.unicode()) {
        case u'd':
        case u'M': {
            used = std::min<qsizetype>(run, 4);
            const bool isDay = c == u'd';
            const Field numeric = isDay ? Field::Day : Field::Month;
            const Field name = isDay ? Field::DayName : Field::MonthName;
            // Widths 1 and 2 are numbers, 3 and 4 are names; format picks short names for width 3.
            tokens.append(fieldToken(used <= 2 ? numeric : name, int(used)));
            break;
        }
        case u'y':
            // An odd count splits: "yyy" gives a two-digit year followed by a literal "y".
            if (run >= 4) {
                used = 4;
                tokens.append(fieldToken(Field::Year, 4));
            } else if (run >= 2) {
                used = 2;
                tokens.append(fieldToken(Field::Year, 2));
            } else {
                appendLiteral(tokens, u"y");
            }
            break;
        case u'h':
        // Both letters give the same token; twelve-hour handling depends on an AM/PM token being
        // present, not on the letter's case.
        case u'H':
            used = std::min<qsizetype>(run, 2);
            tokens.append(fieldToken(Field::Hour, int(used)));
            break;
        case u'm':
            used = std::min<qsizetype>(run, 2);
            tokens.append(fieldToken(Field::Minute, int(used)));
            break;
        case u's':
            used = std::min<qsizetype>(run, 2);
            tokens.append(fieldToken(Field::Second, int(used)));
            break;
        case u'z':
            // One or two letters give a width-1 token consuming one letter, so "zz" becomes two
            // such tokens; three or more give width 3.
            used = run >= 3 ? 3 : 1;
            tokens.append(fieldToken(Field::Millisecond, int(used)));
            break;
        case u'A':
        case u'a': {
            Token token = fieldToken(Field::AmPm, 2);
            token.lowerCase = c == u'a';
            used = 1;
            // Also consumes a following "p" or "P", so "AP" and "ap" are one token.
            if (i + 1 < pattern.size() && pattern.at(i + 1).toLower() == u'p')
                used = 2;
            tokens.append(token);
            break;
        }
        case u't':
            break;
        default:
            used = 1;
            appendLiteral(tokens, QStringView(pattern).mid(i, 1));
            break;
        }
        i += used;
    }
    return tokens;
}

bool hasField(const QList<Token> &tokens, Field field)
{
    return std::any_of(tokens.cbegin(), tokens.cend(),
                       [field](const Token &t) { return t.field == field; });
}

// Removes the seconds token with the separator in front of it and a fraction after it.
QList<Token> dropSeconds(QList<Token> tokens)
{
    // Only the first seconds token is removed. A literal plus millisecond, or a millisecond alone,
    // right after it goes too; the literal before it goes only if it holds more than spaces. So
    // "hh:mm:ss.zzz" becomes "hh:mm".
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens.at(i).field != Field::Second)
            continue;
        qsizetype end = i + 1;
        if (end + 1 < tokens.size() && tokens.at(end).field == Field::Literal
            && tokens.at(end + 1).field == Field::Millisecond)
            end += 2;
        else if (end < tokens.size() && tokens.at(end).field == Field::Millisecond)
            ++end;
        qsizetype begin = i;
        if (begin > 0 && tokens.at(begin - 1).field == Field::Literal
            && !tokens.at(begin - 1).literal.trimmed().isEmpty())
            --begin;
        tokens.remove(begin, end - begin);
        return tokens;
    }
    return tokens;
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Up to maxDigits ASCII digits; -1 when there is none. digits receives how many were read.
int readNumber(QStringView text, qsizetype &pos, int maxDigits, int &digits)
{
    int value = 0;
    digits = 0;
    // Greedy up to maxDigits, so a two-digit field reading "123" takes 12 and leaves pos at the
    // "3".
    while (digits < maxDigits && pos < text.size() && isAsciiDigit(text.at(pos))) {
        value = value * 10 + (text.at(pos).unicode() - u'0');
        ++pos;
        ++digits;
    }
    return digits == 0 ? -1 : value;
}

// The longest of the candidates that text continues with at pos (case ignored); its value,
// or -1 when none does.
template<typename Name>
int matchName(QStringView text, qsizetype &pos, const std::vector<Name> &candidates)
{
    const Name *best = nullptr;
    for (const Name &name : candidates) {
        // Names no longer than the best so far are skipped, so the longest match wins and, among
        // equal lengths, the first listed; "March 5" matches "March" over "Mar". pos moves only on
        // a match.
        if (name.text.isEmpty() || (best && name.text.size() <= best->text.size()))
            continue;
        if (text.mid(pos).startsWith(name.text, Qt::CaseInsensitive))
            best = &name;
    }
    if (!best)
        return -1;
    pos += best->text.size();
    return best->value;
}

bool spellsOutNames(const QList<Token> &tokens)
{
    return std::any_of(tokens.cbegin(), tokens.cend(), [](const Token &t) {
        return t.field == Field::DayName || t.field == Field::MonthName || t.field == Field::AmPm;
    });
}

// Two-digit years fall in the hundred years around today: 50 back, 49 ahead.
int expandTwoDigitYear(int year)
{
    // With a current year of 2025 the pivot is 1975: 24 gives 1924, which is below the pivot, so
    // it becomes 2024; 80 stays 1980.
    const int pivot = QDate::currentDate().year() - 50;
    year += pivot / 100 * 100;
    if (year < pivot)
        year += 100;
    return year;
}

// Day, month and the time fields take one or two digits; years up to four, fractions three.
int maxDigits(Field field)
{
    switch (field) {
    case Field::Year:
        return 4;
    case Field::Millisecond:
        return 3;
    default:
        return 2;
    }
}

QString padded(int value, int width)
{
    // rightJustified pads but never cuts, so a value wider than width is written whole.
    return QString::number(value).rightJustified(width, u'0');
}

} // namespace

struct DateTimePattern::Values
{
    // Date fields start at -1 for not given; time fields start at 0, so a pattern without them
    // reads as zero.
    int year = -1;
    int month = -1;
    int day = -1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int pm = -1; // -1 not given, 0 AM, 1 PM

    // The member a numeric field reads into.
    int &slot(Field field)
    {
        switch (field) {
        case Field::Day:
            return day;
        case Field::Month:
            return month;
        case Field::Year:
            return year;
        case Field::Hour:
            return hour;
        case Field::Minute:
            return minute;
        case Field::Second:
            return second;
        default:
            // Every non-numeric field lands here; parse and format call slot only for numeric
            // fields.
            return millisecond;
        }
    }
    int slot(Field field) const { return const_cast<Values *>(this)->slot(field); }
};

DateTimePattern::DateTimePattern(const QString &pattern, const CalendarNames &names)
    : DateTimePattern(tokenize(pattern), names)
{
}

// m_twelveHour and m_usesNames are computed from m_tokens in the initializer list, so m_tokens
// must be declared before them.
DateTimePattern::DateTimePattern(QList<Token> tokens, const CalendarNames &names)
    : m_tokens(std::move(tokens)),
      m_twelveHour(hasField(m_tokens, Field::AmPm)),
      m_usesNames(spellsOutNames(m_tokens))
{
    // Day names all carry 0, since a matched weekday is only skipped. Month names carry their
    // 1-based place in each of the four lists. AM/PM accepts the English texts as well as the
    // locale's.
    if (m_usesNames) {
        m_names = names;
        for (const QStringList *list : {&names.longDayNames, &names.shortDayNames}) {
            for (const QString &name : *list)
                m_dayNames.push_back({name, 0});
        }
        for (const QStringList *list : {&names.longMonthNames, &names.shortMonthNames,
                                        &names.standaloneLongMonthNames,
                                        &names.standaloneShortMonthNames}) {
            for (int month = 0; month < list->size(); ++month)
                m_monthNames.push_back({list->at(month), month + 1});
        }
        m_amPmNames = {{u"AM"_s, 0}, {u"PM"_s, 1}, {names.amText, 0}, {names.pmText, 1}};
    }
    // Each nested copy has one seconds token fewer, so the chain of copies ends.
    if (hasField(m_tokens, Field::Second))
        m_withoutSeconds.reset(new DateTimePattern(dropSeconds(m_tokens), names));
}

DateTimePattern::~DateTimePattern() = default;

bool DateTimePattern::parse(QStringView text, qsizetype &pos, Values &values) const
{
    qsizetype at = pos;
    for (const Token &token : m_tokens) {
        int digits = 0;
        switch (token.field) {
        case Field::Literal:
            for (const QChar c : token.literal) {
                // A space needs at least one space in the text and then takes any further ones;
                // other characters must match exactly, case included.
                if (c == u' ') {
                    if (at >= text.size() || text.at(at) != u' ')
                        return false;
                    while (at < text.size() && text.at(at) == u' ')
                        ++at;
                } else if (at < text.size() && text.at(at) == c) {
                    ++at;
                } else {
                    return false;
                }
            }
            break;
        case Field::Day:
        case Field::Month:
        case Field::Year:
        case Field::Hour:
        case Field::Minute:
        case Field::Second:
        case Field::Millisecond: {
            int &slot = values.slot(token.field);
            slot = readNumber(text, at, maxDigits(token.field), digits);
            if (slot < 0)
                return false;
            // Applied whatever the token's width, so "yyyy" reading just "24" also expands.
            if (token.field == Field::Year && digits <= 2)
                slot = expandTwoDigitYear(slot);
            break;
        }
        case Field::DayName:
            // The weekday is matched and dropped, never checked against the date.
            if (matchName(text, at, m_dayNames) < 0)
                return false;
            break;
        case Field::MonthName:
            values.month = matchName(text, at, m_monthNames);
            if (values.month < 0)
                return false;
            break;
        case Field::AmPm:
            values.pm = matchName(text, at, m_amPmNames);
            if (values.pm < 0)
                return false;
            break;
        }
    }
    // On failure pos stays put, though values may hold part of the read.
    pos = at;
    return true;
}

std::optional<QDate> DateTimePattern::parseDate(QStringView text, qsizetype &pos) const
{
    Values values;
    qsizetype at = pos;
    if (!parse(text, at, values))
        return std::nullopt;
    // A missing year means the current year and a missing day means the 1st, so a month-and-year
    // pattern gives the first of that month. A missing month returns nothing.
    if (values.year < 0)
        values.year = QDate::currentDate().year();
    if (values.day < 0)
        values.day = 1;
    if (values.month < 0)
        return std::nullopt;
    if (!QDate::isValid(values.year, values.month, values.day))
        return std::nullopt;
    pos = at;
    return QDate(values.year, values.month, values.day);
}

std::optional<QTime> DateTimePattern::parseTime(QStringView text, qsizetype &pos) const
{
    Values values;
    qsizetype at = pos;
    if (!parse(text, at, values))
        return std::nullopt;
    int hour = values.hour;
    if (m_twelveHour) {
        // A twelve-hour pattern needs an AM/PM match and an hour up to 12: 12 AM becomes 0, 3 PM
        // becomes 15, 12 PM stays 12, and 0 PM becomes 12.
        if (hour > 12 || values.pm < 0)
            return std::nullopt;
        if (values.pm == 1 && hour < 12)
            hour += 12;
        else if (values.pm == 0 && hour == 12)
            hour = 0;
    }
    if (!QTime::isValid(hour, values.minute, values.second, values.millisecond))
        return std::nullopt;
    pos = at;
    return QTime(hour, values.minute, values.second, values.millisecond);
}

QString DateTimePattern::format(const Values &values) const
{
    QString out;
    for (const Token &token : m_tokens) {
        switch (token.field) {
        case Field::Literal:
            out += token.literal;
            break;
        case Field::Day:
        case Field::Month:
        case Field::Minute:
        case Field::Second:
        case Field::Millisecond:
            out += padded(values.slot(token.field), token.width);
            break;
        case Field::DayName: {
            // Needs a real date, which is why formatTime supplies one.
            const int weekday = QDate(values.year, values.month, values.day).dayOfWeek();
            const QStringList &names = token.width == 3 ? m_names.shortDayNames : m_names.longDayNames;
            out += names.value(weekday - 1);
            break;
        }
        case Field::MonthName: {
            const QStringList &names = token.width == 3 ? m_names.shortMonthNames : m_names.longMonthNames;
            out += names.value(values.month - 1);
            break;
        }
        case Field::Year:
            // Width 2 keeps the last two digits (2024 gives "24"); width 4 pads (987 gives
            // "0987").
            out += token.width == 2 ? padded(values.year % 100, 2) : padded(values.year, 4);
            break;
        case Field::Hour: {
            int hour = values.hour;
            if (m_twelveHour) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += padded(hour, token.width);
            break;
        }
        case Field::AmPm: {
            // The text is chosen by the hour and then forced to the token's case, whatever the
            // locale text's own case.
            const QString &text = values.hour < 12 ? m_names.amText : m_names.pmText;
            out += token.lowerCase ? text.toLower() : text.toUpper();
            break;
        }
        }
    }
    return out;
}

QString DateTimePattern::formatDate(QDate date) const
{
    Values values;
    values.year = date.year();
    values.month = date.month();
    values.day = date.day();
    return format(values);
}

QString DateTimePattern::formatTime(QTime time) const
{
    Values values;
    // A fixed valid date, so day and month name tokens in a time pattern still build a valid
    // QDate.
    values.year = 2000;
    values.month = 1;
    values.day = 1;
    values.hour = time.hour();
    values.minute = time.minute();
    values.second = time.second();
    values.millisecond = time.msec();
    return format(values);
}

const DateTimePattern &cachedPattern(const QString &pattern, const CalendarNames &names)
{
    // The patterns are held by pointer, so references handed out stay valid when later ones
    // are added. A pattern of numbers only serves any names; one that spells names out is
    // kept once for each set of names, which the settings' copies share, so that comparing
    // them is cheap.
    thread_local std::unordered_map<QString, std::vector<std::unique_ptr<DateTimePattern>>> cache;
    // operator[] creates an empty list the first time a pattern is requested.
    std::vector<std::unique_ptr<DateTimePattern>> &built = cache[pattern];
    for (const std::unique_ptr<DateTimePattern> &candidate : built) {
        // Returns the first stored pattern that uses no names or has equal names; otherwise builds
        // a new one and appends it.
        if (!candidate->usesNames() || candidate->names() == names)
            return *candidate;
    }
    built.push_back(std::make_unique<DateTimePattern>(pattern, names));
    return *built.back();
}
