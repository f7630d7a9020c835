#pragma once
// Where the pickup field's parts go: shared by the engine's scene and the floor written straight
// on Bullet, so both time the same field.
#include <algorithm>
#include <cmath>

namespace sb::pickup_field {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kFixedStep = 0.02f;  // the content's fixed step (seconds)
constexpr int kWarmUpFrames = 300;
constexpr int kLanes = 5;
constexpr float kLaneWidth = 1.5f;
constexpr float kPickupSpacing = 3.0f;  // along the road, per lane
constexpr float kSegmentLength = 20.0f;
constexpr float kMinRoadLength = 600.0f;  // 8 s of driving
constexpr float kPickupRadius = 0.5f;
constexpr float kPickupY = 1.0f;
constexpr float kBob = 0.25f;          // units either way
constexpr float kBobRate = 3.0f;       // rad/s
constexpr float kSpin = 180.0f;        // degrees/s about y
constexpr float kPlayerSpeed = 75.0f;  // units/s along +z
constexpr float kPlayerStartZ = 5.0f;
constexpr float kPlayerY = 0.55f;

// Road segments for `pickups` pickups: long enough for their rows, at least kMinRoadLength.
inline int Segments(int pickups) {
    int rows = (pickups + kLanes - 1) / kLanes;
    float length = std::max(kMinRoadLength, 40.0f + static_cast<float>(rows) * kPickupSpacing);
    return static_cast<int>(std::ceil(length / kSegmentLength));
}
inline float RoadLength(int pickups) {
    return static_cast<float>(Segments(pickups)) * kSegmentLength;
}
// Where the player jumps back to the start.
inline float PlayerEndZ(int pickups) {
    return RoadLength(pickups) - 10.0f;
}
inline float SegmentZ(int i) {
    return (static_cast<float>(i) + 0.5f) * kSegmentLength;
}
inline float PickupX(int i) {
    return (static_cast<float>(i % kLanes) - (kLanes - 1) * 0.5f) * kLaneWidth;
}
inline float PickupZ(int i) {
    return 20.0f + static_cast<float>(i / kLanes) * kPickupSpacing;
}
inline float PickupPhase(int i) {
    return static_cast<float>(i % 17) * 0.37f;
}

}  // namespace sb::pickup_field
