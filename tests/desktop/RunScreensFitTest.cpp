// The run's screens as a player meets them in a window of any shape: RunScene drives through the
// desktop's mouse mapping in a 640 × 960, a wide 1000 × 600 and a tall 400 × 900 window. The game
// view is 640 × 960 pixels in every window (fitted with bars), so every text and button each
// overlay camera draws must lie wholly inside it, and a click at a button's drawn centre, mapped
// from the window through the fitted view, must press that button. Rectangles come from the
// render state (renderer bounds seen through their cameras, screen-texture rectangles), not from
// pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "TestEngine.h"
#include "desktop/DesktopRunDriver.h"
#include "desktop/SdlEvents.h"
#include "platform/core/Time.h"
#include "platform/desktop/DesktopInput.h"
#include "platform/input/GameView.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenTexture.h"
#include "platform/render/TextMesh.h"
#include "run/PlayerRunController.h"
#include "run/RoadBot.h"
#include "run/SecondChancePrompt.h"
#include "shared/Identifiers.h"
#include "shared/PrefKeys.h"

namespace sb {
namespace {

using test::kFrame;

// RunScene's HUD camera, its pause button, the distance banner and the results camera.
constexpr std::string_view kHudCamera = "HudCameraObject";
constexpr std::string_view kPauseButton = "HudInsetObject";
constexpr std::string_view kBanner = "MilestonePanelObject";
constexpr std::string_view kResultsCamera = "ResultsCameraObject";

struct WindowSize {
    int width, height;
};

// The drawn rectangle (game-view pixels) of world box `lo`..`hi` through `camera`; `ok` false
// when part of it lies behind the camera's near plane.
Rect Projected(const Camera& camera, const Vector3& lo, const Vector3& hi, bool& ok) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    ok = true;
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const Vector3 p = camera.WorldToScreenPoint(corner);
        if (p.z < camera.nearClipPlane()) ok = false;
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

bool Inside(const Rect& r, const Rect& view) {
    constexpr float kSlack = 0.5f;  // rounding of a rectangle that exactly fills the view
    return r.x >= view.x - kSlack && r.y >= view.y - kSlack && r.xMax() <= view.xMax() + kSlack &&
           r.yMax() <= view.yMax() + kSlack;
}

class RunScreensFitTest : public ::testing::TestWithParam<WindowSize>,
                          protected test::DesktopRunDriver {
protected:
    void Start(int secondChances) {
        engine = test::MakeEngine();
        const WindowSize w = GetParam();
        mapper.SetViewport(w.width, w.height, w.width, w.height);
        engine->input().SetScreenSize(GameView::kWidth, GameView::kHeight);
        engine->input().SetMousePresent(true);
        engine->prefs().SetInt(keys::SecondChanceCount.name, secondChances);
        engine->prefs().SetInt(keys::RunIntroStep.name, 6);  // a normal run, not the intro
        engine->scene().LoadLevel(ids::RunScene);
        Frames(120);  // past the set-up, the fog ease and the first HUD placements
        run = engine->scene().Find(ids::PlayerObject)->GetComponent<PlayerRunController>();
        ASSERT_NE(run, nullptr);
    }

    // A click of the left button at game-view pixel `p`, sent as window points of this window.
    void ClickAt(const Vector2& p) {
        const WindowSize w = GetParam();
        const Vector2 d = GameView::ToDrawable(GameView::Fit(w.width, w.height), p);
        const int x = static_cast<int>(std::lround(d.x));
        const int y = w.height - 1 - static_cast<int>(std::lround(d.y));
        Frame({test::MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y)});
        Frame({test::MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y)});
    }

    Camera& CameraOf(std::string_view objectName) {
        GameObject* object = engine->scene().Find(objectName);
        Camera* camera = object ? object->GetComponent<Camera>() : nullptr;
        if (!camera) throw std::runtime_error("no camera on " + std::string(objectName));
        return *camera;
    }

    // The drawn rectangle of `object`'s renderer through `camera`.
    static Rect DrawnRect(const Camera& camera, const Transform* object) {
        EXPECT_NE(object, nullptr);
        const Renderer* renderer = object ? object->gameObject().GetComponent<Renderer>() : nullptr;
        EXPECT_NE(renderer, nullptr);
        if (!renderer) return {};
        const Renderer::Bounds b = renderer->bounds();
        bool ok = false;
        const Rect r = Projected(camera, b.min, b.max, ok);
        EXPECT_TRUE(ok) << object->gameObject().path() << " reaches behind its camera";
        return r;
    }

