#pragma once
// Bytes the C heap holds for the program now (operator new and Bullet's allocations both land
// there): the difference across building something is what it keeps.
#include <malloc.h>

#include <cstddef>

namespace sb {

inline size_t HeapBytesInUse() {
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

}  // namespace sb
