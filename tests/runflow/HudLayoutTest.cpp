/*
 * Loads one small scene into a fresh engine for each of three device generations, steps a single
 * frame and reads back what the HudLayout component wrote. The component sits on the meter's own
 * object and reaches the other HUD parts, the inset and the director through the paths in the
 * scene text. The expected numbers are the same in every pass, so a layout that depended on the
 * generation would fail here.
 */
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/core/Geometry.h"
#include "platform/render/ScreenTexture.h"
#include "run/StreakMeter.h"
#include "runflow/HudLayout.h"
#include "world/RunDirector.h"

namespace sb {
namespace {

constexpr const char* kScene = R"({"objects": [
  {"name": "DirectorObject", "components": [{"type": "RunDirector", "enabled": false}]},
  {"name": "Inset", "components": [{"type": "ScreenTexture"}]},
  {"name": "Hud", "children": [
    {"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"},
    {"name": "Meter", "components": [{"type": "StreakMeter"}, {"type": "HudLayout",
      "hudObjectA": "/Hud/A", "hudObjectB": "/Hud/B", "hudObjectC": "/Hud/C", "hudObjectD": "/Hud/D",
      "insetObject": "/Inset", "directorObject": "/DirectorObject", "meterObject": "/Hud/Meter"}]}]}
]})";

// Whatever the device, the layout class 2 goes to the meter and the director, and the HUD takes
// the one layout (spot checks: the layout's own object and the inset).
TEST(HudLayoutTest, WritesLayoutClassTwoAndPlacesTheHud) {
    // The generation is an engine option given at construction, so each value needs its own
    // engine.
    for (int generation : {0, 7, 13}) {
        EngineOptions options;
        options.quietLog = true;
        options.deviceGeneration = generation;
        Engine engine(options);
        test::AddSceneText(engine, kScene);
        // One frame is enough: the layout must be in place after it.
        engine.Step(test::kFrame);
        Scene& s = engine.scene();
        EXPECT_EQ(s.Find("DirectorObject")->GetComponent<RunDirector>()->deviceClass, 2);
        EXPECT_EQ(s.Find("Hud/Meter")->GetComponent<StreakMeter>()->layoutClass, 2);
        const Transform& self = s.Find("Hud/Meter")->transform();
        EXPECT_FLOAT_EQ(self.localPosition().x, -2.059f);
        EXPECT_FLOAT_EQ(self.localScale().y, 0.942f);
        EXPECT_FLOAT_EQ(s.Find("Hud/D")->transform().localScale().x, 2.322f);
        EXPECT_EQ(s.Find("Inset")->GetComponent<ScreenTexture>()->pixelInset(),
                  (Rect{603.0f, 27.0f, 165.0f, 104.0f}));
    }
}

}  // namespace
}  // namespace sb