    // Every enabled renderer that `camera` draws (of its layers in `layers`) and that shows at
    // least in part lies wholly in its view; texts with no text and backdrops that cover the
    // whole view are skipped. Returns how many
    // were checked.
    int ExpectWhollyInView(const Camera& camera, uint32_t layers = ~0u) {
        EXPECT_TRUE(camera.enabled()) << camera.gameObject().path();
        const Rect view = camera.pixelRect();
        int checked = 0;
        for (Renderer* renderer : engine->scene().FindObjectsOfType<Renderer>()) {
            const GameObject& object = renderer->gameObject();
            if (!renderer->enabled() || !object.activeInHierarchy()) continue;
            if (!camera.DrawsLayer(object.layer) || !((layers >> object.layer) & 1u)) continue;
            if (const TextMesh* text = object.GetComponent<TextMesh>()) {
                if (text->text().empty()) continue;
            }
            const Renderer::Bounds b = renderer->bounds();
            bool ok = false;
            const Rect r = Projected(camera, b.min, b.max, ok);
            if (!ok || !Overlaps(r, view)) continue;  // not in this camera's picture
            if (Inside(view, r)) continue;            // a backdrop behind the whole view
            ++checked;
            EXPECT_TRUE(Inside(r, view))
                << object.path() << " seen by " << camera.gameObject().path() << " at (" << r.x
                << ", " << r.y << ") " << r.width << " x " << r.height << ", window "
                << GetParam().width << " x " << GetParam().height;
        }
        return checked;
    }

    static Vector2 Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

    // The objects whose renderers `camera` would draw in its view (their centres in front of it
    // and on screen) that are under `owner` (`under`) or not (`!under`).
    std::vector<std::string> SeenBy(const Camera& camera, const Transform& owner, bool under) {
        std::vector<std::string> out;
        const Rect view = camera.pixelRect();
        for (Renderer* renderer : engine->scene().FindObjectsOfType<Renderer>()) {
            const GameObject& object = renderer->gameObject();
            if (!renderer->enabled() || !object.activeInHierarchy()) continue;
            if (!camera.DrawsLayer(object.layer)) continue;
            const Vector3 p = camera.WorldToScreenPoint(renderer->bounds().center());
            if (p.z < camera.nearClipPlane() || p.z > camera.farClipPlane()) continue;
            if (!view.Contains({p.x, p.y})) continue;
            const Transform* t = &object.transform();
            while (t && t != &owner)
                t = t->parent();
            if ((t != nullptr) == under) out.push_back(object.path());
        }
        return out;
    }

    // FramesUntil with `bot` playing the run before every frame.
    template <class F>
    bool DrivenUntil(RoadBot& bot, F done, int limit) {
        return FramesUntil(
            [&] {
                bot.BeforeFrame(*engine);
                return done();
            },
            limit);
    }

    PlayerRunController* run = nullptr;
};

TEST_P(RunScreensFitTest, TheHudAndThePauseScreenFitAndTheirButtonsPress) {
    Start(0);
    const Camera& hud = CameraOf(kHudCamera);
    EXPECT_GT(ExpectWhollyInView(hud), 5);
    const Rect view{0, 0, GameView::kWidth, GameView::kHeight};
    for (ScreenTexture* t : engine->scene().FindObjectsOfType<ScreenTexture>()) {
        if (!t->enabled() || !t->gameObject().activeInHierarchy()) continue;
        EXPECT_TRUE(Inside(t->ScreenRect(), view)) << t->gameObject().path();
    }

    // The distance banner while it shows (250 m after 500 units of travel at speed 28 and up);
    // the bot drives the endless road's turns and obstacles up to it.
    RoadBot bot;
    ASSERT_TRUE(DrivenUntil(
        bot, [&] { return run->distance > 251.0f; }, 60 * 20));
    int dwell = 0;
    DrivenUntil(
        bot, [&] { return ++dwell > 90; }, 91);
    ASSERT_FALSE(run->crashed);
    ExpectWhollyInView(hud);
    const Rect banner = DrawnRect(hud, engine->scene().Find(kBanner)->transform().Find("Plate"));
    EXPECT_TRUE(Inside(banner, view)) << "banner at y " << banner.y << ".." << banner.yMax();

    // The pause button drawn at the bottom right pauses; its screen after 0.5 s of real time.
    GameObject* inset = engine->scene().Find(kPauseButton);
    ASSERT_NE(inset, nullptr);
    const Rect pause = inset->GetComponent<ScreenTexture>()->ScreenRect();
    ClickAt(Centre(pause));
    Frames(60);
    EXPECT_LT(engine->time().timeScale(), 0.01f);
    GameObject* screen = engine->scene().Find(ids::PauseScreenObject);
    ASSERT_NE(screen, nullptr);
    const Camera& pauseCamera = CameraOf(ids::PauseCameraObject);
    EXPECT_GE(ExpectWhollyInView(pauseCamera), 5);
    const std::vector<std::string> none;
    EXPECT_EQ(SeenBy(pauseCamera, pauseCamera.transform(), false), none)
        << "the pause camera shows only the pause screen";
    EXPECT_EQ(SeenBy(hud, screen->transform(), true), none)
        << "the HUD camera shows no part of the pause screen";
    for (const char* part : {"PauseTitle", "RunSoFarPanel/RunSoFarPlate", "ResumeButton",
                             "ResumeLabel", "LeaveButton", "LeaveLabel"}) {
        EXPECT_TRUE(Inside(DrawnRect(pauseCamera, screen->transform().Find(part)), view)) << part;
    }

    // Resume at its drawn centre.
    ClickAt(Centre(DrawnRect(pauseCamera, screen->transform().Find("ResumeButton"))));
    ASSERT_TRUE(FramesUntil([&] { return engine->time().timeScale() > 0.99f; }, 240));
    EXPECT_EQ(engine->scene().Find(ids::PauseScreenObject), nullptr);
}

