#include "platform/core/SeededRandom.h"

namespace sb {

int SeededRandom::NextInt(int minInclusive, int maxExclusive) {
    // The span fits 32 bits unsigned: at most 2^32 - 1 values.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // The largest multiple of `span` that fits 2^32; bits at or above it are drawn again.
    uint64_t limit = (uint64_t{1} << 32) - (uint64_t{1} << 32) % span;
    uint32_t bits = 0;
    do {
        bits = static_cast<uint32_t>(engine_());
    } while (bits >= limit);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + bits % span);
}

float SeededRandom::NextUnit() {
    uint32_t top = static_cast<uint32_t>(engine_()) >> 8;
    return static_cast<float>(static_cast<double>(top) / 16777215.0);
}

}  // namespace sb
