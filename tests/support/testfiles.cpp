#include "tests/support/testfiles.h"

#include <QFile>

namespace testfiles {

QByteArray contents(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString sourcePath(const QString &relativePath)
{
    return qEnvironmentVariable("LIRAS_SOURCE_DIR") + u'/' + relativePath;
}

bool put(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace testfiles
