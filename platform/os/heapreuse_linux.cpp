#include "platform/heapreuse.h"

#include <malloc.h>

void keepFreedMemoryForReuse()
{
    // glibc gives back the free top of a heap once it exceeds this; above the largest report
    // buffer it never does. The threads' own heaps follow the same threshold.
    constexpr int kTrimThresholdBytes = 256 << 20;
    mallopt(M_TRIM_THRESHOLD, kTrimThresholdBytes);
}
