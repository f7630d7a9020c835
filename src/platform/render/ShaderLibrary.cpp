/*
 * Builds the built-in shader descriptions in layers and stores them by name. Blended() starts from
 * Opaque() and Overlay() from Blended(), each overriding only the state that differs, so a change
 * in an inner helper reaches every shader built on it. The constructor passes each finished
 * description through Add(), the same path later additions take.
 */
#include "platform/render/ShaderLibrary.h"

#include <algorithm>

namespace sb {

namespace {

// Blending, depth, culling and queue keep the Desc defaults: opaque, depth test and write on, back
// faces culled, queue 2000.
Shader::Desc Opaque(std::string name, bool lit, bool color, bool texture) {
    Shader::Desc d;
    d.name = std::move(name);
    d.lit = lit;
    if (color) d.colors["_Color"] = Color::white();
    if (texture) d.textures.push_back("_MainTex");
    return d;
}

Shader::Desc Blended(std::string name, BlendMode blend, bool lit, CullMode cull) {
    Shader::Desc d = Opaque(std::move(name), lit, true, true);
    d.blend = blend;
    // A see-through surface that wrote depth would hide things behind it that are drawn later.
    d.zWrite = false;
    d.cull = cull;
    d.renderQueue = Shader::kTransparentQueue;
    return d;
}

Shader::Desc Overlay(std::string name) {
    Shader::Desc d = Blended(std::move(name), BlendMode::AlphaBlend, false, CullMode::Off);
    d.zTest = false;
    // Must follow the Blended() call, which has already set the queue to 3000.
    d.renderQueue = Shader::kOverlayQueue;
    return d;
}

}  // namespace

ShaderLibrary::ShaderLibrary() {
    // The fades the game's components drive: row icons and previews through "FloatPropertyA",
    // 3D texts through "FloatPropertyB".
    auto fading = [](Shader::Desc d, const char* property) {
        d.opacityFloat = property;
        // The default of 1 leaves the alpha unscaled until a material lowers it.
        d.floats[property] = 1.0f;
        return d;
    };
    Shader::Desc shield = Blended("Custom/Shield", BlendMode::Additive, false, CullMode::Off);
    shield.floats["_RimPower"] = 3.0f;
    shield.floats["_Speed"] = 1.0f;
    // Props that can burn: "FloatPropertyD" rises as they heat; the burn then fades them out
    // through "FloatPropertyF".
    Shader::Desc burnable = Opaque("Lit/Burnable", true, true, true);
    // This shader is opaque and declares no fade; "FloatPropertyF" is declared by "Lit/Burn" in
    // the list below.
    burnable.floats["FloatPropertyD"] = 1.0f;
    // Elements of a bare braced list are const; copying them into a vector lets the loop move each
    // description out.
    for (Shader::Desc& d : std::vector<Shader::Desc>{
             Opaque("Unlit/Color", false, true, false), Opaque("Unlit/Texture", false, false, true),
             fading(Blended("Unlit/Transparent", BlendMode::AlphaBlend, false, CullMode::Back),
                    "FloatPropertyA"),
             Opaque("Lit/Diffuse", true, true, true),
             fading(Blended("Lit/Transparent", BlendMode::AlphaBlend, true, CullMode::Back),
                    "FloatPropertyA"),
             Blended("Particles/Additive", BlendMode::Additive, false, CullMode::Off),
             Blended("Particles/Alpha", BlendMode::AlphaBlend, false, CullMode::Off),
             Overlay("UI/Default"), fading(Overlay("UI/Text"), "FloatPropertyB"), shield, burnable,
             fading(Blended("Lit/Burn", BlendMode::AlphaBlend, true, CullMode::Back),
                    "FloatPropertyF")}) {
        Add(std::make_shared<const Shader>(std::move(d)));
    }
}

std::shared_ptr<const Shader> ShaderLibrary::Find(std::string_view name) const {
    // The map is keyed by std::string without a transparent hash, so the view has to be turned
    // into a string first.
    auto it = shaders_.find(std::string(name));
    return it == shaders_.end() ? nullptr : it->second;
}

// The shader must not be null, as its name is read at once. Replacing an entry leaves the old
// shader alive for whoever still holds it from Find().
void ShaderLibrary::Add(std::shared_ptr<const Shader> shader) {
    std::string name = shader->name();
    shaders_[name] = std::move(shader);
}

std::vector<std::string> ShaderLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, shader] : shaders_)
        out.push_back(name);
    // An unordered_map has no dependable iteration order; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace sb
