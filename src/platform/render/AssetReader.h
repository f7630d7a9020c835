#pragma once
// Reads the fields of one JSON object in a render asset file (mesh, texture, material) and raises
// ContentError naming the file and the field path on bad input, e.g.
// "content/textures/Sky.texture.json: layers[1].stops: expected at least 2 colours".
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Json.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace sb {

class AssetReader {
public:
    // `object` must outlive the reader. `path` is the field path of `object` inside the file.
    AssetReader(const Json& object, std::string_view source, std::string path = {});

    const Json& json() const { return *object_; }
    std::string_view source() const { return source_; }
    // "path.field" (or "field" at the top level).
    std::string FieldPath(std::string_view field) const;
    [[noreturn]] void Fail(std::string_view field, std::string_view message) const;

    // Fails unless the value is an object whose keys are all in `known`.
    void RequireObject() const;
    void CheckKeys(std::initializer_list<std::string_view> known) const;
    void CheckKeys(const std::vector<std::string_view>& known) const;
    bool Has(std::string_view key) const { return object_->contains(key); }
    // The reader for the object at `key`, or the `index`th element of the array at `key`.
    AssetReader Child(std::string_view key) const;
    AssetReader Element(std::string_view key, size_t index) const;

    float Float(std::string_view key) const;
    float Float(std::string_view key, float fallback) const;
    float Positive(std::string_view key, float fallback) const;
    int Int(std::string_view key, int lo, int hi) const;
    int Int(std::string_view key, int fallback, int lo, int hi) const;
    bool Bool(std::string_view key, bool fallback) const;
    std::string String(std::string_view key) const;
    std::string String(std::string_view key, std::string_view fallback) const;
    Color ColorField(std::string_view key) const;
    Color ColorField(std::string_view key, const Color& fallback) const;
    Vector2 Vector2Field(std::string_view key, const Vector2& fallback) const;
    Vector3 Vector3Field(std::string_view key, const Vector3& fallback) const;
    Vector4 Vector4Field(std::string_view key) const;
    // The array at `key` (required), with at least `minSize` elements.
    const Json& Array(std::string_view key, size_t minSize) const;

    // A colour value: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa". `field` names
    // the value in an error.
    Color ParseColor(const Json& value, std::string_view field) const;
    // N numbers; `field` names the value in an error.
    void ParseFloats(const Json& value, std::string_view field, float* out, size_t count) const;

    // The asset name of a content file: its file name without folder and `suffix`
    // ("content/meshes/Car.mesh.json" with ".mesh.json" gives "Car").
    static std::string NameFromSource(std::string_view source, std::string_view suffix);

private:
    const Json& Required(std::string_view key) const;

    const Json* object_;
    std::string_view source_;
    std::string path_;
};

}  // namespace sb
