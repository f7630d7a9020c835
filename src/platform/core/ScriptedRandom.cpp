/*
 * Serves each draw from the front of its own queue, int or float, and asks the seeded fallback
 * only while that queue is empty.
 */
#include "platform/core/ScriptedRandom.h"

namespace sb {

int ScriptedRandom::NextInt(int minInclusive, int maxExclusive) {
    if (ints_.empty()) return fallback_.NextInt(minInclusive, maxExclusive);
    int value = ints_.front();
    ints_.pop_front();
    return value;
}

float ScriptedRandom::NextUnit() {
    if (floats_.empty()) return fallback_.NextUnit();
    float value = floats_.front();
    floats_.pop_front();
    return value;
}

}  // namespace sb
