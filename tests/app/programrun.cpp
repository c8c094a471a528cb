#include "tests/app/programrun.h"


using namespace Qt::StringLiterals;

namespace {
constexpr int kLongestRunMs = 60000;
} // namespace

QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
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
    if (!program.waitForFinished(kLongestRunMs) || program.exitStatus() != QProcess::NormalExit)
        return false;
    finished.exitCode = program.exitCode();
    finished.output = program.readAllStandardOutput();
    finished.errors = QString::fromUtf8(program.readAllStandardError());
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

