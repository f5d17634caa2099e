// Not part of the add-in: an object that takes heap memory, so that the
// allocator check is seen to fail on one.
#include <cstdlib>

void *ProbeAllocates(unsigned size)
{
    return std::malloc(size);
}
