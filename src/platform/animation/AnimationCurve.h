#pragma once
// A float-valued function of time defined by keyframes, used by animation clips and by inspector
// fields of curve type (a steering response, say).
//
// Between two keys the curve is a cubic Hermite segment: with k0, k1 the keys around t,
// d = k1.time - k0.time and s = (t - k0.time) / d in [0, 1],
//   value = h00(s) v0 + h10(s) d m0 + h01(s) v1 + h11(s) d m1
// where m0 = k0.outTangent, m1 = k1.inTangent (slopes per second, hence the factor d) and
// h00 = 2s³ - 3s² + 1, h10 = s³ - 2s² + s, h01 = -2s³ + 3s², h11 = s³ - s².
// Before the first key and after the last the curve holds the end values, unless the pre/post
// wrap mode is Loop or PingPong (every other mode clamps). An empty curve is 0 everywhere; a curve
// of one key is that key's value everywhere.
//
// JSON form: a list of keys, or, when a wrap mode is set, an object
//   {"keys": [...], "preWrapMode": "Loop", "postWrapMode": "PingPong"}.
// A key is [t, v], [t, v, in, out] or {"t": .., "v": .., "in": .., "out": ..} ("in"/"out"
// optional). Key times must increase strictly. A tangent that is not given is automatic: at an
// inner key the slope between its two neighbours, (v[i+1] - v[i-1]) / (t[i+1] - t[i-1]); at the
// first and last key the slope of the one adjacent segment, so [[0, 0], [1, 360]] is a straight
// line and a single key is flat.
#include <string_view>
#include <vector>

#include "platform/animation/Keyframe.h"
#include "platform/animation/WrapMode.h"
#include "platform/core/Json.h"

namespace sb {

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time. Keys sharing a time keep only the first.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1), clamped outside.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // `value` from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float value);
    // From (t0, v0) to (t1, v1) with flat tangents: a smooth start and stop.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;

    // Inserts `key` in time order and returns its index, or -1 (and changes nothing) when a key
    // already sits at that time.
    int AddKey(const Keyframe& key);
    // Same with flat tangents.
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }

    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    // Time of the last key; 0 for an empty curve.
    float LastKeyTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    WrapMode preWrapMode() const { return preWrap_; }
    WrapMode postWrapMode() const { return postWrap_; }
    void setPreWrapMode(WrapMode mode) { preWrap_ = mode; }
    void setPostWrapMode(WrapMode mode) { postWrap_ = mode; }

    // Reads the JSON form above; throws ContentError whose message starts with `where`
    // ("file: /Object: Type.field") and names the offending key and field.
    static AnimationCurve FromJson(const Json& json, std::string_view where);
    // Keys as [t, v, in, out] lists; an object with the wrap modes when either is not the default
    // ClampForever.
    Json ToJson() const;

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> keys_;
    WrapMode preWrap_ = WrapMode::ClampForever;
    WrapMode postWrap_ = WrapMode::ClampForever;
};

}  // namespace sb
