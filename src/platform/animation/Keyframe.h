#pragma once
// One key of an AnimationCurve. Time in seconds; tangents are slopes in value units per second:
// `inTangent` shapes the segment arriving at this key, `outTangent` the one leaving it.

namespace sb {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr bool operator==(const Keyframe&) const = default;
};

}  // namespace sb
