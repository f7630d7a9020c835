#pragma once
// A named set of curves over time, bound to values of the animated object's children: each curve
// drives one property of the object at `path` relative to the animated object ("" is the object
// itself, "Body/Wheel" a grandchild). Clips are shared, immutable content once loaded.
//
// Content file content/animations/NAME.anim.json (comments allowed):
//   {
//     "length": 1.0,            // seconds, >= 0 (required)
//     "wrapMode": "Loop",       // Default | Once | Loop | PingPong | ClampForever; default Default
//     "curves": [               // may be empty
//       {"path": "Body/Wheel", "property": "localEulerAngles.x", "keys": [[0, 0], [1, 360]]}
//     ]
//   }
// "keys" is an AnimationCurve in its JSON form (see AnimationCurve.h). One (path, property) pair
// may appear once. Curves may end before or after `length`; they clamp at their ends.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatedProperty.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/animation/WrapMode.h"
#include "platform/core/Json.h"

namespace sb {

class AnimationClip {
public:
    struct Binding {
        std::string path;
        AnimatedProperty property;
        AnimationCurve curve;
    };

    AnimationClip(std::string name, float length, WrapMode wrapMode = WrapMode::Default)
        : name_(std::move(name)), length_(length), wrapMode_(wrapMode) {}

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    WrapMode wrapMode() const { return wrapMode_; }
    const std::vector<Binding>& bindings() const { return bindings_; }

    // Binds `curve` to (path, property), replacing an earlier curve of that pair.
    void SetCurve(std::string path, AnimatedProperty property, AnimationCurve curve);

    // Evaluates every binding's curve at `time` (seconds, not wrapped: the state wraps) into
    // `out`, one value per binding in binding order. Does not allocate once `out` has the room.
    void Sample(float time, std::vector<float>& out) const;

    // Reads a clip file's JSON; the clip is named after `source` without folder and ".anim.json"
    // ("content/animations/Jump.anim.json" gives "Jump"). Throws ContentError naming `source`
    // and the field ("...: curves[1].property: unknown property \"position.x\"").
    static std::shared_ptr<AnimationClip> FromJson(const Json& json, std::string_view source);

private:
    std::string name_;
    float length_ = 0.0f;
    WrapMode wrapMode_ = WrapMode::Default;
    std::vector<Binding> bindings_;
};

}  // namespace sb
