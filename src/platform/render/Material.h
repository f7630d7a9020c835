#pragma once
// A material: a shader and property values by property name. Renderers share materials through
// std::shared_ptr; a renderer's own copy is a plain copy (cheap: a few small maps), and changing
// the copy leaves the original as it was.
//
// The main colour is the property "_Color" (color()), the main texture "_MainTex"
// (mainTexture()). A property never set reads the shader's declared default, else white for
// colours, 0 for floats, a zero vector, no texture, texture offset (0, 0) and scale (1, 1);
// reading never adds a property.
//
// Material file (content/materials/NAME.material.json):
//   { "shader": "Lit/Diffuse", "renderQueue": 2000,
//     "colors": { "_Color": "#ffcc00" }, "floats": { "_RimPower": 2 },
//     "vectors": { "_Wind": [1, 0, 0, 0] },
//     "textures": { "_MainTex": "Road" } or { "_MainTex": { "texture": "Road",
//                   "offset": [0, 0], "scale": [1, 8] } } }
// Only "shader" is required; colours as [r, g, b(, a)] or "#rrggbb(aa)".
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Json.h"
#include "platform/core/Vector2.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace sb {

class ShaderLibrary;

class Material {
public:
    static constexpr const char* kColorProperty = "_Color";
    static constexpr const char* kMainTextureProperty = "_MainTex";

    struct TextureSlot {
        std::shared_ptr<Texture> texture;
        Vector2 offset = Vector2::zero();
        Vector2 scale = Vector2::one();
    };
    template <class T>
    using PropertyMap = std::map<std::string, T, std::less<>>;
    using TextureLookup = std::function<std::shared_ptr<Texture>(const std::string&)>;

    explicit Material(std::shared_ptr<const Shader> shader = nullptr, std::string name = {});
    Material(const Material&) = default;
    Material(Material&&) = default;
    // Assignment is a change of this material: its version moves on.
    Material& operator=(const Material& other);
    Material& operator=(Material&& other);

    const std::string& name() const { return name_; }
    void SetName(std::string name);

    // Null when the material names a shader that was never resolved (see FromJson).
    const std::shared_ptr<const Shader>& shader() const { return shader_; }
    const std::string& shaderName() const { return shaderName_; }
    void SetShader(std::shared_ptr<const Shader> shader);
    // Its own queue when set, else the shader's, else Shader::kGeometryQueue.
    int renderQueue() const;
    // A negative queue goes back to the shader's.
    void SetRenderQueue(int queue);

    void SetColor(std::string_view property, const Color& value);
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetVector(std::string_view property, const Vector4& value);
    Vector4 GetVector(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    void SetTextureOffset(std::string_view property, const Vector2& offset);
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, const Vector2& scale);
    Vector2 GetTextureScale(std::string_view property) const;
    // Set on this material or declared by its shader.
    bool HasProperty(std::string_view property) const;

    Color color() const { return GetColor(kColorProperty); }
    void SetColor(const Color& value) { SetColor(kColorProperty, value); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTextureProperty); }
    void SetMainTexture(std::shared_ptr<Texture> t) {
        SetTexture(kMainTextureProperty, std::move(t));
    }
    Vector2 mainTextureOffset() const { return GetTextureOffset(kMainTextureProperty); }
    void SetMainTextureOffset(const Vector2& v) { SetTextureOffset(kMainTextureProperty, v); }
    Vector2 mainTextureScale() const { return GetTextureScale(kMainTextureProperty); }
    void SetMainTextureScale(const Vector2& v) { SetTextureScale(kMainTextureProperty, v); }

    // Properties set on this material (not the shader's defaults), for the backend and dumps.
    const PropertyMap<Color>& colors() const { return colors_; }
    const PropertyMap<float>& floats() const { return floats_; }
    const PropertyMap<Vector4>& vectors() const { return vectors_; }
    const PropertyMap<TextureSlot>& textures() const { return textures_; }

    // Bumped by every change.
    uint64_t version() const { return version_; }
    // The material's state for the headless dump: name, shader, queue and every property set.
    Json Describe() const;

    // Reads a material file; named after `source` without folder and ".material.json". Texture
    // names go through `textureLookup` (nullptr: unknown). With `shaders` the shader name is
    // resolved and must exist; without, the material keeps the name only. Throws ContentError
    // naming `source` and the field.
    static std::shared_ptr<Material> FromJson(const Json& definition, std::string_view source,
                                              const TextureLookup& textureLookup,
                                              const ShaderLibrary* shaders = nullptr);

private:
    TextureSlot& Slot(std::string_view property);
    const TextureSlot* FindSlot(std::string_view property) const;

    std::string name_;
    std::shared_ptr<const Shader> shader_;
    std::string shaderName_;
    int renderQueue_ = -1;
    PropertyMap<Color> colors_;
    PropertyMap<float> floats_;
    PropertyMap<Vector4> vectors_;
    PropertyMap<TextureSlot> textures_;
    uint64_t version_ = 0;
};

}  // namespace sb
