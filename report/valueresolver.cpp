/*
 * Resolves a field name to its index, then reads that record's text from the build's shared rows.
 */
#include "report/valueresolver.h"

#include "report/reportrows.h"

void ValueResolver::frxReport1GetValue(QStringView varName, QString &value, int recNo) const
{
    const int field = reportfields::indexOf(varName);
    // Unknown names skip the lookup, leaving value as the caller set it.
    if (field >= 0)
        value = this->value(recNo, field).toString();
}

QStringView ValueResolver::value(int recNo, int field) const
{
    return m_rows->value(recNo, field);
}
