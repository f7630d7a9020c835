/*
 * Evaluates a piecewise cubic Hermite curve through timed keys, each with an incoming and an
 * outgoing slope. The constructor, AddKey and FromJson all keep the keys in strictly ascending
 * time, and Evaluate depends on that for its binary search and for dividing by the gap between two
 * keys. Times outside the keys are first mapped back into range by the wrap mode of that side.
 * FromJson fills in slopes the content leaves out, and ToJson writes them all explicitly.
 */
#include "platform/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "platform/core/ContentError.h"
#include "platform/core/Mathf.h"

namespace sb {
namespace {

// Looks at time alone, so keys of equal time count as equivalent both in sorting and in AddKey's
// search.
bool ByTime(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// Maps `t` into [first, last] for one side of the curve.
float WrapTime(float t, float first, float last, WrapMode mode) {
    const float span = last - first;
    // Repeating needs a range of some length; with none, or with the other modes, the time is
    // clamped. With keys from 1 to 3 and t = 3.5, Loop gives 1 + 0.5 = 1.5, PingPong gives 1 + 1.5
    // = 2.5 and ClampForever gives 3.
    if (span > 0.0f) {
        if (mode == WrapMode::Loop) return first + Mathf::Repeat(t - first, span);
        if (mode == WrapMode::PingPong) return first + Mathf::PingPong(t - first, span);
    }
    return Mathf::Clamp(t, first, last);
}

[[noreturn]] void Fail(std::string_view where, std::string_view at, std::string_view message) {
    if (at.empty()) throw ContentError(fmt::format("{}: {}", where, message));
    // No separator between the two parts, since `at` starts with its own "." or "[".
    throw ContentError(fmt::format("{}{}: {}", where, at, message));
}

float FiniteFloat(const Json& j, std::string_view where, const std::string& at) {
    if (!j.is_number()) Fail(where, at, "expected a number");
    const double d = j.get<double>();
    // Checked as a double, before the cast, because a value beyond float's range could not be
    // converted properly. The negated test also catches NaN.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
        Fail(where, at, "number out of range");
    return static_cast<float>(d);
}

WrapMode WrapField(const Json& object, const char* key, std::string_view where) {
    auto it = object.find(key);
    // An absent mode means ClampForever, which is why ToJson may drop both fields when both have
    // that value.
    if (it == object.end()) return WrapMode::ClampForever;
    const std::string at = fmt::format(".{}", key);
    if (!it->is_string()) Fail(where, at, "expected a wrap mode name");
    auto mode = ParseWrapMode(it->get<std::string>());
    if (!mode) {
        Fail(where, at,
             fmt::format("unknown wrap mode \"{}\" (expected Default, Once, Loop, PingPong or "
                         "ClampForever)",
                         it->get<std::string>()));
    }
    return *mode;
}

// A key as written, before its slopes are settled. The optionals keep "not given" apart from 0: an
// explicit 0 makes the curve flat at the key, while a missing slope is computed from the
// neighbours.
struct ParsedKey {
    float time;
    float value;
    std::optional<float> in;
    std::optional<float> out;
};

ParsedKey ParseKey(const Json& j, std::string_view where, const std::string& at) {
    ParsedKey key{};
    if (j.is_array()) {
        // The array form takes both slopes or neither. To give only one, content uses the object
        // form, and the other slope is then computed.
        if (j.size() != 2 && j.size() != 4) Fail(where, at, "expected [t, v] or [t, v, in, out]");
        key.time = FiniteFloat(j[0], where, at + "[0]");
        key.value = FiniteFloat(j[1], where, at + "[1]");
        if (j.size() == 4) {
            key.in = FiniteFloat(j[2], where, at + "[2]");
            key.out = FiniteFloat(j[3], where, at + "[3]");
        }
        return key;
    }
    if (!j.is_object()) Fail(where, at, "expected [t, v] or {\"t\": .., \"v\": ..}");
    for (const auto& item : j.items()) {
        const std::string& k = item.key();
        if (k != "t" && k != "v" && k != "in" && k != "out") {
            Fail(where, at + "." + k, "unknown field (expected t, v, in, out)");
        }
    }
    for (const char* required : {"t", "v"}) {
        if (!j.contains(required)) Fail(where, at + "." + required, "missing field");
    }
    key.time = FiniteFloat(j["t"], where, at + ".t");
    key.value = FiniteFloat(j["v"], where, at + ".v");
    if (j.contains("in")) key.in = FiniteFloat(j["in"], where, at + ".in");
    if (j.contains("out")) key.out = FiniteFloat(j["out"], where, at + ".out");
    return key;
}

// The keys must differ in time, or this divides by zero. FromJson calls it only after checking
// that the times ascend.
float Slope(const Keyframe& a, const Keyframe& b) {
    return (b.value - a.value) / (b.time - a.time);
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // The stable sort keeps keys of equal time in the order given, so the erase below keeps the
    // first of them: (1, 5), (0, 0), (1, 9) becomes (0, 0), (1, 5).
    std::stable_sort(keys_.begin(), keys_.end(), ByTime);
    keys_.erase(std::unique(keys_.begin(), keys_.end(),
                            [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
                keys_.end());
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // With both slopes equal to the line's own, the cubic becomes that straight line. If the times
    // are equal, the slope is 0 and the constructor keeps only the first key, so the curve is v0
    // everywhere.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    // Zero slopes make the curve leave and arrive flat. From (0, 0) to (1, 10) it has reached
    // about 1.56 at time 0.25, where a line would be at 2.5.
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1) return keys_.front().value;
    const float first = keys_.front().time;
    const float last = keys_.back().time;
    // Wrapping comes before the end tests because its result may land exactly on the first or last
    // key.
    if (time < first) time = WrapTime(time, first, last, preWrap_);
    if (time > last) time = WrapTime(time, first, last, postWrap_);
    if (!(time > first)) return keys_.front().value;  // also NaN
    if (time >= last) return keys_.back().value;

    // First key strictly after `time`; its predecessor starts the segment.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    // Both neighbours exist: the tests above leave only times strictly between the first and last
    // key, so the search cannot return the beginning or the end.
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    const float d = k1.time - k0.time;
    const float s = (time - k0.time) / d;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights for s from 0 to 1: h00 and h01 blend the two values, h10 and h11 the two
    // slopes. Slopes are per unit of time, so they are scaled by the segment's length d. For keys
    // (0, 0) and (2, 4) with slopes of 2, time 1 gives s = 0.5 and 0 + 0.5 + 2 - 0.5 = 2, the
    // middle of the line.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * d * k0.outTangent + h01 * k1.value + h11 * d * k1.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key, ByTime);
    // A taken time is refused and the existing key stays as it was. On success, indexes of later
    // keys move up by one, and the neighbours' slopes are not recomputed.
    if (at != keys_.end() && at->time == key.time) return -1;
    const auto index = at - keys_.begin();
    keys_.insert(at, key);
    return static_cast<int>(index);
}

AnimationCurve AnimationCurve::FromJson(const Json& json, std::string_view where) {
    AnimationCurve curve;
    const Json* list = &json;
    std::string keysAt;
    if (json.is_object()) {
        for (const auto& item : json.items()) {
            const std::string& k = item.key();
            if (k != "keys" && k != "preWrapMode" && k != "postWrapMode") {
                Fail(where, "." + k, "unknown field (expected keys, preWrapMode, postWrapMode)");
            }
        }
        if (!json.contains("keys")) Fail(where, ".keys", "missing field");
        curve.preWrap_ = WrapField(json, "preWrapMode", where);
        curve.postWrap_ = WrapField(json, "postWrapMode", where);
        list = &json["keys"];
        keysAt = ".keys";
    }
    if (!list->is_array()) Fail(where, keysAt, "expected a list of keys");

    std::vector<ParsedKey> parsed;
    parsed.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string at = fmt::format("{}[{}]", keysAt, i);
        parsed.push_back(ParseKey((*list)[i], where, at));
        // The times are compared as floats, so two that differ in the file but round to the same
        // float are refused too. Unlike the constructor, this does not sort: misordered content is
        // an error.
        if (i > 0 && !(parsed[i].time > parsed[i - 1].time)) {
            Fail(where, at,
                 fmt::format("key time {} must be greater than the previous key's {}",
                             parsed[i].time, parsed[i - 1].time));
        }
    }

    curve.keys_.reserve(parsed.size());
    for (const ParsedKey& p : parsed)
        curve.keys_.push_back({p.time, p.value, 0.0f, 0.0f});
    const size_t n = curve.keys_.size();
    // A second pass, because a key's computed slope needs the key after it. An inner key takes the
    // slope between its two neighbours, an end key that of its only segment. Keys (0, 0), (1, 1),
    // (2, 4) get 1, 2 and 3; a single key gets 0.
    for (size_t i = 0; i < n; ++i) {
        float automatic = 0.0f;
        if (n >= 2) {
            const Keyframe& before = curve.keys_[i == 0 ? 0 : i - 1];
            const Keyframe& after = curve.keys_[i + 1 == n ? n - 1 : i + 1];
            automatic = Slope(before, after);
        }
        curve.keys_[i].inTangent = parsed[i].in.value_or(automatic);
        curve.keys_[i].outTangent = parsed[i].out.value_or(automatic);
    }
    return curve;
}

Json AnimationCurve::ToJson() const {
    Json keys = Json::array();
    // Writes all four numbers, so reading the result back restores these slopes instead of
    // computing new ones.
    for (const Keyframe& k : keys_)
        keys.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
    if (preWrap_ == WrapMode::ClampForever && postWrap_ == WrapMode::ClampForever) return keys;
    Json out = Json::object();
    out["keys"] = std::move(keys);
    out["preWrapMode"] = WrapModeName(preWrap_);
    out["postWrapMode"] = WrapModeName(postWrap_);
    return out;
}

}  // namespace sb
