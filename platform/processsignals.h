#pragma once

// How the process meets the signals a user or the system sends it while it writes a file.

// A file size limit (ulimit -f) makes a write fail like a full medium, with the program's own
// message, instead of ending the process without a word.
void ignoreFileSizeSignal();

// For a process that writes one output and then ends (the command line's exports): SIGTERM,
// SIGINT and SIGHUP remove the temporary file of the output being written and end the process
// at once with 128 + the signal's number, the code a shell reports for a process the signal
// ended. An output being written in place (a device, a FIFO) just ends.
void removeOutputOnTermination();
