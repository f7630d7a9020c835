// The scene controller's actions, pending commands, link-prompt panel, toggles and screens A and
// B, on scenes of the game's own content (its level list) and on small scene texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "frontend/ActionButton.h"
#include "frontend/SceneController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/services/InterstitialAds.h"
#include "platform/services/Leaderboard.h"
#include "platform/services/Services.h"
#include "runflow/RunFlowController.h"
#include "shared/Identifiers.h"
#include "shared/PrefKeys.h"
#include "world/MusicSequencer.h"
#include "world/SoundBoard.h"

namespace sb {
namespace {

// A button screen with the link prompt's panel, the screens' cameras, a flow controller (off, so
// the commands written stay) and one button straight ahead of PickCamera.
constexpr const char* kScene = R"({"objects": [
  {"name": "MainCameraObject", "components": [{"type": "Camera"}]},
  {"name": "MenuCameraObject", "components": [{"type": "Camera"}]},
  {"name": "SwitchCameraObject", "position": [0, 100, 0],
   "components": [{"type": "Camera", "enabled": false}]},
  {"name": "ScreenBCameraObject", "position": [0, 200, 0],
   "components": [{"type": "Camera", "enabled": false}]},
  {"name": "PickCamera", "components": [{"type": "Camera", "enabled": false}]},
  {"name": "ControlRootObject", "children": [{"name": "FlowControllerChild",
    "components": [{"type": "RunFlowController", "enabled": false}]}]},
  {"name": "SceneDataObject", "components": [{"type": "SceneDataHolder",
    "screenPrefabA": "prefab:PauseScreen", "screenPrefabB": "prefab:PauseScreen"}]},
  {"name": "LinkPromptObject", "components": [{"type": "MeshRenderer", "enabled": false}],
   "children": [
    {"name": "LinkPromptButtonA", "components": [{"type": "MeshRenderer", "enabled": false},
      {"type": "BoxCollider", "enabled": false}, {"type": "ActionButton", "actionId": 43}]},
    {"name": "LinkPromptButtonB", "components": [{"type": "MeshRenderer", "enabled": false},
      {"type": "BoxCollider", "enabled": false}, {"type": "ActionButton", "actionId": 43}]},
    {"name": "LinkPromptPartC", "components": [{"type": "MeshRenderer", "enabled": false}]},
    {"name": "LinkPromptPartD", "components": [{"type": "MeshRenderer"}]}]},
  {"name": "TestButton", "tag": "WalkerTagF", "position": [0, 0, 3],
   "components": [{"type": "BoxCollider", "size": [1, 1, 0.05]},
                  {"type": "MeshRenderer", "sharedMaterial": "ui/ActionButton"},
                  {"type": "ActionButton", "idleTexture": "ButtonPlateIdle",
                   "pressedTexture": "ButtonPlatePressed"}]},
  {"name": "SceneControllerObject", "components": [{"type": "SceneController", "mode": 2}]}
]})";

struct ActionRig {
    std::unique_ptr<Engine> engine;
    SceneController* controller = nullptr;
    ActionButton* button = nullptr;
    RunFlowController* flow = nullptr;
    std::vector<std::string> levels;  // levels loaded, from the trace

    explicit ActionRig(int generation = 0) {
        EngineOptions options;
        options.quietLog = true;
        options.deviceGeneration = generation;
        engine = std::make_unique<Engine>(options);
        engine->trace().SetListener([this](const Json& e) {
            if (e["kind"] == "level") levels.push_back(e["name"]);
        });
        test::AddSceneText(*engine, kScene);
        Scene& s = engine->scene();
        controller = s.Find(ids::SceneControllerObject)->GetComponent<SceneController>();
        button = s.Find("TestButton")->GetComponent<ActionButton>();
        flow = s.Find("ControlRootObject/FlowControllerChild")->GetComponent<RunFlowController>();
        Step();
        controller->touchCamera = &s.Find("PickCamera")->transform();
    }

    void Step(int frames = 1) { test::StepFrames(*engine, frames); }
    // A tap on the button in the middle of the screen, with the button's action set to `id`.
    void Tap(int id) {
        button->actionId = id;
        engine->input().QueueEvent(InputEvent::TouchDown(0, 320, 480));
        Step();
        engine->input().QueueEvent(InputEvent::TouchUp(0, 320, 480));
        Step();
    }
    GameObject* Find(std::string_view name) { return engine->scene().Find(name); }
    bool RendererOn(std::string_view path) {
        return Find(path)->GetComponent<Renderer>()->enabled();
    }
    int Pref(const PrefKey& key) { return engine->prefs().GetInt(key.name); }
};

