/*
 * Builds the inputs for the archive tests: numbered records made of fixed fields and readings, the
 * two headers, CRLF archive text around them, and that text as UTF-8 with a mark or as raw UTF-16
 * of either byte order. It also writes fixture files, reads them back and copies a table's cells
 * into plain lists. Each field's text depends only on the record number n and the field index, so
 * a test can predict every cell.
 */
#include "archivefixtures.h"

#include "tables/cellsource.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace fixtures {

namespace {

// The first two fields are a fixed date and a time whose seconds are n padded to two digits.
// Fields 3 to count are prefix, n, a dot and k, so fixedFields(7, 21, "b") has 21 fields and the
// third is "b7.3"; a count below 3 still gives the two date fields.
QStringList fixedFields(int n, int count, const QString &prefix)
{
    QStringList fields{u"15.03.2019"_s, u"10:00:%1"_s.arg(n, 2, 10, QChar(u'0'))};
    for (int k = 3; k <= count; ++k)
        fields.append(u"%1%2.%3"_s.arg(prefix).arg(n).arg(k));
    return fields;
}

} // namespace

QStringList basicFixed(int n)
{
    return fixedFields(n, 21, u"b"_s);
}

QStringList individualFixed(int n)
{
    return fixedFields(n, 18, u"i"_s);
}

// Reading j is "r" plus n, a dot and j, except the third, which is only spaces, and the fifth, a
// negative number with a decimal comma. readings(3, 5) gives "r3.1", "r3.2", five spaces, "r3.4",
// "-3,5"; a count of 0 gives no readings.
QStringList readings(int n, int count)
{
    QStringList values;
    for (int j = 1; j <= count; ++j) {
        if (j == 3)
            values.append(u"     "_s);
        else if (j == 5)
            values.append(u"-%1,5"_s.arg(n));
        else
            values.append(u"r%1.%2"_s.arg(n).arg(j));
    }
    return values;
}

QString basicHeader()
{
    return u"Основной архив v003"_s;
}

QString individualHeader()
{
    return u"Индивид. архив v003"_s;
}

QString archiveText(const QString &header, const QList<QStringList> &records)
{
    // The header is followed by a fixed column line, and every line, the last included, ends in
    // CRLF. With no records the text has two lines, and an empty record gives an empty line.
    QString text = header + u"\r\nДата;Время;прочие поля\r\n"_s;
    for (const QStringList &record : records)
        text += record.join(u';') + u"\r\n"_s;
    return text;
}

QByteArray utf8WithMark(const QString &text)
{
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

// Writes each UTF-16 code unit as two bytes, the low byte first when littleEndian is set. No
// byte-order mark is added, so callers prepend one.
QByteArray utf16(const QString &text, bool littleEndian)
{
    QByteArray bytes;
    for (QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes.append(littleEndian ? low : high);
        bytes.append(littleEndian ? high : low);
    }
    return bytes;
}

bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    // The parent folder is created first so that a fixture can go into a folder that does not
    // exist yet. A failure here only shows in the result of put.
    QDir().mkpath(QFileInfo(fileName).path());
    return testfiles::put(fileName, bytes);
}

QByteArray readFile(const QString &fileName)
{
    QFile file(fileName);
    // A file that cannot be opened reads as an empty array, just like an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QList<QStringList> cellTexts(const CellSource &table)
{
    QList<QStringList> rows;
    // Rows form the outer list and columns the inner one; cellText takes the column first.
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList texts;
        for (int column = 0; column < table.columnCount(); ++column)
            texts.append(table.cellText(column, row));
        rows.append(texts);
    }
    return rows;
}

} // namespace fixtures
