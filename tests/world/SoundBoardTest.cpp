#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/TypeRegistry.h"
#include "platform/prefs/Prefs.h"
#include "shared/PrefKeys.h"
#include "world/SoundBoard.h"

namespace sb {
namespace {

std::shared_ptr<AudioClip> Clip(const char* name) {
    return std::make_shared<AudioClip>(name, AudioClip::kDefaultSampleRate, 1,
                                       std::vector<float>(4410, 0.1f));
}

struct Board {
    std::unique_ptr<Engine> engine = test::MakeEngine();
    AudioSource* source = nullptr;
    SoundBoard* board = nullptr;

    Board() {
        GameObject& object = engine->scene().CreateObject("MainCameraObject");
        source = object.AddComponent<AudioSource>();
        source->setPlayOnAwake(false);
        board = object.AddComponent<SoundBoard>();
        board->pickupChainClip = Clip("chain");
        board->coinClip = Clip("coin");
        engine->Step(test::kFrame);
    }
};

// Three pickups 0.1 s apart raise the pitch to 1.255 (also with the sound off); it drops back to
// 1 in the first frame more than 0.6 s after the last one.
TEST(SoundBoardTest, PickupChainRaisesThePitchUntilTheChainPauses) {
    Board b;
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.source->pitch(), 1.0f + 0.085f * static_cast<float>(i), 1e-5f);
        b.board->PlayPickupChain();
        test::StepFrames(*b.engine, 6);
    }
    EXPECT_NEAR(b.source->pitch(), 1.255f, 1e-5f);
    EXPECT_TRUE(b.source->oneShotVoices().empty());  // sound off: nothing played

    test::StepFrames(*b.engine, 28);  // 0.567 s after the last pickup
    EXPECT_NEAR(b.source->pitch(), 1.255f, 1e-5f);
    test::StepFrames(*b.engine, 3);  // 0.617 s
    EXPECT_FLOAT_EQ(b.source->pitch(), 1.0f);
}

TEST(SoundBoardTest, CuesPlayOnlyWhileTheSwitchIsOn) {
    Board b;
    b.board->PlayCoin();
    EXPECT_TRUE(b.source->oneShotVoices().empty());
    b.board->soundOn = true;
    b.board->PlayCoin();
    b.board->PlayPickupChain();
    EXPECT_EQ(b.source->oneShotVoices().size(), 2u);  // one-shots overlap
}

// Group A, B and C vehicles get their group's jump clip; 14 keeps the scene's; absent reads as
// vehicle 0 (group B).
TEST(SoundBoardTest, SetupClipsPicksTheJumpClipOfTheVehicleGroup) {
    struct Case {
        int vehicle;  // -1: key absent
        const char* clip;
    };
    for (Case c : {Case{6, "A"}, Case{12, "B"}, Case{10, "C"}, Case{14, "scene"}, Case{-1, "B"}}) {
        SCOPED_TRACE(c.vehicle);
        auto engine = test::MakeEngine();
        if (c.vehicle >= 0) engine->prefs().SetInt(keys::SelectedVehicleIndex, c.vehicle);
        GameObject& object = engine->scene().CreateObject("Board");
        object.AddComponent<AudioSource>();
        auto* board = object.AddComponent<SoundBoard>();
        board->jumpClip = Clip("scene");
        board->jumpClipA = Clip("A");
        board->jumpClipB = Clip("B");
        board->jumpClipC = Clip("C");
        engine->Step(test::kFrame);
        EXPECT_EQ(board->jumpClip->name(), c.clip);
        EXPECT_FALSE(board->soundOn);  // not the level that switches itself on
    }
}

// Outside the run the saved setting switches every board on at its start; in RunScene the run
// director does, and the board leaves it alone.
TEST(SoundBoardTest, SetupClipsSwitchesTheBoardOnByTheSettingInEveryLevelButTheRun) {
    struct Case {
        const char* level;
        int soundEnabled;
        bool on;
    };
    for (Case c : {Case{"MainMenuScene", 1, true}, Case{"PostRunScene", 1, true},
                   Case{"MainMenuScene", 0, false}, Case{"RunScene", 1, false}}) {
        SCOPED_TRACE(std::string(c.level) + " " + std::to_string(c.soundEnabled));
        auto engine = test::MakeEngine(SB_CONTENT_DIR);
        engine->scene().LoadLevelNow(c.level);
        ASSERT_EQ(engine->scene().loadedLevelName(), c.level);
        engine->prefs().SetInt(keys::SoundEnabled, c.soundEnabled);
        GameObject& object = engine->scene().CreateObject("MenuBoard");
        object.AddComponent<AudioSource>()->setPlayOnAwake(false);
        auto* board = object.AddComponent<SoundBoard>();
        engine->Step(test::kFrame);
        EXPECT_EQ(board->soundOn, c.on);
    }
}

}  // namespace
}  // namespace sb