TEST_P(RunScreensFitTest, TheSecondChancePromptFitsAndAClickOnItTakesTheChance) {
    Start(1);
    engine->input().QueueEvent(InputEvent::Tilt(1.0f));  // held hard over: a crash within seconds
    ASSERT_TRUE(FramesUntil([&] { return run->crashed; }, 60 * 10));
    GameObject* promptObject = engine->scene().Find(ids::SecondChanceObject);
    ASSERT_NE(promptObject, nullptr);
    auto* prompt = promptObject->GetComponent<SecondChancePrompt>();
    ASSERT_TRUE(FramesUntil([&] { return prompt->active; }, 60 * 5));
    Frames(10);

    const uint32_t promptLayer = 1u << promptObject->layer;
    const Camera& camera = CameraOf(ids::MainCameraObject);
    EXPECT_GE(ExpectWhollyInView(camera, promptLayer), 3);
    const auto* box = promptObject->GetComponent<BoxCollider>();
    const Transform& t = promptObject->transform();
    bool ok = false;
    const Rect touch = Projected(camera, t.TransformPoint(box->center() - box->size() * 0.5f),
                                 t.TransformPoint(box->center() + box->size() * 0.5f), ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(Inside(touch, {0, 0, GameView::kWidth, GameView::kHeight}))
        << "touch area x " << touch.x << ".." << touch.xMax();

    engine->input().QueueEvent(InputEvent::Tilt(0.0f));
    ClickAt(Centre(touch));
    Frames(5);
    EXPECT_FALSE(prompt->active);
    EXPECT_EQ(engine->prefs().GetInt(keys::SecondChanceCount.name), 0) << "the chance was spent";
}

TEST_P(RunScreensFitTest, TheMissionsPanelAndTheResultsFit) {
    Start(0);
    engine->input().QueueEvent(InputEvent::Tilt(1.0f));
    ASSERT_TRUE(FramesUntil([&] { return run->crashed; }, 60 * 10));
    engine->input().QueueEvent(InputEvent::Tilt(0.0f));

    // The missions panel comes first when the run earned an award: its rows and its button fit,
    // and the button at its drawn centre leads on to the results.
    auto resultsShown = [&] { return CameraOf(kResultsCamera).enabled(); };
    auto panel = [&] { return engine->scene().Find(ids::MissionsListObject); };
    ASSERT_TRUE(FramesUntil([&] { return resultsShown() || panel(); }, 60 * 10));
    for (int press = 0; press < 3 && panel() && !resultsShown(); ++press) {
        Frames(150);  // rows paid and stacked
        Transform& root = panel()->transform();
        const Camera* overlay =
            root.Find(ids::OverlayCameraObject)->gameObject().GetComponent<Camera>();
        ASSERT_NE(overlay, nullptr);
        EXPECT_GT(ExpectWhollyInView(*overlay), 3);
        ClickAt(Centre(DrawnRect(*overlay, root.Find("MenuButtonObject"))));
        Frames(30);
    }
    ASSERT_TRUE(FramesUntil(resultsShown, 60 * 10));
    Frames(150);  // the count-up done
    EXPECT_GT(ExpectWhollyInView(CameraOf(kResultsCamera)), 3);
}

INSTANTIATE_TEST_SUITE_P(Windows, RunScreensFitTest,
                         ::testing::Values(WindowSize{640, 960}, WindowSize{1000, 600},
                                           WindowSize{400, 900}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace sb
