#pragma once
// The process's resident memory (the pages it holds in RAM), for soak runs that watch for growth.
#include <cstdint>

namespace sb {

// Bytes resident now, from /proc/self/statm; 0 where the system does not tell.
uint64_t ResidentMemoryBytes();

}  // namespace sb
