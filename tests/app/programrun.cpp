/*
 * Runs the real executable in a child process with a Russian environment that has no display, and
 * gathers its exit code and streams; runProgram is startProgram followed by finish.
 * repeatedArchive makes long archive contents out of an example's records.
 */
#include "tests/app/programrun.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {
// A longer run counts as a hang: finish returns false and reads no stream.
constexpr int kLongestRunMs = 60000;
} // namespace

QString programText(const QByteArray &bytes)
{
#ifdef Q_OS_WIN
    UINT codePage = GetConsoleOutputCP();
    if (codePage == 0)
        codePage = GetACP();
    // One UTF-16 unit per byte is room enough; the text is then cut to what was converted, or to
    // nothing when the conversion fails.
    QString text(bytes.size(), Qt::Uninitialized);
    const int length = MultiByteToWideChar(codePage, 0, bytes.constData(), int(bytes.size()),
                                           reinterpret_cast<wchar_t *>(text.data()), int(text.size()));
    text.truncate(qMax(length, 0));
    return text;
#else
    return QString::fromLocal8Bit(bytes);
#endif
}

QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL is removed as well, since it would override the LANG set below.
    for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s, u"LC_ALL"_s})
        environment.remove(name);
    environment.insert(u"LANG"_s, u"ru_RU.UTF-8"_s);
    return environment;
}

void startProgram(QProcess &program, const QStringList &arguments)
{
    program.setProcessEnvironment(withoutDisplay());
    program.start(qEnvironmentVariable("LIRAS_EXECUTABLE"), arguments);
}

bool finish(QProcess &program, Finished &finished)
{
    // waitForFinished also returns false for a program that never started.
    if (!program.waitForFinished(kLongestRunMs) || program.exitStatus() != QProcess::NormalExit)
        return false;
    finished.exitCode = program.exitCode();
    finished.output = program.readAllStandardOutput();
    finished.errors = programText(program.readAllStandardError());
    return true;
}

bool runProgram(const QStringList &arguments, Finished &finished,
                const std::function<void(QProcess &)> &prepare)
{
    QProcess program;
    if (prepare)
        prepare(program);
    startProgram(program, arguments);
    return finish(program, finished);
}

QString exampleArchive(const QString &name)
{
    return qEnvironmentVariable("LIRAS_SOURCE_DIR") + u"/examples/instrument/ARCHIVE/"_s + name;
}

QByteArray repeatedArchive(const QByteArray &archive, int records)
{
    const QList<QByteArray> lines = archive.split('\n');
    if (lines.size() < 3)
        return archive;
    QByteArray repeated = lines[0] + '\n' + lines[1] + '\n';
    const QList<QByteArray> kept = lines.mid(2);
    // Records repeat in a cycle: from lines H1, H2, A, B and a final newline, kept is A, B and an
    // empty line, so 5 records give A, B, A, B, with the empty line skipped.
    for (int i = 0; i < records; ++i) {
        const QByteArray &record = kept[i % kept.size()];
        if (!record.trimmed().isEmpty())
            repeated += record + '\n';
    }
    return repeated;
}
