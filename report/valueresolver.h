#pragma once

#include <QString>
#include <QStringView>

#include <memory>

class ReportRows;

// The value resolver `frxReport1GetValue`: answers a field reference of a record with the text
// of the row whose index is the record number, from the rows read for the build. The pages of a
// build keep their resolver, and with it their rows, however the table changes later.
class ValueResolver
{
public:
    explicit ValueResolver(std::shared_ptr<const ReportRows> rows) : m_rows(std::move(rows)) {}

    // Known names (any letter case) set value to the text of record recNo; any other name leaves
    // it untouched. A record outside the rows raises AppError.
    void frxReport1GetValue(QStringView varName, QString &value, int recNo) const;
    // The text of a field index from reportfields::indexOf (a known field, looked up once per
    // memo), valid as long as the resolver.
    QStringView value(int recNo, int field) const;

private:
    std::shared_ptr<const ReportRows> m_rows;
};
