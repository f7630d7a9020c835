#pragma once
// The engine's random numbers: one per engine, reached through Engine::random(). Integer draws
// exclude the upper bound, float draws include both ends. The draws come from a replaceable
// source: a seeded generator by default, a ScriptedRandom in tests.
#include <cstdint>
#include <memory>

#include "platform/core/RandomSource.h"

namespace sb {

class Random {
public:
    Random();
    explicit Random(std::unique_ptr<RandomSource> source);

    // Restarts the current source's sequence.
    void Seed(uint32_t seed);
    // A whole number in [minInclusive, maxExclusive); minInclusive when max <= min.
    int Range(int minInclusive, int maxExclusive);
    // A number between a and b, both included, in either order: Range(1.2f, 0.2f) lies in
    // [0.2, 1.2]. A unit draw of 0 gives a, of 1 gives b.
    float Range(float a, float b);
    // A unit draw in [0, 1], both ends included.
    float value();

    // Replaces the source (tests); a null source is ignored.
    void SetSource(std::unique_ptr<RandomSource> source);
    RandomSource& source() { return *source_; }

private:
    std::unique_ptr<RandomSource> source_;
};

}  // namespace sb
