/*
 * Builds the definitions of both tables from one column scheme: the leading columns, a middle list
 * that only the basic table fills, and the trailing columns, joined by makeDefinition.
 * makeDefinition also works out the fixed column positions from the size of the middle list.
 * definitionOf keeps each definition as a function-local static and hands out references to it.
 * columnOfReportField finds a column by the report field that printedAs tagged it with, scanning
 * in column order.
 */
#include "tables/tabledefinition.h"

using namespace Qt::StringLiterals;

namespace {

// Numeric columns sort by number and show the Highlight header; the alphabetic ones below use the
// style's header.
ColumnDefinition numeric(const QString &header, int widthPx = 80)
{
    return {header, CellKind::Text, widthPx, true, Qt::AlignHCenter, SortKind::Numeric,
            HeaderColour::Highlight};
}

ColumnDefinition alphabetic(const QString &header, int widthPx = 80)
{
    return {header, CellKind::Text, widthPx, true, Qt::AlignHCenter, SortKind::Alphabetic,
            HeaderColour::Style};
}

// The report's field that prints the column: each field prints the same quantity in both
// tables, so a field goes with its column wherever that stands.
ColumnDefinition printedAs(int reportField, ColumnDefinition column)
{
    column.reportField = reportField;
    return column;
}

// "№" .. "Материал", "Кс": the same leading columns in both tables.
QList<ColumnDefinition> leadingColumns()
{
    return {
        printedAs(1, numeric(u"№"_s, 30)),
        printedAs(2, {u"Дата"_s, CellKind::Date, 80, true, Qt::AlignHCenter, SortKind::Date,
                      HeaderColour::Highlight}),
        printedAs(3, {u"Время"_s, CellKind::Time, 80, true, Qt::AlignHCenter, SortKind::Alphabetic,
                      HeaderColour::Style}),
        printedAs(4, alphabetic(u"Зав-сть"_s, 50)),
        printedAs(5, alphabetic(u"Вид прозвуч."_s)),
        printedAs(6, alphabetic(u"Тип изделия"_s)),
        printedAs(7, alphabetic(u"Материал"_s)),
        printedAs(8, numeric(u"Кс"_s, 40)),
    };
}

// "V, м/с" .. "E, Гпа", the note and the 15 readings: the same trailing columns in both tables.
QList<ColumnDefinition> trailingColumns()
{
    // Fields 12..22 follow the middle columns; no column is tagged 9..11, so the three middle
    // columns of the basic table are not printed.
    QList<ColumnDefinition> columns = {
        printedAs(12, numeric(u"V, м/с"_s, 60)),
        printedAs(13, numeric(u"T, мкc"_s)),
        printedAs(14, numeric(u"L, мм"_s)),
        printedAs(15, numeric(u"T0, мкc"_s)),
        printedAs(16, numeric(u"T1, мкc"_s)),
        printedAs(17, numeric(u"h, мм"_s)),
        printedAs(18, numeric(u"R, МПа"_s)),
        printedAs(19, numeric(u"А, дБ"_s)),
        printedAs(20, alphabetic(u"Коррекция по W"_s, 85)),
        printedAs(21, numeric(u"W, %"_s)),
        printedAs(22, numeric(u"E, Гпа"_s)),
    };
    ColumnDefinition note = alphabetic(u"Примечание"_s);
    note.shown = false;
    columns.append(note);
    // Starting from 1, this adds 14 numeric readings; the left-aligned alphabetic column after
    // them is the fifteenth.
    for (int reading = 1; reading < TableDefinition::readingColumnCount; ++reading) {
        ColumnDefinition column = numeric(QString());
        column.shown = false;
        columns.append(column);
    }
    ColumnDefinition last = alphabetic(QString());
    last.shown = false;
    last.alignment = Qt::AlignLeft;
    columns.append(last);
    return columns;
}

TableDefinition makeDefinition(TableKind kind, const QString &name, const QString &tabCaption,
                               const QString &loadStatusPrefix, const QList<ColumnDefinition> &middle,
                               bool deletesOnDeleteKey)
{
    TableDefinition definition;
    definition.kind = kind;
    definition.name = name;
    definition.tabCaption = tabCaption;
    definition.loadStatusPrefix = loadStatusPrefix;
    definition.columns = leadingColumns() + middle + trailingColumns();
    // The 8 leading columns plus the middle plus 10 give 21 in the basic table and 18 in the
    // individual one; in each table that is the column of "E, Гпа", the last shown column.
    definition.fixedFieldCount = int(leadingColumns().size() + middle.size()) + 10;
    // "R, МПа" lies four columns back from there: 17 in the basic table, 14 in the individual one.
    definition.strengthColumn = definition.fixedFieldCount - 4;
    definition.noteColumn = definition.fixedFieldCount + 1;
    definition.firstReadingColumn = definition.noteColumn + 1;
    definition.deletesOnDeleteKey = deletesOnDeleteKey;
    return definition;
}

} // namespace

int TableDefinition::columnOfReportField(int field) const
{
    // Unprinted columns carry 0, so without this check field 0 would give the first of them, which
    // is column 8 in the basic table.
    if (field <= 0)
        return -1;
    for (int column = 0; column < columnCount(); ++column) {
        if (columns[column].reportField == field)
            return column;
    }
    return -1;
}

const TableDefinition &definitionOf(TableKind kind)
{
    // Both statics are built once, when the first call of either kind passes them, and their
    // references stay valid until the program ends.
    static const TableDefinition basic = makeDefinition(
        TableKind::Basic, u"NextGrid62"_s, u"Основной"_s,
        u"Чтение основного архива! В архиве "_s,
        {alphabetic(u"Корректировка Т"_s), alphabetic(u"КУ"_s), alphabetic(u"P"_s)}, true);
    static const TableDefinition individual = makeDefinition(
        TableKind::Individual, u"NextGrid61"_s, u"Индивидуальный"_s,
        u"Чтение индивидуального архива! В архиве "_s, {}, false);
    return kind == TableKind::Basic ? basic : individual;
}
