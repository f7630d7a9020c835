#pragma once
// The transform (and renderer) values an animation clip can drive, named in content as
// "localPosition.x", "localEulerAngles.y" (degrees), "localScale.z", "active" (> 0.5: the object is
// active; the applying component decides what it switches).
#include <array>
#include <optional>
#include <string_view>

namespace sb {

enum class AnimatedProperty {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalEulerAnglesX,
    LocalEulerAnglesY,
    LocalEulerAnglesZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    Active,
};

inline constexpr std::array<std::string_view, 10> kAnimatedPropertyNames = {
    "localPosition.x",    "localPosition.y",
    "localPosition.z",    "localEulerAngles.x",
    "localEulerAngles.y", "localEulerAngles.z",
    "localScale.x",       "localScale.y",
    "localScale.z",       "active",
};

constexpr std::string_view AnimatedPropertyName(AnimatedProperty p) {
    return kAnimatedPropertyNames[static_cast<size_t>(p)];
}

constexpr std::optional<AnimatedProperty> ParseAnimatedProperty(std::string_view name) {
    for (size_t i = 0; i < kAnimatedPropertyNames.size(); ++i) {
        if (kAnimatedPropertyNames[i] == name) return static_cast<AnimatedProperty>(i);
    }
    return std::nullopt;
}

// The value a property has when nothing animates it and no bind pose is known: 1 for scale and
// "active", 0 otherwise.
constexpr float AnimatedPropertyRestValue(AnimatedProperty p) {
    return p >= AnimatedProperty::LocalScaleX ? 1.0f : 0.0f;
}

}  // namespace sb
