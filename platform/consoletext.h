#pragma once

#include <QString>

// Messages of the command line for the person at the console, or for whoever reads the stream
// in its place (a file, a pipe, a script).
enum class ConsoleStream { Output, Error };

// Writes text to standard output or standard error as the reader expects it: on Windows, a
// console gets the characters themselves (Cyrillic whatever the console's code page), a file
// or pipe the bytes of the console's code page, or of the ANSI code page without a console;
// elsewhere the bytes of the locale's encoding. Nothing is written where the stream is closed.
void writeConsoleText(ConsoleStream stream, const QString &text);

// A Windows program of the window kind has no console of its own: started from one (cmd.exe,
// PowerShell), it takes that console for the streams its caller did not redirect, so that its
// messages and a report written to "-" show there. Does nothing elsewhere, and nothing when
// the program was started from no console.
void useCallersConsole();
