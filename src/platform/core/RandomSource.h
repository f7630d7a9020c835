#pragma once
// Where the engine's random draws come from. The facade (Random) handles bounds and mapping to
// ranges; a source only produces the two kinds of raw draw, so a test can script them.
#include <cstdint>

namespace sb {

class RandomSource {
public:
    virtual ~RandomSource() = default;

    // Restarts the sequence; the same seed gives the same draws on every machine.
    virtual void Seed(uint32_t seed) = 0;
    // A whole number in [minInclusive, maxExclusive); called only with maxExclusive > minInclusive.
    virtual int NextInt(int minInclusive, int maxExclusive) = 0;
    // A unit draw in [0, 1], both ends included.
    virtual float NextUnit() = 0;
};

}  // namespace sb
