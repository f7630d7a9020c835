#pragma once
// The shaders the content refers to by name. One library per engine (no global lookup).
//
// Built-in table (blend, depth, cull, queue; properties):
//   Unlit/Color          opaque, back faces culled, 2000; _Color
//   Unlit/Texture        opaque, 2000; _MainTex
//   Unlit/Transparent    alpha blend, no z-write, 3000; _Color, _MainTex
//   Lit/Diffuse          opaque, lit, 2000; _Color, _MainTex
//   Lit/Transparent      alpha blend, lit, no z-write, 3000; _Color, _MainTex
//   Particles/Additive   additive, no z-write, no culling, 3000; _Color, _MainTex
//   Particles/Alpha      alpha blend, no z-write, no culling, 3000; _Color, _MainTex
//   UI/Default           alpha blend, no depth test or write, no culling, 4000; _Color, _MainTex
//   UI/Text              as UI/Default; _MainTex is a font atlas (coverage in alpha)
//   Custom/Shield        additive, no z-write, no culling, 3000; _Color, _MainTex,
//                        _RimPower (rim falloff exponent, 3), _Speed (uv scroll, units/s, 1)
// The desktop renderer keeps one GL program per family: unlit, lit (ambient plus one
// directional light, with fog), text (atlas alpha times colour) and shield (rim glow with
// scrolling _MainTex); a name picks its program by the part before the '/' ("Lit" → lit,
// "UI/Text" → text, "Custom/Shield" → shield, everything else → unlit) and sets blending, depth and
// culling from the Shader. Every program multiplies _MainTex (white when none) by _Color and the
// vertex colour (white when the mesh has none).
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/Shader.h"

namespace sb {

class ShaderLibrary {
public:
    // A library holding the built-in table.
    ShaderLibrary();

    // The shader called `name`, or nullptr; the caller logs an unknown name.
    std::shared_ptr<const Shader> Find(std::string_view name) const;
    // Adds or replaces a shader under its name.
    void Add(std::shared_ptr<const Shader> shader);
    std::vector<std::string> names() const;

    // Prepares every shader for first use. Nothing to do without a GPU; counted so the start-up
    // sequence can be checked.
    void WarmUp() { ++warmUpCount_; }
    int warmUpCount() const { return warmUpCount_; }

private:
    std::unordered_map<std::string, std::shared_ptr<const Shader>> shaders_;
    int warmUpCount_ = 0;
};

}  // namespace sb
