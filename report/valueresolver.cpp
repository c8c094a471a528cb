#include "report/valueresolver.h"

#include "report/reportrows.h"
#include "report/userdataset.h"

void ValueResolver::frxReport1GetValue(QStringView varName, QString &value) const
{
    const int field = reportfields::indexOf(varName);
    if (field >= 0)
        value = this->value(field).toString();
}

QStringView ValueResolver::value(int field) const
{
    return m_rows.value(m_dataSet.recNo(), field);
}
