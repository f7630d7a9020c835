/*
 * Gives checked, typed access to one JSON object and turns bad input into a ContentError that says
 * where it is. Required getters fetch through Required() and then test the type; getters with a
 * fallback use it only when the key is absent, so a present but wrong value still throws. Child()
 * and Element() return readers with a longer path, which is how nested errors get their full
 * location. The constructor does not check that its value is an object, so call CheckKeys() or
 * RequireObject() on a top-level reader before relying on fallbacks.
 */
#include "platform/render/AssetReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "platform/core/ContentError.h"

namespace sb {

// The source name is held as a view and the JSON by pointer, so the text behind `source` must
// outlive the reader as well. Readers made by Child() and Element() borrow the same source.
AssetReader::AssetReader(const Json& object, std::string_view source, std::string path)
    : object_(&object), source_(source), path_(std::move(path)) {}

std::string AssetReader::FieldPath(std::string_view field) const {
    if (path_.empty()) return std::string(field);
    if (field.empty()) return path_;
    // An index attaches without a dot: "[2]" under "stops" gives "stops[2]", while "stops" under
    // "layers[1]" gives "layers[1].stops". An empty field names the object itself.
    if (field.front() == '[') return fmt::format("{}{}", path_, field);
    return fmt::format("{}.{}", path_, field);
}

void AssetReader::Fail(std::string_view field, std::string_view message) const {
    std::string at = FieldPath(field);
    // Both parts are empty for the root object, and the message then follows the file name
    // directly.
    if (at.empty()) throw ContentError(fmt::format("{}: {}", source_, message));
    throw ContentError(fmt::format("{}: {}: {}", source_, at, message));
}

void AssetReader::RequireObject() const {
    if (!object_->is_object()) Fail("", "expected an object");
}

void AssetReader::CheckKeys(std::initializer_list<std::string_view> known) const {
    CheckKeys(std::vector<std::string_view>(known));
}

void AssetReader::CheckKeys(const std::vector<std::string_view>& known) const {
    // Needed before the loop because items() also walks arrays, with indices as keys; an array
    // would be reported as having an unknown field "0", and an empty one would pass.
    RequireObject();
    for (const auto& item : object_->items()) {
        if (std::find(known.begin(), known.end(), item.key()) == known.end()) {
            Fail(item.key(), "unknown field");
        }
    }
}

const Json& AssetReader::Required(std::string_view key) const {
    // find() on a value that is not an object just returns end(), so without this check the error
    // would blame a missing field. The returned reference points into the caller's JSON and lives
    // as long as it does.
    RequireObject();
    auto it = object_->find(key);
    if (it == object_->end()) Fail(key, "missing field");
    return *it;
}

AssetReader AssetReader::Child(std::string_view key) const {
    AssetReader child(Required(key), source_, FieldPath(key));
    // Checked on the child, not on this reader, so that the error carries the child's path.
    child.RequireObject();
    return child;
}

AssetReader AssetReader::Element(std::string_view key, size_t index) const {
    const Json& array = Required(key);
    // The index test has to precede array[index], because the JSON library's const operator[] does
    // not check bounds.
    if (!array.is_array() || index >= array.size()) Fail(key, "expected an array");
    AssetReader element(array[index], source_, fmt::format("{}[{}]", FieldPath(key), index));
    element.RequireObject();
    return element;
}

float AssetReader::Float(std::string_view key) const {
    const Json& v = Required(key);
    if (!v.is_number() || !std::isfinite(v.get<double>())) Fail(key, "expected a number");
    return v.get<float>();
}

float AssetReader::Float(std::string_view key, float fallback) const {
    return Has(key) ? Float(key) : fallback;
}

float AssetReader::Positive(std::string_view key, float fallback) const {
    float v = Float(key, fallback);
    // The fallback goes through this test as well, so a fallback of 0 fails when the key is
    // absent. Written as a negation, the test also rejects NaN.
    if (!(v > 0.0f)) Fail(key, fmt::format("must be greater than 0, got {}", v));
    return v;
}

int AssetReader::Int(std::string_view key, int lo, int hi) const {
    const Json& v = Required(key);
    // Goes by how the number is written: 3 is accepted, 3.0 is stored as a float and refused.
    if (!v.is_number_integer()) Fail(key, "expected a whole number");
    auto n = v.get<long long>();
    // The range is tested before narrowing. 5000000000 is refused here, where a cast to a 32-bit
    // int would have given 705032704.
    if (n < lo || n > hi) Fail(key, fmt::format("must be between {} and {}, got {}", lo, hi, n));
    return static_cast<int>(n);
}

int AssetReader::Int(std::string_view key, int fallback, int lo, int hi) const {
    // Unlike Positive(), the fallback is returned without a range check, so it may lie outside
    // lo..hi to mark an absent field.
    return Has(key) ? Int(key, lo, hi) : fallback;
}

bool AssetReader::Bool(std::string_view key, bool fallback) const {
    if (!Has(key)) return fallback;
    const Json& v = Required(key);
    if (!v.is_boolean()) Fail(key, "expected true or false");
    return v.get<bool>();
}

std::string AssetReader::String(std::string_view key) const {
    const Json& v = Required(key);
    if (!v.is_string()) Fail(key, "expected a string");
    return v.get<std::string>();
}

std::string AssetReader::String(std::string_view key, std::string_view fallback) const {
    return Has(key) ? String(key) : std::string(fallback);
}

void AssetReader::ParseFloats(const Json& value, std::string_view field, float* out,
                              size_t count) const {
    // The length must match exactly, and `out` needs room for `count` floats. On a bad later
    // element the earlier ones are already written, but the exception keeps callers from using
    // them.
    if (!value.is_array() || value.size() != count) {
        Fail(field, fmt::format("expected {} numbers", count));
    }
    for (size_t i = 0; i < count; ++i) {
        if (!value[i].is_number() || !std::isfinite(value[i].get<double>())) {
            Fail(field, fmt::format("expected {} numbers", count));
        }
        out[i] = value[i].get<float>();
    }
}

Color AssetReader::ParseColor(const Json& value, std::string_view field) const {
    constexpr std::string_view kExpected =
        "expected a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\" / \"#rrggbbaa\"";
    if (value.is_string()) {
        const auto& s = value.get_ref<const std::string&>();
        bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                   std::all_of(s.begin() + 1, s.end(), [](char c) {
                       // The cast matters because isxdigit is undefined for negative values, which
                       // a plain char can hold for non-ASCII text.
                       return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                   });
        if (!hex) Fail(field, kExpected);
        // Reads the two hex digits starting at `at`. "#ff8000" gives 255/255 = 1, 128/255 = about
        // 0.502 and 0, with alpha 1 because there is no fourth pair. The hex test above is what
        // keeps strtol from quietly reading bad digits as 0.
        auto byte = [&](size_t at) {
            return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
        };
        return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    }
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) Fail(field, kExpected);
    // Alpha starts at 1 and keeps that value when the array has three numbers. The size check
    // above also keeps ParseFloats() inside these four slots.
    float c[4] = {0, 0, 0, 1};
    ParseFloats(value, field, c, value.size());
    return {c[0], c[1], c[2], c[3]};
}

