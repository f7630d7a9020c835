#include "platform/core/ResidentMemory.h"

#include <unistd.h>

#include <fstream>

namespace sb {

uint64_t ResidentMemoryBytes() {
    // statm: total program size, then resident pages.
    std::ifstream statm("/proc/self/statm");
    uint64_t sizePages = 0, residentPages = 0;
    if (!(statm >> sizePages >> residentPages)) return 0;
    const long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? residentPages * static_cast<uint64_t>(page) : 0;
}

}  // namespace sb
