#pragma once
// The small looks the shop's components put on scene objects they hold by transform: a material
// float on the object's renderer, the renderer (and collider) on or off, the text of a 3D text.
// A null transform, or one without the part, is left alone.
#include <string_view>

namespace sb {

class Transform;

class ShopLook {
public:
    // Sets `property` on the own material of `target`'s renderer.
    static void SetFloat(Transform* target, std::string_view property, float value);
    // The float `property` of `target`'s own material; `fallback` without a renderer.
    static float GetFloat(Transform* target, std::string_view property, float fallback);
    // Turns `target`'s renderer on or off, and its collider with it when `withCollider`.
    static void Show(Transform* target, bool on, bool withCollider);
    static bool Shown(Transform* target);
    // The text of `target`'s TextMesh.
    static void SetText(Transform* target, std::string_view text);
};

}  // namespace sb
