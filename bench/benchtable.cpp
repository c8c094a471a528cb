/*
 * Fills the table's row-major cell vector once, at construction, from one of two generators picked
 * by Values: typicalCell repeats shared sample texts, variedCell derives each text from its row
 * and column.
 */
#include "benchtable.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

QString typicalCell(int column, int row)
{
    static const QStringList sample{u""_s, u"15.03.2019"_s, u"10:25:00"_s, u"2"_s, u"Сквозное"_s, u"Балка"_s,
                                    u"Тяжелый бетон"_s, u"1,05"_s, u"0"_s, u"1"_s, u"0"_s, u"4120"_s, u"48,5"_s,
                                    u"200"_s, u"10,2"_s, u"58,7"_s, u"200"_s, u"32,4"_s, u""_s, u"Нет"_s,
                                    u"2,5"_s, u"38,1"_s, u""_s};
    if (column == 0)
        return QString::number(row + 1);
    if (column < sample.size())
        return sample[column];
    // Columns past the 23 sample texts, up to 25, get 4100 plus the column (column 23 gives
    // "4123"); columns 26 and beyond stay empty.
    return column < 26 ? QString::number(4100 + column) : QString();
}

QString variedCell(int column, int row)
{
    static const QString kinds[] = {u"Сквозное"_s, u"Поверхностное"_s};
    static const QString products[] = {u"Балка"_s, u"Плита"_s, u"Колонна"_s};
    switch (column) {
    case 0:
        return QString::number(row + 1);
    case 1:
        // The day runs 1 to 28 and the month 1 to 12, both zero-padded: row 30 gives "03.07.2019".
        return u"%1.%2.2019"_s.arg(1 + row % 28, 2, 10, QChar(u'0')).arg(1 + row % 12, 2, 10, QChar(u'0'));
    case 2:
        return u"%1:%2"_s.arg(8 + row % 10).arg(row % 60, 2, 10, QChar(u'0'));
    case 4:
        return kinds[row % 2];
    case 5:
        return products[row % 3];
    case 6:
        return u"Тяжелый бетон"_s;
    default:
        // Column 3 and every column from 7 on get a comma-decimal number: row 0, column 7 gives
        // "101,7".
        return u"%1,%2"_s.arg(10 + (row * 7 + column * 13) % 4000).arg((row + column) % 10);
    }
}

} // namespace

BenchTable::BenchTable(int rows, Values values) : m_rows(rows)
{
    const auto cell = values == Values::Typical ? typicalCell : variedCell;
    // Reserving rows times 38 up front lets every push_back happen without reallocating.
    m_cells.reserve(std::size_t(rows) * kColumns);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kColumns; ++c)
            m_cells.push_back(cell(c, r));
    }
}