// Every row's guard and main effect, from a free controller, with the link prompt open
// (actionsLocked) and after a load began (loadStarted). Loads show in the levels loaded a few
// frames later.
TEST(SceneControllerActionsTest, ActionTable) {
    enum Start { kFree, kPromptOpen, kLoadBegun };
    struct Case {
        int id;
        Start start;
        std::string level;  // loaded afterwards ("" none)
        bool lockedAfter;
        int flowCommand;
    };
    const Case cases[] = {
        {1, kFree, "RunScene", true, 0},
        {1, kPromptOpen, "", true, 0},
        {1, kLoadBegun, "", false, 0},
        {13, kFree, "MainMenuScene", true, 0},
        {13, kPromptOpen, "", true, 0},
        {22, kFree, "SceneForAction22", true, 0},
        {22, kLoadBegun, "", false, 0},
        {23, kFree, "MissionsScene", true, 0},
        {31, kFree, "RunScene", true, 0},
        {14, kPromptOpen, "RunScene", true, 0},  // unguarded
        {14, kLoadBegun, "RunScene", false, 0},
        {10, kPromptOpen, "", true, RunFlowController::kResume},
        {3, kPromptOpen, "", true, 0},
        {7, kFree, "", false, 0},  // no shop: no shop input
        {6, kFree, "", false, 0},  // leaving the shop needs the shop's input: nothing, no lock
        {41, kLoadBegun, "", false, 0},
        {99, kFree, "", false, 0},  // no such row
    };
    for (const Case& c : cases) {
        ActionRig rig;
        rig.controller->actionsLocked = c.start == kPromptOpen;
        rig.controller->loadStarted = c.start == kLoadBegun;
        rig.Tap(c.id);
        EXPECT_EQ(rig.controller->actionsLocked, c.lockedAfter) << "id " << c.id;
        EXPECT_EQ(rig.flow->command, c.flowCommand) << "id " << c.id;
        rig.Step(4);
        const std::vector<std::string> expected =
            c.level.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.level};
        EXPECT_EQ(rig.levels, expected) << "id " << c.id << " start " << c.start;
    }
}

// The rows that act without a level: the leaderboard, the more-apps page and screen B are
// refused while locked; the prompt's closing rows clear the lock, reset or accept, and never
// open a second load after one began.
TEST(SceneControllerActionsTest, LockedRowsAndThePromptPanel) {
    {
        ActionRig rig;
        rig.controller->actionsLocked = true;
        for (int id : {9, 27, 25})
            rig.Tap(id);
        EXPECT_FALSE(rig.engine->services().leaderboard().showingUI());
        EXPECT_FALSE(rig.engine->services().interstitialAds().isShowing());
        EXPECT_EQ(rig.Find(ids::ScreenBObject), nullptr);
        rig.controller->actionsLocked = false;
        rig.Tap(9);
        EXPECT_TRUE(rig.engine->services().leaderboard().showingUI());
    }
    {
        // 41 opens the panel with button A bound to 11; a tap there closes it and unlocks, and
        // only 43 resets the visits.
        ActionRig rig;
        rig.engine->prefs().SetInt(keys::LinkPromptMenuVisits.name, 4);
        rig.Tap(41);
        EXPECT_TRUE(rig.controller->actionsLocked);
        EXPECT_TRUE(rig.RendererOn("LinkPromptObject"));
        EXPECT_TRUE(rig.RendererOn("LinkPromptObject/LinkPromptButtonA"));
        EXPECT_TRUE(rig.RendererOn("LinkPromptObject/LinkPromptPartC"));
        EXPECT_TRUE(
            rig.Find("LinkPromptObject/LinkPromptButtonB")->GetComponent<Collider>()->enabled());
        EXPECT_EQ(
            rig.Find("LinkPromptObject/LinkPromptButtonA")->GetComponent<ActionButton>()->actionId,
            11);
        EXPECT_EQ(
            rig.Find("LinkPromptObject/LinkPromptButtonB")->GetComponent<ActionButton>()->actionId,
            43);
        rig.Tap(11);
        EXPECT_FALSE(rig.controller->actionsLocked);
        EXPECT_FALSE(rig.RendererOn("LinkPromptObject"));
        EXPECT_FALSE(rig.RendererOn("LinkPromptObject/LinkPromptButtonA"));
        EXPECT_TRUE(rig.RendererOn("LinkPromptObject/LinkPromptPartD"));
        EXPECT_EQ(rig.Pref(keys::LinkPromptMenuVisits), 4);
        rig.Tap(42);
        rig.Tap(43);
        EXPECT_EQ(rig.Pref(keys::LinkPromptMenuVisits), 0);
        EXPECT_FALSE(rig.RendererOn("LinkPromptObject/LinkPromptPartD"));
    }
    {
        // Accepting during a background load: the lock clears, the load latch stays, so a loading
        // tap after it loads nothing more.
        ActionRig rig;
        rig.controller->loadStarted = true;
        rig.controller->actionsLocked = true;
        rig.Tap(55);
        EXPECT_EQ(rig.Pref(keys::LinkPromptAccepted), 1);
        EXPECT_FALSE(rig.controller->actionsLocked);
        rig.Tap(1);
        rig.Step(4);
        EXPECT_TRUE(rig.levels.empty());
    }
}

