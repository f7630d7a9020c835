#pragma once
// A shader as the render state sees it: a name, the fixed-function state the desktop backend sets
// for it, and its properties with their default values. No program code here; ShaderLibrary.h
// says how the desktop renderer maps names to its programs.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"

namespace sb {

enum class BlendMode { Opaque, AlphaBlend, Additive };
enum class CullMode { Back, Front, Off };

class Shader {
public:
    // Render queues: lower draws first; from kTransparentQueue on, back to front.
    static constexpr int kGeometryQueue = 2000;
    static constexpr int kTransparentQueue = 3000;
    static constexpr int kOverlayQueue = 4000;

    struct Desc {
        std::string name;
        BlendMode blend = BlendMode::Opaque;
        bool zWrite = true;
        bool zTest = true;  // false: always passes
        CullMode cull = CullMode::Back;
        bool lit = false;
        int renderQueue = kGeometryQueue;
        // Declared properties and their defaults; textures default to none.
        std::map<std::string, Color, std::less<>> colors;
        std::map<std::string, float, std::less<>> floats;
        std::map<std::string, Vector4, std::less<>> vectors;
        std::vector<std::string> textures;
        // A float property that scales the drawn alpha (declared in `floats`, default 1), or
        // empty: what fades a blended shader's material without touching its colour.
        std::string opacityFloat;
    };

    explicit Shader(Desc desc) : desc_(std::move(desc)) {}

    const std::string& name() const { return desc_.name; }
    BlendMode blend() const { return desc_.blend; }
    bool zWrite() const { return desc_.zWrite; }
    bool zTest() const { return desc_.zTest; }
    CullMode cull() const { return desc_.cull; }
    bool lit() const { return desc_.lit; }
    int renderQueue() const { return desc_.renderQueue; }
    const std::string& opacityFloat() const { return desc_.opacityFloat; }
    const Desc& desc() const { return desc_; }

    bool HasProperty(std::string_view property) const;
    // Defaults of undeclared properties: white, 0, zero vector.
    Color DefaultColor(std::string_view property) const;
    float DefaultFloat(std::string_view property) const;
    Vector4 DefaultVector(std::string_view property) const;

private:
    Desc desc_;
};

}  // namespace sb
