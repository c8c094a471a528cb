#include "platform/heapreuse.h"

// The Windows heap keeps freed blocks for reuse on its own.
void keepFreedMemoryForReuse()
{
}