// Two loading taps in quick succession load once.
TEST(SceneControllerActionsTest, TwoQuickLoadingTapsLoadOnce) {
    ActionRig rig;
    rig.Tap(1);
    rig.Tap(13);
    rig.Step(4);
    EXPECT_EQ(rig.levels, std::vector<std::string>{"RunScene"});
}

// Leaving a run: the loader scene on generations 1..6, 8, 9, the menu's scene at once on the
// others, with the HUD's deep dim; the flags; id 222 also the shop pass-through. Every load puts
// the time scale back to 1, also from a paused run.
TEST(SceneControllerActionsTest, LeaveTheRunByGeneration) {
    struct Case {
        int generation, id;
        const char* level;
        bool passThrough;
    };
    const Case cases[] = {
        {7, 2, "MenuReturnScene", false},
        {8, 2, "MenuReturnLoaderScene", false},
        {10, 2, "MenuReturnScene", false},
        {3, 222, "MenuReturnLoaderScene", true},
    };
    for (const Case& c : cases) {
        ActionRig rig(c.generation);
        rig.engine->time().setTimeScale(RunFlowController::kPausedTimeScale);
        rig.Tap(c.id);
        EXPECT_EQ(rig.engine->time().timeScale(), 1.0f) << "generation " << c.generation;
        EXPECT_EQ(rig.Pref(keys::LeftRunSceneFlag), 1);
        EXPECT_EQ(rig.Pref(keys::ShopPassThroughFlag), c.passThrough ? 1 : 0);
        rig.Step(4);
        ASSERT_FALSE(rig.levels.empty()) << "generation " << c.generation;
        EXPECT_EQ(rig.levels.front(), c.level) << "generation " << c.generation;
    }
}

// Pending codes: 44 and 2 pause, 43 resumes, 3 loads the run's loading screen and locks, 5 stays.
TEST(SceneControllerActionsTest, PendingCommands) {
    struct Case {
        int code, stays, flowCommand;
        bool locked;
    };
    const Case cases[] = {
        {44, 0, RunFlowController::kPause, false},
        {2, 0, RunFlowController::kPause, false},
        {43, 0, RunFlowController::kResume, false},
        {3, 0, 0, true},
        {5, 5, 0, false},
        {7, 0, 0, false},
    };
    for (const Case& c : cases) {
        ActionRig rig;
        rig.controller->pendingCommand = c.code;
        rig.Step(2);
        EXPECT_EQ(rig.controller->pendingCommand, c.stays) << "code " << c.code;
        EXPECT_EQ(rig.flow->command, c.flowCommand) << "code " << c.code;
        EXPECT_EQ(rig.controller->actionsLocked, c.locked) << "code " << c.code;
    }
}

// The music and the sound toggle from stored 0, 1 and 7 (any value but 0 counts as on for the
// music; above 0.5 for the sound): the stored value, the save, the icon, the sources and boards.
TEST(SceneControllerActionsTest, TogglesOutsideTheRun) {
    struct Case {
        int stored;
        bool on;  // on after the tap
    };
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{7, false}}) {
        ActionRig rig;
        Scene& s = rig.engine->scene();
        GameObject& music = s.CreateObject(std::string(ids::MusicObject));
        auto* musicSource = music.AddComponent<AudioSource>();
        auto* sequencer = music.AddComponent<MusicSequencer>();
        sequencer->setEnabled(false);
        GameObject& boardObject = s.CreateObject(std::string(ids::SecondSoundBoardObject));
        auto* boardSource = boardObject.AddComponent<AudioSource>();
        auto* board = boardObject.AddComponent<SoundBoard>();
        rig.engine->prefs().SetInt(keys::MusicEnabled.name, c.stored);
        rig.engine->prefs().SetInt(keys::SoundEnabled.name, c.stored);
        int saves = 0;
        rig.engine->prefs().SetSaveListener([&saves](bool) { ++saves; });
        rig.Step();

        const Material* look = rig.button->gameObject().GetComponent<Renderer>()->drawMaterial(0);
        rig.Tap(SceneController::kActionMusicToggle);
        EXPECT_EQ(rig.Pref(keys::MusicEnabled), c.on ? 1 : 0) << c.stored;
        EXPECT_EQ(musicSource->enabled(), c.on);
        EXPECT_EQ(sequencer->musicOn, c.on);
        look = rig.button->gameObject().GetComponent<Renderer>()->drawMaterial(0);
        EXPECT_EQ(look->GetTexture(ids::TexturePropertyB),
                  c.on ? rig.button->idleTexture : rig.button->pressedTexture);

        rig.Tap(SceneController::kActionSoundToggle);
        EXPECT_EQ(rig.Pref(keys::SoundEnabled), c.on ? 1 : 0) << c.stored;
        EXPECT_EQ(boardSource->enabled(), c.on);
        EXPECT_EQ(board->soundOn, c.on);
        EXPECT_EQ(saves, 2) << "each toggle saves";
    }
}

