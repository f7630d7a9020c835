#pragma once
// How time outside [0, length] maps into a clip (animation states) or outside the key range into
// a curve (pre/post wrap of AnimationCurve).
//   Default       for a state: the clip's mode; a clip whose mode is Default plays as Once.
//                 For a curve: clamp.
//   Once          the state stops at the end (time back to 0, weight 0, no longer playing).
//                 For a curve: clamp.
//   Loop          repeats from the start.
//   PingPong      plays forwards, then backwards, and so on.
//   ClampForever  holds the end value; a state keeps playing (its time keeps running).
// Content names the modes exactly as spelled here ("Loop", "PingPong", ...).
#include <optional>
#include <string_view>

namespace sb {

enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

constexpr std::string_view WrapModeName(WrapMode mode) {
    switch (mode) {
        case WrapMode::Default:
            return "Default";
        case WrapMode::Once:
            return "Once";
        case WrapMode::Loop:
            return "Loop";
        case WrapMode::PingPong:
            return "PingPong";
        case WrapMode::ClampForever:
            return "ClampForever";
    }
    return "Default";
}

// The mode named `name`, or nullopt for an unknown name.
constexpr std::optional<WrapMode> ParseWrapMode(std::string_view name) {
    for (WrapMode m : {WrapMode::Default, WrapMode::Once, WrapMode::Loop, WrapMode::PingPong,
                       WrapMode::ClampForever}) {
        if (WrapModeName(m) == name) return m;
    }
    return std::nullopt;
}

}  // namespace sb
