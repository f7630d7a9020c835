/*
 * Maps unit and integer draws from an owned source onto ranges. The constructors and SetSource
 * keep that source non-null.
 */
#include "platform/core/Random.h"

#include <algorithm>

#include "platform/core/SeededRandom.h"

namespace sb {

Random::Random() : source_(std::make_unique<SeededRandom>()) {}

Random::Random(std::unique_ptr<RandomSource> source)
    : source_(source ? std::move(source) : std::make_unique<SeededRandom>()) {}

void Random::Seed(uint32_t seed) {
    source_->Seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range takes no draw, so the sequence does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    return source_->NextInt(minInclusive, maxExclusive);
}

// Range(1.2f, 0.2f) with a draw of 0.25 gives 1.2 - 0.25 = 0.95.
float Random::Range(float a, float b) {
    double t = source_->NextUnit();
    if (t <= 0.0) return a;
    if (t >= 1.0) return b;
    // In double so that wide ranges neither overflow nor step outside their bounds by rounding.
    float v = static_cast<float>(a + (static_cast<double>(b) - a) * t);
    // std::clamp needs its bounds in order, and a may be the larger.
    return std::clamp(v, std::min(a, b), std::max(a, b));
}

float Random::value() {
    return source_->NextUnit();
}

void Random::SetSource(std::unique_ptr<RandomSource> source) {
    if (source) source_ = std::move(source);
}

}  // namespace sb
