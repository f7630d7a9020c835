#pragma once
// A random source for tests: the next int and float draws come from queues the test fills; an
// empty queue falls back to a seeded generator, so unscripted draws stay repeatable.
//
//   auto scripted = std::make_unique<ScriptedRandom>();
//   scripted->QueueInt(6);       // the next Range(int, int) returns 6
//   scripted->QueueFloat(0.25f); // the next value is 0.25; Range(10.f, 20.f) would give 12.5
//   engine.random().SetSource(std::move(scripted));
#include <cstdint>
#include <deque>

#include "platform/core/RandomSource.h"
#include "platform/core/SeededRandom.h"

namespace sb {

class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(uint32_t fallbackSeed = 1) : fallback_(fallbackSeed) {}

    // Queues the result of a coming integer draw; it is returned as given, whatever the bounds.
    void QueueInt(int value) { ints_.push_back(value); }
    // Queues a coming unit draw in [0, 1]; float ranges map it linearly from their first bound
    // (0) to their second (1).
    void QueueFloat(float unit) { floats_.push_back(unit); }
    size_t pendingInts() const { return ints_.size(); }
    size_t pendingFloats() const { return floats_.size(); }

    // Seeds the fallback generator; queued draws stay queued.
    void Seed(uint32_t seed) override { fallback_.Seed(seed); }
    int NextInt(int minInclusive, int maxExclusive) override;
    float NextUnit() override;

private:
    std::deque<int> ints_;
    std::deque<float> floats_;
    SeededRandom fallback_;
};

}  // namespace sb
