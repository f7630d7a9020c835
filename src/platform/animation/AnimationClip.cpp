/*
 * Reads animation clips from JSON and evaluates their curves. Loading checks the fields in turn
 * and stops at the first problem with a ContentError that names the source and the field, so a
 * caller gets either a complete clip or an exception. The keys of each curve are parsed by
 * AnimationCurve, which receives the location so far and extends it in its own messages. Sampling
 * then only walks the bindings in order.
 */
#include "platform/animation/AnimationClip.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "platform/core/ContentError.h"

namespace sb {
namespace {

// Does not return, so code after a failed check can use the value without another test.
[[noreturn]] void Fail(std::string_view source, std::string_view at, std::string_view message) {
    if (at.empty()) throw ContentError(fmt::format("{}: {}", source, message));
    throw ContentError(fmt::format("{}: {}: {}", source, at, message));
}

// Rejects names outside the known list, so a misspelled optional field such as "wrapmode" is
// reported instead of being ignored. An empty `at` means the top level and adds no leading dot.
void CheckKeys(const Json& object, std::string_view source, const std::string& at,
               std::initializer_list<std::string_view> known) {
    for (const auto& item : object.items()) {
        bool found = false;
        for (std::string_view k : known)
            found = found || k == item.key();
        if (!found) {
            Fail(source, at.empty() ? item.key() : at + "." + item.key(), "unknown field");
        }
    }
}

std::string String(const Json& object, const char* key, std::string_view source,
                   const std::string& at) {
    auto it = object.find(key);
    const std::string field = at + "." + key;
    if (it == object.end()) Fail(source, field, "missing field");
    if (!it->is_string()) Fail(source, field, "expected a string");
    return it->get<std::string>();
}

std::string ClipName(std::string_view source) {
    size_t slash = source.find_last_of("/\\");
    if (slash != std::string_view::npos) source.remove_prefix(slash + 1);
    constexpr std::string_view kSuffix = ".anim.json";
    // The name must be longer than the suffix, so a file called just ".anim.json" does not end up
    // with an empty name. Other endings stay: "Jump.json" gives "Jump.json".
    if (source.size() > kSuffix.size() && source.ends_with(kSuffix)) {
        source.remove_suffix(kSuffix.size());
    }
    return std::string(source);
}

}  // namespace

void AnimationClip::SetCurve(std::string path, AnimatedProperty property, AnimationCurve curve) {
    for (Binding& b : bindings_) {
        if (b.path == path && b.property == property) {
            // Replacing in place keeps the binding's index, and with it the position of its value
            // in Sample's output.
            b.curve = std::move(curve);
            return;
        }
    }
    bindings_.push_back({std::move(path), property, std::move(curve)});
}

// Value i belongs to bindings()[i]. A time outside a curve's keys is handled by that curve's own
// wrap modes.
void AnimationClip::Sample(float time, std::vector<float>& out) const {
    out.resize(bindings_.size());
    for (size_t i = 0; i < bindings_.size(); ++i)
        out[i] = bindings_[i].curve.Evaluate(time);
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& json, std::string_view source) {
    if (!json.is_object()) Fail(source, "", "expected an object with \"length\" and \"curves\"");
    CheckKeys(json, source, "", {"length", "wrapMode", "curves"});

    auto length = json.find("length");
    if (length == json.end()) Fail(source, "length", "missing field");
    if (!length->is_number()) Fail(source, "length", "expected a number of seconds");
    const double seconds = length->get<double>();
    // Written as a negated range so that NaN fails as well. The upper bound keeps the later cast
    // to float finite: 1e39 is a valid double but is refused here.
    if (!(seconds >= 0.0 && seconds <= std::numeric_limits<float>::max())) {
        Fail(source, "length", fmt::format("must be a number of seconds >= 0, got {}", seconds));
    }

    WrapMode mode = WrapMode::Default;
    if (auto wrap = json.find("wrapMode"); wrap != json.end()) {
        // A value that is not a string and an unknown name both end as an empty result and share
        // one message, which prints the raw JSON.
        auto parsed = wrap->is_string() ? ParseWrapMode(wrap->get<std::string>()) : std::nullopt;
        if (!parsed) {
            Fail(source, "wrapMode",
                 fmt::format("expected Default, Once, Loop, PingPong or ClampForever, got {}",
                             wrap->dump()));
        }
        mode = *parsed;
    }

    auto clip =
        std::make_shared<AnimationClip>(ClipName(source), static_cast<float>(seconds), mode);
    auto curves = json.find("curves");
    if (curves == json.end()) Fail(source, "curves", "missing field");
    if (!curves->is_array()) Fail(source, "curves", "expected a list");
    for (size_t i = 0; i < curves->size(); ++i) {
        const Json& entry = (*curves)[i];
        const std::string at = fmt::format("curves[{}]", i);
        if (!entry.is_object()) Fail(source, at, "expected an object with path, property, keys");
        CheckKeys(entry, source, at, {"path", "property", "keys"});
        std::string path = String(entry, "path", source, at);
        const std::string propertyName = String(entry, "property", source, at);
        auto property = ParseAnimatedProperty(propertyName);
        if (!property) {
            Fail(source, at + ".property",
                 fmt::format("unknown property \"{}\" (expected localPosition.x/y/z, "
                             "localEulerAngles.x/y/z, localScale.x/y/z or active)",
                             propertyName));
        }
        // Stricter than SetCurve: a repeated pair in a file is an error, where SetCurve would let
        // the later curve win.
        for (const Binding& b : clip->bindings_) {
            if (b.path == path && b.property == *property) {
                Fail(source, at, fmt::format("a second curve for \"{}\" {}", path, propertyName));
            }
        }
        if (!entry.contains("keys")) Fail(source, at + ".keys", "missing field");
        // The prefix ends without a separator because the curve's messages continue it directly,
        // as in "curves[0].keys[2][1]: expected a number".
        AnimationCurve curve =
            AnimationCurve::FromJson(entry["keys"], fmt::format("{}: {}.keys", source, at));
        // Duplicates are already ruled out, so this skips SetCurve's search. The path is moved
        // away here and must not be used afterwards.
        clip->bindings_.push_back({std::move(path), *property, std::move(curve)});
    }
    return clip;
}

}  // namespace sb
