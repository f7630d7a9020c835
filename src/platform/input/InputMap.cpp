/*
 * Builds an InputMap from the parsed "input" settings object and stops with a ContentError at the
 * first malformed value. FromJson walks the sections, collects each axis or tap in a local that
 * starts from its defaults, and passes it to the same Add methods that code can call directly.
 * ReadKeys and ReadRate check the shared value types, and Fail words the errors. The map is a
 * local until it is returned, so a throw never leaves the caller with a half-filled one.
 */
#include "platform/input/InputMap.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/ContentError.h"

namespace sb {

namespace {

// The message reads "source: field: what", for example "input: input.axes.Steer.gravity: expected
// a number". Being noreturn, it lets callers use the checked value straight after the test.
[[noreturn]] void Fail(std::string_view source, std::string_view field, std::string_view what) {
    throw ContentError(fmt::format("{}: {}: {}", source, field, what));
}

// An empty array is valid and gives an empty list. Order and duplicates are kept, and a name is
// checked only for being a non-empty string.
std::vector<std::string> ReadKeys(const Json& j, std::string_view source,
                                  const std::string& field) {
    if (!j.is_array()) Fail(source, field, "expected an array of key names");
    std::vector<std::string> keys;
    for (size_t i = 0; i < j.size(); ++i) {
        // The type test has to come first, because get_ref on a non-string throws the JSON
        // library's own error, which carries neither source nor field.
        if (!j[i].is_string() || j[i].get_ref<const std::string&>().empty()) {
            Fail(source, fmt::format("{}[{}]", field, i), "expected a non-empty key name");
        }
        keys.push_back(j[i].get<std::string>());
    }
    return keys;
}

float ReadRate(const Json& j, std::string_view source, const std::string& field) {
    if (!j.is_number()) Fail(source, field, "expected a number");
    float v = j.get<float>();
    // The test runs on the float, so a number too large for one, such as 1e39, is rejected as
    // infinite. Zero passes.
    if (!std::isfinite(v) || v < 0) Fail(source, field, "expected a finite number >= 0");
    return v;
}

}  // namespace

InputMap InputMap::FromJson(const Json& input, std::string_view source) {
    if (!input.is_object()) Fail(source, "input", "expected an object");
    InputMap map;
    for (const auto& [section, value] : input.items()) {
        if (section == "buttons") {
            if (!value.is_object()) Fail(source, "input.buttons", "expected an object");
            for (const auto& [name, keys] : value.items()) {
                map.AddButton(name, ReadKeys(keys, source, "input.buttons." + name));
            }
        } else if (section == "axes") {
            if (!value.is_object()) Fail(source, "input.axes", "expected an object");
            for (const auto& [name, def] : value.items()) {
                const std::string at = "input.axes." + name;
                if (!def.is_object()) Fail(source, at, "expected an object");
                // Declared inside the loop so that a field left out keeps the default from
                // InputMap.h and not the value of the axis before it.
                Axis axis;
                for (const auto& [field, v] : def.items()) {
                    const std::string f = at + "." + field;
                    if (field == "positive") {
                        axis.positive = ReadKeys(v, source, f);
                    } else if (field == "negative") {
                        axis.negative = ReadKeys(v, source, f);
                    } else if (field == "sensitivity") {
                        axis.sensitivity = ReadRate(v, source, f);
                    } else if (field == "gravity") {
                        axis.gravity = ReadRate(v, source, f);
                    } else if (field == "snap") {
                        if (!v.is_boolean()) Fail(source, f, "expected true or false");
                        axis.snap = v.get<bool>();
                    } else {
                        Fail(source, f,
                             "unknown field (expected positive, negative, sensitivity, gravity, "
                             "snap)");
                    }
                }
                map.AddAxis(name, std::move(axis));
            }
        } else if (section == "taps") {
            if (!value.is_object()) Fail(source, "input.taps", "expected an object");
            for (const auto& [name, def] : value.items()) {
                const std::string at = "input.taps." + name;
                if (!def.is_object()) Fail(source, at, "expected an object");
                Tap tap;
                for (const auto& [field, v] : def.items()) {
                    const std::string f = at + "." + field;
                    if (field == "keys") {
                        tap.keys = ReadKeys(v, source, f);
                    } else if (field == "x" || field == "y") {
                        // Negative values pass on purpose, since they count from the far edge. The
                        // short circuit keeps get from running on a non-number.
                        if (!v.is_number() || !std::isfinite(v.get<float>()))
                            Fail(source, f, "expected a finite number of pixels");
                        (field == "x" ? tap.x : tap.y) = v.get<float>();
                    } else {
                        Fail(source, f, "unknown field (expected keys, x, y)");
                    }
                }
                map.AddTap(name, std::move(tap));
            }
        } else {
            Fail(source, "input." + section, "unknown field (expected buttons, axes, taps)");
        }
    }
    return map;
}

// Adding a name again replaces its whole key list and merges nothing; axes and taps behave the
// same way.
void InputMap::AddButton(std::string name, std::vector<std::string> keys) {
    buttons_.insert_or_assign(std::move(name), std::move(keys));
}

void InputMap::AddAxis(std::string name, Axis axis) {
    axes_.insert_or_assign(std::move(name), std::move(axis));
}

void InputMap::AddTap(std::string name, Tap tap) {
    taps_.insert_or_assign(std::move(name), std::move(tap));
}

}  // namespace sb