// In the run scene the sound toggle also switches the run's own sources and both boards.
TEST(SceneControllerActionsTest, SoundToggleInTheRunScene) {
    auto engine = test::MakeEngine();
    engine->prefs().SetInt(keys::SoundEnabled.name, 1);
    engine->scene().LoadLevelNow(ids::RunScene);
    test::StepFrames(*engine, 2);
    Scene& s = engine->scene();
    auto* controller = s.Find(ids::SceneControllerObject)->GetComponent<SceneController>();
    GameObject& toggle = s.CreateObject("SoundToggle");
    toggle.AddComponent<ActionButton>()->actionId = SceneController::kActionSoundToggle;
    const std::string_view sources[] = {ids::MainCameraObject, ids::SwitchedAudioObjectA,
                                        ids::SwitchedAudioObjectB, ids::SecondSoundBoardObject};
    for (bool on : {false, true}) {
        controller->pressedButton = &toggle.transform();
        controller->StartCoroutine(controller->StartButtonAction());
        EXPECT_EQ(engine->prefs().GetInt(keys::SoundEnabled.name), on ? 1 : 0);
        for (std::string_view name : sources)
            EXPECT_EQ(s.Find(name)->GetComponent<AudioSource>()->enabled(), on) << name;
        for (std::string_view name : {ids::MainCameraObject, ids::SecondSoundBoardObject})
            EXPECT_EQ(s.Find(name)->GetComponent<SoundBoard>()->soundOn, on) << name;
    }
}

// Screen A and screen B: opened under their cameras with the mode and touch camera they need; a
// second open replaces the instance; closing goes back to the menu camera's screen.
TEST(SceneControllerActionsTest, ScreensAreReplacedAndClosed) {
    ActionRig rig;
    auto count = [&](std::string_view name) {
        int n = 0;
        rig.engine->scene().ForEachObject([&](GameObject& o) {
            if (o.name == name && o.activeSelf()) ++n;
        });
        return n;
    };
    rig.controller->OpenSceneScreenA();
    rig.controller->OpenSceneScreenA();  // same frame
    rig.Step();
    rig.controller->OpenSceneScreenA();
    rig.Step();
    EXPECT_EQ(count(ids::ScreenAObject), 1);
    EXPECT_EQ(rig.controller->mode, SceneController::kListScreen);
    EXPECT_EQ(rig.controller->touchCamera.get(), &rig.Find(ids::SwitchCameraObject)->transform());
    EXPECT_TRUE(rig.Find(ids::SwitchCameraObject)->GetComponent<Camera>()->enabled());
    EXPECT_FALSE(rig.Find(ids::MainCameraObject)->GetComponent<Camera>()->enabled());
    rig.controller->CloseSceneScreenA();
    rig.Step();
    EXPECT_EQ(count(ids::ScreenAObject), 0);
    EXPECT_EQ(rig.controller->mode, SceneController::kMenuCameraScreen);

    rig.controller->OpenSceneScreenB();
    rig.Step();
    rig.controller->OpenSceneScreenB();
    rig.Step();
    EXPECT_EQ(count(ids::ScreenBObject), 1);
    EXPECT_EQ(rig.controller->mode, SceneController::kButtonScreen);
    EXPECT_FALSE(rig.Find(ids::MenuCameraObject)->GetComponent<Camera>()->enabled());

    // A release on a button with id 26 closes screen B in mode 2 and, as the mode becomes 5 in
    // the same frame, runs 26 again from the menu-camera block: the same end state.
    rig.controller->touchCamera = &rig.Find("PickCamera")->transform();
    rig.Tap(SceneController::kActionCloseScreenB);
    rig.Step();
    EXPECT_EQ(count(ids::ScreenBObject), 0);
    EXPECT_EQ(rig.controller->mode, SceneController::kMenuCameraScreen);
    EXPECT_EQ(rig.controller->touchCamera.get(), &rig.Find(ids::MenuCameraObject)->transform());
    EXPECT_TRUE(rig.Find(ids::MainCameraObject)->GetComponent<Camera>()->enabled());
    EXPECT_TRUE(rig.Find(ids::MenuCameraObject)->GetComponent<Camera>()->enabled());
    EXPECT_FALSE(rig.Find(ids::ScreenBCameraObject)->GetComponent<Camera>()->enabled());
}

}  // namespace
}  // namespace sb
