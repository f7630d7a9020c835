// The loading screens: the run's background picture by visit count and random draw, the
// overlay's square, the text cycle from two start alphas, and the level each one loads.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "frontend/LoadingScreenB.h"
#include "platform/core/Random.h"
#include "platform/core/ScriptedRandom.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/ScreenText.h"
#include "platform/render/ScreenTexture.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture.h"
#include "platform/services/BannerAds.h"
#include "platform/services/Services.h"
#include "shared/Identifiers.h"
#include "shared/PrefKeys.h"

namespace sb {
namespace {

std::string LoaderScene(const std::string& type, float startAlpha, bool textMesh) {
    const std::string text = textMesh ? R"({"type": "TextMesh"})" : R"({"type": "ScreenText"})";
    return R"({"objects": [
      {"name": "LoaderCamera", "components": [{"type": "Camera"},
        {"type": ")" +
           type + R"(", "overlayObject": "/Overlay", "textObject": "/Text", "overlayAlpha": )" +
           std::to_string(startAlpha) + R"(}]},
      {"name": "Overlay", "scale": [0, 0, 0], "components": [{"type": "ScreenTexture"}]},
      {"name": "Text", "components": [)" +
           text + R"(]}]})";
}

// The first three run loads show picture A and count up to 3; from the fourth on a draw of 4
// shows A and 1..3 show B, and the counter stays 3.
TEST(LoadingScreenTest, RunLoadingPictureByVisitsAndDraw) {
    struct Case {
        int visits, draw;  // draw: the scripted Range(1, 5) result, 0 when none is drawn
        bool pictureA;
        int visitsAfter;
    };
    const Case cases[] = {
        {0, 0, true, 1},  {2, 0, true, 3},  {3, 4, true, 3}, {3, 1, false, 3},
        {3, 3, false, 3}, {9, 2, false, 9},  // a stored value above 3 is left as it is
    };
    for (const Case& c : cases) {
        auto engine = test::MakeEngine();
        auto scripted = std::make_unique<ScriptedRandom>();
        if (c.draw) scripted->QueueInt(c.draw);
        ScriptedRandom& draws = *scripted;
        engine->random().SetSource(std::move(scripted));
        engine->prefs().SetInt(keys::RunLoadingVisits.name, c.visits);
        test::AddSceneText(*engine, LoaderScene("LoadingScreenB", 0.5f, true));
        auto* screen = engine->scene().Find("LoaderCamera")->GetComponent<LoadingScreenB>();
        screen->backgroundTextureA = std::make_shared<Texture>("A", 1, 1);
        screen->backgroundTextureB = std::make_shared<Texture>("B", 1, 1);
        engine->Step(test::kFrame);
        const auto& shown =
            engine->scene().Find("Overlay")->GetComponent<ScreenTexture>()->texture();
        EXPECT_EQ(shown, c.pictureA ? screen->backgroundTextureA : screen->backgroundTextureB)
            << "visits " << c.visits << " draw " << c.draw;
        EXPECT_EQ(engine->prefs().GetInt(keys::RunLoadingVisits.name), c.visitsAfter);
        EXPECT_EQ(draws.pendingInts(), 0u);
        // The banner at the top centre and the text in front of the camera, low on the screen.
        ASSERT_TRUE(engine->services().bannerAds().banner().has_value());
        EXPECT_EQ(engine->services().bannerAds().banner()->positionCode, 1);
        const Vector3 text = engine->scene().Find("Text")->transform().position();
        EXPECT_NEAR(text.z, 1.0f, 1e-4f);
        EXPECT_LT(text.y, 0.0f);
    }
}

// A square of half the screen width in the screen's centre.
TEST(LoadingScreenTest, OverlayInsetOnATallScreen) {
    auto engine = test::MakeEngine();
    engine->input().SetScreenSize(640, 1136);
    test::AddSceneText(*engine, LoaderScene("LoadingScreenA", 0.0f, false));
    engine->Step(test::kFrame);
    const Rect inset = engine->scene().Find("Overlay")->GetComponent<ScreenTexture>()->pixelInset();
    EXPECT_EQ(inset, (Rect{160, 408, 320, 320}));
}

// The texts cycle 1, 2, 3, 4, 1 ... each shown at least 0.3 s of game time; from a start alpha of
// 0.5 the cycle starts in the first frame, from 0 once the alpha passes 0.4 (about 1.6 s). The
// test content has no level to load, so the loader keeps running.
TEST(LoadingScreenTest, TextCycleFromTwoStartAlphas) {
    for (float startAlpha : {0.5f, 0.0f}) {
        auto engine = test::MakeEngine(SB_TEST_DATA_DIR "/content");
        test::AddSceneText(*engine, LoaderScene("LoadingScreenA", startAlpha, false));
        const ScreenText* text = engine->scene().Find("Text")->GetComponent<ScreenText>();
        std::vector<std::string> shown;
        std::vector<float> at;
        for (int frame = 0; frame < 240; ++frame) {
            engine->Step(test::kFrame);
            if (shown.empty() ? !text->text().empty() : text->text() != shown.back()) {
                shown.push_back(text->text());
                at.push_back(engine->time().time());
            }
        }
        ASSERT_GE(shown.size(), 5u) << "start alpha " << startAlpha;
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(shown[i], ids::LoadingTexts[i % 4]);
        for (size_t i = 1; i < at.size(); ++i)
            EXPECT_GT(at[i] - at[i - 1], 0.3f - 1e-4f);
        if (startAlpha >= 0.5f) {
            EXPECT_LT(at[0], 0.02f);
        } else {
            EXPECT_GT(at[0], 1.4f);
            EXPECT_LT(at[0], 1.8f);
        }
        const auto overlay = engine->scene().Find("Overlay")->GetComponent<ScreenTexture>();
        EXPECT_NEAR(overlay->color().a, 0.5f, 0.05f);
    }
}

// Each screen loads its own target in the background, and a missing overlay never starts the
// texts.
TEST(LoadingScreenTest, EachScreenLoadsItsTarget) {
    struct Case {
        const char* type;
        const char* target;
    };
    for (const Case& c :
         {Case{"LoadingScreenA", "MenuReturnScene"}, Case{"LoadingScreenB", "RunScene"},
          Case{"LoadingScreenC", "LoaderCTargetScene"}}) {
        auto engine = test::MakeEngine();
        std::vector<std::string> levels;
        engine->trace().SetListener([&levels](const Json& e) {
            if (e["kind"] == "level") levels.push_back(e["name"]);
        });
        std::string scene = LoaderScene(c.type, 0.5f, false);
        scene.replace(scene.find("\"/Overlay\""), 10, "null");
        test::AddSceneText(*engine, scene);
        engine->Step(test::kFrame);
        EXPECT_TRUE(engine->scene().Find("Text")->GetComponent<ScreenText>()->text().empty());
        test::StepFrames(*engine, 3);
        EXPECT_EQ(levels, std::vector<std::string>{c.target}) << c.type;
    }
}

}  // namespace
}  // namespace sb
