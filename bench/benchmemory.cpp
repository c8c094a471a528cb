#include "benchmemory.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <malloc.h>

namespace benchmemory {

// Linux keeps the process's peak resident size in VmHWM; writing 5 to clear_refs resets it.
// Memory freed by earlier runs is handed back first, so the peak is the next run's.
void resetPeak()
{
    malloc_trim(0);
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

double mib(const char *field)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

} // namespace benchmemory
