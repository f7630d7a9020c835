/*
 * Stores a material's property values by name, in separate maps for colours, floats, vectors and
 * textures, next to the shader they belong to. Colour, float and vector getters try the material's
 * own map first, then the shader's default, then a fixed value; texture getters skip the shader.
 * Setters and assignments raise version_, so code that remembers an earlier number can tell that
 * something changed. FromJson fills a new material through these setters, and Describe writes the
 * current state out as JSON.
 */
#include "platform/render/Material.h"

#include <cmath>

#include <algorithm>

#include <fmt/format.h>

#include "platform/render/AssetReader.h"
#include "platform/render/ShaderLibrary.h"

namespace sb {

Material::Material(std::shared_ptr<const Shader> shader, std::string name)
    : name_(std::move(name)), shader_(std::move(shader)) {
    // Reads the name through the member, because the parameter has already been moved from.
    if (shader_) shaderName_ = shader_->name();
}

Material& Material::operator=(const Material& other) {
    if (this == &other) return *this;
    uint64_t version = version_;
    name_ = other.name_;
    shader_ = other.shader_;
    shaderName_ = other.shaderName_;
    renderQueue_ = other.renderQueue_;
    colors_ = other.colors_;
    floats_ = other.floats_;
    vectors_ = other.vectors_;
    textures_ = other.textures_;
    // The result is above both old versions, so a version remembered from either material no
    // longer matches: 5 assigned from 3 gives 6. Copying other's number could repeat one this
    // object already had.
    version_ = std::max(version, other.version_) + 1;
    return *this;
}

Material& Material::operator=(Material&& other) {
    if (this == &other) return *this;
    // Same rule as in copy assignment: versions 2 and 7 give 8.
    uint64_t version = std::max(version_, other.version_) + 1;
    name_ = std::move(other.name_);
    shader_ = std::move(other.shader_);
    shaderName_ = std::move(other.shaderName_);
    renderQueue_ = other.renderQueue_;
    colors_ = std::move(other.colors_);
    floats_ = std::move(other.floats_);
    vectors_ = std::move(other.vectors_);
    textures_ = std::move(other.textures_);
    version_ = version;
    return *this;
}

void Material::SetName(std::string name) {
    name_ = std::move(name);
    ++version_;
}

// Property values set earlier stay in place under the new shader. A null shader also clears the
// name.
void Material::SetShader(std::shared_ptr<const Shader> shader) {
    shader_ = std::move(shader);
    shaderName_ = shader_ ? shader_->name() : std::string();
    ++version_;
}

int Material::renderQueue() const {
    // A negative value means no queue was set on the material, so the shader decides.
    if (renderQueue_ >= 0) return renderQueue_;
    return shader_ ? shader_->renderQueue() : Shader::kGeometryQueue;
}

void Material::SetRenderQueue(int queue) {
    // Any negative queue is stored as -1, which hands the choice back to the shader.
    renderQueue_ = queue < 0 ? -1 : queue;
    ++version_;
}

void Material::SetColor(std::string_view property, const Color& value) {
    colors_.insert_or_assign(std::string(property), value);
    // The version goes up even when the value is the same as before.
    ++version_;
}

Color Material::GetColor(std::string_view property) const {
    auto it = colors_.find(property);
    if (it != colors_.end()) return it->second;
    return shader_ ? shader_->DefaultColor(property) : Color::white();
}

void Material::SetFloat(std::string_view property, float value) {
    floats_.insert_or_assign(std::string(property), value);
    ++version_;
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    if (it != floats_.end()) return it->second;
    return shader_ ? shader_->DefaultFloat(property) : 0.0f;
}

void Material::SetVector(std::string_view property, const Vector4& value) {
    vectors_.insert_or_assign(std::string(property), value);
    ++version_;
}

Vector4 Material::GetVector(std::string_view property) const {
    auto it = vectors_.find(property);
    if (it != vectors_.end()) return it->second;
    return shader_ ? shader_->DefaultVector(property) : Vector4{};
}

// For writers only: it raises the version and creates a missing slot, and the caller then writes
// through the reference. Setting just an offset therefore makes a slot that has no texture.
Material::TextureSlot& Material::Slot(std::string_view property) {
    ++version_;
    auto it = textures_.find(property);
    if (it != textures_.end()) return it->second;
    return textures_.emplace(std::string(property), TextureSlot{}).first->second;
}

// The read-only counterpart of Slot: it creates nothing and leaves the version alone. The pointer
// leads into textures_, so it should not be kept across changes to the material.
const Material::TextureSlot* Material::FindSlot(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : &it->second;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    Slot(property).texture = std::move(texture);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    const TextureSlot* slot = FindSlot(property);
    // Null can mean either that there is no slot or that the slot has only an offset or scale.
    return slot ? slot->texture : nullptr;
}

void Material::SetTextureOffset(std::string_view property, const Vector2& offset) {
    Slot(property).offset = offset;
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    const TextureSlot* slot = FindSlot(property);
    return slot ? slot->offset : Vector2::zero();
}

void Material::SetTextureScale(std::string_view property, const Vector2& scale) {
    Slot(property).scale = scale;
}

Vector2 Material::GetTextureScale(std::string_view property) const {
    const TextureSlot* slot = FindSlot(property);
    // Without a slot, scale one and offset zero leave texture coordinates unchanged.
    return slot ? slot->scale : Vector2::one();
}

// A texture slot counts even if only its offset or scale was set.
bool Material::HasProperty(std::string_view property) const {
    return colors_.contains(property) || floats_.contains(property) ||
           vectors_.contains(property) || textures_.contains(property) ||
           (shader_ && shader_->HasProperty(property));
}

std::shared_ptr<Material> Material::FromJson(const Json& definition, std::string_view source,
                                             const TextureLookup& textureLookup,
                                             const ShaderLibrary* shaders) {
    AssetReader root(definition, source);
    root.CheckKeys({"shader", "renderQueue", "colors", "floats", "vectors", "textures"});
    auto material =
        std::make_shared<Material>(nullptr, AssetReader::NameFromSource(source, ".material.json"));

    std::string shaderName = root.String("shader");
    if (shaders) {
        auto shader = shaders->Find(shaderName);
        if (!shader) root.Fail("shader", fmt::format("unknown shader '{}'", shaderName));
        material->SetShader(std::move(shader));
    } else {
        // Without a library only the name is kept. shader_ stays null, so getters use their fixed
        // fallbacks and an unset queue reads as kGeometryQueue.
        material->shaderName_ = shaderName;
    }
    // When the key is absent no queue is set here, which leaves the shader's own queue in force.
    if (root.Has("renderQueue")) material->SetRenderQueue(root.Int("renderQueue", 0, 5000));

    // Every property map is an object of property name -> value.
    auto each = [&](std::string_view key, auto&& read) {
        // Each map is optional; an absent one adds no values.
        if (!root.Has(key)) return;
        AssetReader map = root.Child(key);
        for (const auto& item : map.json().items())
            read(map, item.key(), item.value());
    };
    each("colors", [&](const AssetReader& map, const std::string& name, const Json&) {
        material->SetColor(name, map.ColorField(name));
    });
    each("floats", [&](const AssetReader& map, const std::string& name, const Json&) {
        material->SetFloat(name, map.Float(name));
    });
    each("vectors", [&](const AssetReader& map, const std::string& name, const Json&) {
        material->SetVector(name, map.Vector4Field(name));
    });
    // A texture is given either as a plain id string or as an object with texture, offset and
    // scale.
    each("textures", [&](const AssetReader& map, const std::string& name, const Json& value) {
        auto texture = [&](const AssetReader& at, std::string_view field, const std::string& id) {
            // With an empty lookup every id counts as unknown, so a definition that names a
            // texture ends in Fail.
            std::shared_ptr<Texture> t = textureLookup ? textureLookup(id) : nullptr;
            if (!t) at.Fail(field, fmt::format("unknown texture '{}'", id));
            material->SetTexture(name, std::move(t));
        };
        if (value.is_string()) {
            texture(map, name, value.get<std::string>());
            return;
        }
        AssetReader slot = map.Child(name);
        slot.CheckKeys({"texture", "offset", "scale"});
        if (slot.Has("texture")) texture(slot, "texture", slot.String("texture"));
        // Both are set even when absent from the object, so an empty object still creates a slot,
        // with no texture and default placement.
        material->SetTextureOffset(name, slot.Vector2Field("offset", Vector2::zero()));
        material->SetTextureScale(name, slot.Vector2Field("scale", Vector2::one()));
    });
    return material;
}

// Lists only values held by the material, not the shader's defaults. The queue is the exception:
// it is the effective one, after the fallback to the shader.
Json Material::Describe() const {
    // JSON has no form for infinity or NaN, so these are written as null.
    auto number = [](float f) { return std::isfinite(f) ? Json(f) : Json(nullptr); };
    Json d = Json::object();
    d["name"] = name_;
    d["shader"] = shaderName();
    d["renderQueue"] = renderQueue();
    Json colors = Json::object();
    for (const auto& [k, c] : colors_)
        colors[k] = {number(c.r), number(c.g), number(c.b), number(c.a)};
    d["colors"] = std::move(colors);
    Json floats = Json::object();
    for (const auto& [k, f] : floats_)
        floats[k] = number(f);
    d["floats"] = std::move(floats);
    Json vectors = Json::object();
    for (const auto& [k, v] : vectors_)
        vectors[k] = {number(v.x), number(v.y), number(v.z), number(v.w)};
    d["vectors"] = std::move(vectors);
    Json textures = Json::object();
    for (const auto& [k, slot] : textures_) {
        // A slot without a texture is still listed, with null for the name, so its offset and
        // scale are not lost.
        textures[k] = {{"texture", slot.texture ? Json(slot.texture->name()) : Json(nullptr)},
                       {"offset", {number(slot.offset.x), number(slot.offset.y)}},
                       {"scale", {number(slot.scale.x), number(slot.scale.y)}}};
    }
    d["textures"] = std::move(textures);
    return d;
}

}  // namespace sb
