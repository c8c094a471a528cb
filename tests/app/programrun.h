#pragma once

// Running the program itself, as a user or a script does: the real executable, with no display.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

struct Finished
{
    int exitCode = -1;
    QByteArray output;
    QString errors;
};

// The program's messages as text: its standard streams carry the locale's encoding on Linux;
// on Windows, redirected as here, the code page of the console it shares with the test, or the
// ANSI code page where there is none.
QString programText(const QByteArray &bytes);

// The environment of a machine with no display at all, Russian as a user's there.
QProcessEnvironment withoutDisplay();

// Runs the program with the arguments to its end; prepare, when given, sets the process up
// before it starts (standard input, limits). False on a crash or a hang: the calling test fails.
bool runProgram(const QStringList &arguments, Finished &finished,
                const std::function<void(QProcess &)> &prepare = {});

// Starts the program without waiting for it; the caller waits with finish().
void startProgram(QProcess &program, const QStringList &arguments);
// Waits for a started program to end; false on a crash or a hang.
bool finish(QProcess &program, Finished &finished);

// An archive of the examples that come with the sources.
QString exampleArchive(const QString &name);

// An archive of about the given number of records: those of archive again and again, after its
// two heading lines; its load and its report take long enough to be interrupted.
QByteArray repeatedArchive(const QByteArray &archive, int records);
