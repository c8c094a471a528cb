#include "platform/consoletext.h"

#include <cstdio>

void writeConsoleText(ConsoleStream stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream == ConsoleStream::Output ? stdout : stderr);
}

// A terminal program always has the streams its caller gave it.
void useCallersConsole()
{
}
