#pragma once
// The engine's default random source: a 32-bit Mersenne Twister (std::mt19937, whose output is
// fixed by the C++ standard) with the raw bits mapped here, not by the library's distributions,
// so a seed gives the same sequence with every compiler and library.
#include <cstdint>
#include <random>

#include "platform/core/RandomSource.h"

namespace sb {

class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(uint32_t seed = 1) : engine_(seed) {}

    void Seed(uint32_t seed) override { engine_.seed(seed); }
    // Unbiased: draws that would favour the low values are rejected and drawn again.
    int NextInt(int minInclusive, int maxExclusive) override;
    // The top 24 bits over 2^24 - 1: 0 and 1 are both reachable.
    float NextUnit() override;

private:
    std::mt19937 engine_;
};

}  // namespace sb