Color AssetReader::ColorField(std::string_view key) const {
    return ParseColor(Required(key), key);
}

Color AssetReader::ColorField(std::string_view key, const Color& fallback) const {
    return Has(key) ? ColorField(key) : fallback;
}

Vector2 AssetReader::Vector2Field(std::string_view key, const Vector2& fallback) const {
    if (!Has(key)) return fallback;
    float v[2];
    ParseFloats(Required(key), key, v, 2);
    return {v[0], v[1]};
}

Vector3 AssetReader::Vector3Field(std::string_view key, const Vector3& fallback) const {
    if (!Has(key)) return fallback;
    float v[3];
    ParseFloats(Required(key), key, v, 3);
    return {v[0], v[1], v[2]};
}

Vector4 AssetReader::Vector4Field(std::string_view key) const {
    float v[4];
    ParseFloats(Required(key), key, v, 4);
    return {v[0], v[1], v[2], v[3]};
}

const Json& AssetReader::Array(std::string_view key, size_t minSize) const {
    const Json& v = Required(key);
    if (!v.is_array()) Fail(key, "expected an array");
    if (v.size() < minSize) Fail(key, fmt::format("expected at least {} entries", minSize));
    return v;
}

std::string AssetReader::NameFromSource(std::string_view source, std::string_view suffix) {
    auto slash = source.find_last_of('/');
    std::string_view file = slash == std::string_view::npos ? source : source.substr(slash + 1);
    // The strict comparison keeps a file named exactly like the suffix from ending up with an
    // empty name. A name without the suffix is returned whole, extension included.
    if (file.size() > suffix.size() && file.ends_with(suffix)) {
        file.remove_suffix(suffix.size());
    }
    return std::string(file);
}

}  // namespace sb
