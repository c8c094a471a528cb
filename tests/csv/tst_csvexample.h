#pragma once

// The rows of the CSV export's worked example, the tables that hold them and the files that
// show them, shared by the writer and the export command tests.

#include "tests/support/faketable.h"
#include "tests/support/testfiles.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <vector>

namespace csvexample {

using namespace Qt::StringLiterals;

// The twenty data fields of one report line: Cell1 to Cell8, Cell12 to Cell22, readings.
using Fields = QStringList;

inline Fields row1()
{
    return {u"1"_s, u"15.03.2019"_s, u"10:25"_s, u"2"_s, u"Сквозное"_s, u"Балка"_s, u"Тяжелый бетон"_s,
            u"1,05"_s, u"4120"_s, u"48,5"_s, u"200"_s, u"10,2"_s, u"58,7"_s, u"200"_s, u"32,4"_s, QString(),
            u"Нет"_s, u"2,5"_s, u"38,1"_s, u";4120;4135;4128"_s + QString(12, u';')};
}

inline Fields row2()
{
    return {u"2"_s, u"15.03.2019"_s, u"10:31"_s, u"2"_s, u"Сквозное"_s, u"Балка"_s, u"Бетон"_s,
            u"1,05"_s, u"4090"_s, u"48,9"_s, u"200"_s, u"10,2"_s, u"59,1"_s, u"200"_s, u"31,8"_s, QString(),
            u"Нет"_s, QString(), u"37,6"_s, QString()};
}

enum class Table { Basic, Individual };

// A table whose rows hold the fields in the columns the report reads for that kind: the 19
// field columns, and the readings field split back into the 15 reading columns.
inline FakeTable table(const std::vector<Fields> &rows, Table kind)
{
    static const int basicColumns[] = {0, 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
    static const int individualColumns[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    const bool basic = kind == Table::Basic;
    const int *columns = basic ? basicColumns : individualColumns;
    const int firstReading = basic ? 23 : 20;
    FakeTable result(basic ? TableKind::Basic : TableKind::Individual);
    for (const Fields &row : rows) {
        QList<std::pair<int, QString>> cells;
        for (int f = 0; f < 19; ++f)
            cells.append({columns[f], row[f]});
        const QStringList readings = row[19].isEmpty() ? QStringList() : row[19].mid(1).split(u';');
        for (int r = 0; r < 15; ++r)
            cells.append({firstReading + r, r < readings.size() ? readings[r] : QString()});
        result.addRow(QString(), cells);
    }
    return result;
}

inline const QString kDate = u"09.12.2026"_s;

// The bytes of an expected file under tests/csv/data/, written in Windows-1251 on kDate:
// "worked_example.csv" (title, empty line, header and the two rows on a first page),
// "worked_example_later_page.csv" (the two rows on a later page) and "title_only.csv" (the
// file of an empty active table).
inline QByteArray expectedFile(const QString &name)
{
    return testfiles::contents(testfiles::sourcePath(u"tests/csv/data/"_s + name));
}

// A file's lines, each without its CR LF.
inline QList<QByteArray> linesOf(const QByteArray &file)
{
    QList<QByteArray> lines = file.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines)
        line.chop(1); // the CR
    return lines;
}

// The file of the lines: CR LF after each.
inline QByteArray fileOf(const QList<QByteArray> &lines)
{
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + "\r\n";
    return bytes;
}

} // namespace csvexample
