/*
 * Converts the scene-wide render settings to and from JSON. Load starts from the defaults, then
 * walks the keys present and hands each value to a checking reader, which throws ContentError with
 * the source and key in its message. ToJson writes the same keys and mode names that Load accepts,
 * so its output can be read back. A new setting therefore needs a branch in Load and an entry in
 * ToJson.
 */
#include "platform/render/RenderSettings.h"

#include <fmt/format.h>

#include "platform/core/ContentError.h"

namespace sb {

namespace {
// Checks the shape and every element before converting, so the reads below cannot meet a missing
// or non-numeric entry. The range is not checked.
Color ReadColor(const Json& j, std::string_view where) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
        throw ContentError(fmt::format("{}: expected a colour [r, g, b(, a)]", where));
    }
    for (const auto& v : j) {
        if (!v.is_number()) throw ContentError(fmt::format("{}: expected numbers", where));
    }
    // [0.2, 0.4, 0.6] gets alpha 1; a fourth number replaces it.
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
            j.size() == 4 ? j[3].get<float>() : 1.0f};
}
float ReadNumber(const Json& j, std::string_view where) {
    if (!j.is_number()) throw ContentError(fmt::format("{}: expected a number", where));
    return j.get<float>();
}
}  // namespace

void RenderSettings::Load(const Json& j, std::string_view source) {
    *this = RenderSettings();
    // A null block is accepted and leaves the defaults just restored.
    if (j.is_null()) return;
    if (!j.is_object()) throw ContentError(fmt::format("{}: render: expected an object", source));
    for (auto& [key, v] : j.items()) {
        std::string where = fmt::format("{}: render.{}", source, key);
        if (key == "fog") {
            if (!v.is_boolean()) throw ContentError(where + ": expected true or false");
            fog = v.get<bool>();
        } else if (key == "fogMode") {
            // A value that is not a string becomes empty text, matches no mode and ends in the
            // same error as a misspelt one.
            std::string m = v.is_string() ? v.get<std::string>() : "";
            if (m == "linear")
                fogMode = FogMode::Linear;
            else if (m == "exponential")
                fogMode = FogMode::Exponential;
            else if (m == "exponentialSquared")
                fogMode = FogMode::ExponentialSquared;
            else
                throw ContentError(where + ": expected linear, exponential or exponentialSquared");
        } else if (key == "fogColor") {
            fogColor = ReadColor(v, where);
        } else if (key == "fogDensity") {
            fogDensity = ReadNumber(v, where);
        } else if (key == "fogStartDistance") {
            fogStartDistance = ReadNumber(v, where);
        } else if (key == "fogEndDistance") {
            fogEndDistance = ReadNumber(v, where);
        } else if (key == "ambientLight") {
            ambientLight = ReadColor(v, where);
        } else {
            // Unknown keys are refused, so a typing mistake does not silently leave a default in
            // place.
            throw ContentError(where + ": unknown setting");
        }
    }
}

Json RenderSettings::ToJson() const {
    const char* mode = fogMode == FogMode::Linear        ? "linear"
                       : fogMode == FogMode::Exponential ? "exponential"
                                                         : "exponentialSquared";
    // Colours are written with all four components, even when they were read from three.
    return Json{{"fog", fog},
                {"fogMode", mode},
                {"fogColor", {fogColor.r, fogColor.g, fogColor.b, fogColor.a}},
                {"fogDensity", fogDensity},
                {"fogStartDistance", fogStartDistance},
                {"fogEndDistance", fogEndDistance},
                {"ambientLight", {ambientLight.r, ambientLight.g, ambientLight.b, ambientLight.a}}};
}

}  // namespace sb
