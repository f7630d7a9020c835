#pragma once
// Shared helpers for tests that drive a whole engine.
#include <memory>
#include <string>
#include <string_view>

#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace sb::test {

inline constexpr double kFrame = 1.0 / 60.0;

inline std::unique_ptr<Engine> MakeEngine(std::string contentDir = {}) {
    EngineOptions options;
    options.contentDir = std::move(contentDir);
    options.quietLog = true;
    return std::make_unique<Engine>(options);
}

// Builds the objects of a scene-file text into the engine's scene (awake and enabled at once).
inline void AddSceneText(Engine& engine, std::string_view text) {
    LoadedScene loaded = engine.content().LoadSceneText(text, "test");
    engine.scene().Adopt(std::move(loaded.objects));
}

inline void StepFrames(Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i)
        engine.Step(kFrame);
}

}  // namespace sb::test
