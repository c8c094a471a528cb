#pragma once

// For a process that writes one large output and then ends (the command line's exports):
// memory it frees stays with the process for its next allocations instead of going back to
// the system at once. Every page of a report frees and asks again for the same few hundred
// kilobytes, on three threads; handed back each time, they cost a fault and a zero-fill per
// 4 KiB on every page. The process's peak does not grow: freed memory is what is reused.
void keepFreedMemoryForReuse();
