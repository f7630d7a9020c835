#pragma once
// Scene-wide rendering settings: fog and ambient light. Each scene file may set them; a level
// load resets them to the scene's values.
#include "platform/core/Color.h"
#include "platform/core/Json.h"

namespace sb {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

class RenderSettings {
public:
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    Color ambientLight{0.4f, 0.4f, 0.4f, 1.0f};

    // Reads the "render" block of a scene file; absent values take the defaults above.
    void Load(const Json& j, std::string_view source);
    Json ToJson() const;
};

}  // namespace sb
