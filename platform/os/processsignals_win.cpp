#include "platform/processsignals.h"

// Windows has no file size limit signal, and ends a console program on Ctrl+C or on closing
// its console through its own control handler; QSaveFile's temporary file has no name to
// remove from there, so nothing is installed.
void ignoreFileSizeSignal()
{
}

void removeOutputOnTermination()
{
}
