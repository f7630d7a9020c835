// The fader's modes: the alpha shapes on game time and on real time, the ends of the modes that
// switch the overlay off, and the real-time flash keeping its pace under a crawling time scale.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "TestEngine.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/ScreenTexture.h"
#include "run/ScreenFader.h"

namespace sb {
namespace {

struct Fader {
    std::unique_ptr<Engine> engine = test::MakeEngine();
    ScreenTexture* overlay = nullptr;
    ScreenFader* fader = nullptr;

    explicit Fader(bool fadeOnStart = false) {
        GameObject& object = engine->scene().CreateObject("RunFaderObject");
        overlay = object.AddComponent<ScreenTexture>();
        overlay->setColor(Color(1.0f, 0.5f, 0.25f, 0.0f));
        overlay->setEnabled(false);
        fader = object.AddComponent<ScreenFader>();
        fader->fadeOnStart = fadeOnStart;
        engine->Step(test::kFrame);
    }
    float Alpha() const { return overlay->color().a; }
};

struct ModeCase {
    const char* name;
    std::function<void(Fader&)> begin;
    int frames;  // 1/60 s frames after the entry
    float alpha;
    int mode;
    bool overlayOn;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name << " after " << c.frames;
}

class ScreenFaderModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ScreenFaderModes, FollowTheirShapeOnGameTime) {
    const ModeCase& c = GetParam();
    Fader f;
    c.begin(f);
    test::StepFrames(*f.engine, c.frames);
    EXPECT_NEAR(f.Alpha(), c.alpha, 0.01f);
    EXPECT_EQ(f.fader->mode, c.mode);
    EXPECT_EQ(f.overlay->enabled(), c.overlayOn);
    // Only the alpha moves.
    EXPECT_FLOAT_EQ(f.overlay->color().r, 1.0f);
    EXPECT_FLOAT_EQ(f.overlay->color().g, 0.5f);
}

void Flash(Fader& f) {
    f.fader->FlashScreen();
}
void FlashReal(Fader& f) {
    f.fader->FlashScreenRealtime();
}
void Dim(Fader& f) {
    f.fader->DimScreen();
}
void DimThenUndim(Fader& f) {
    f.fader->DimScreen();
    test::StepFrames(*f.engine, 60);
    f.fader->UndimScreen();
}
void DeepDim(Fader& f) {
    f.fader->DimScreenDeep();
}
void Cover(Fader& f) {
    f.fader->CoverScreen();
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScreenFaderModes,
    ::testing::Values(
        // The flash rises in 1/3 s (frame 20 reaches 1), turns at frame 21 and falls in 1/3 s.
        ModeCase{"flash", Flash, 10, 0.5f, 1, true}, ModeCase{"flash", Flash, 21, 1.0f, 2, true},
        ModeCase{"flash", Flash, 30, 0.55f, 2, true},
        ModeCase{"flash", Flash, 60, 0.0f, 2, true},  // stays on at alpha 0
        ModeCase{"real-time flash", FlashReal, 30, 0.55f, 20, true},
        ModeCase{"real-time flash", FlashReal, 60, 0.0f, 0, false},
        ModeCase{"dim", Dim, 15, 0.125f, 3, true}, ModeCase{"dim", Dim, 90, 0.25f, 3, true},
        ModeCase{"undim", DimThenUndim, 15, 0.125f, 4, true},
        // Ends on the frame after the alpha fell below 0.03, which still writes its own fade
        // (1/60 s before the end: 0.0167) over the overlay that has just gone off.
        ModeCase{"undim", DimThenUndim, 40, 0.0167f, 0, false},
        ModeCase{"deep dim", DeepDim, 15, 0.2f, 8, true},
        ModeCase{"deep dim", DeepDim, 90, 0.4f, 8, true},
        ModeCase{"cover", Cover, 10, 0.5f, 6, true}, ModeCase{"cover", Cover, 90, 1.0f, 6, true},
        // The pending reveal begins in the first update: 14 frames of it after 15.
        ModeCase{"reveal", [](Fader& f) { f.fader->revealPending = true; }, 15, 0.373f, 7, false},
        ModeCase{"reveal", [](Fader& f) { f.fader->revealPending = true; }, 40, 0.0f, 0, false},
        ModeCase{"hide",
                 [](Fader& f) {
                     f.fader->CoverScreen();
                     f.fader->HideFader();
                 },
                 10, 0.0f, 0, false}));

TEST(ScreenFader, UnderACrawlingTimeScaleOnlyTheRealTimeFlashMoves) {
    Fader game;
    Fader real;
    game.engine->time().setTimeScale(0.0001f);
    real.engine->time().setTimeScale(0.0001f);
    game.fader->FlashScreen();
    real.fader->FlashScreenRealtime();
    test::StepFrames(*game.engine, 10);
    test::StepFrames(*real.engine, 10);
    EXPECT_LT(game.Alpha(), 0.01f);
    EXPECT_NEAR(real.Alpha(), 0.5f, 0.01f);
    test::StepFrames(*game.engine, 50);
    test::StepFrames(*real.engine, 50);
    EXPECT_EQ(game.fader->mode, 1);
    EXPECT_EQ(real.fader->mode, 0);
    EXPECT_FALSE(real.overlay->enabled());
}

TEST(ScreenFader, RevealsAtStartWhenAsked) {
    Fader f(true);
    EXPECT_EQ(f.fader->mode, 7);
    EXPECT_TRUE(f.overlay->enabled());
    test::StepFrames(*f.engine, 15);
    EXPECT_NEAR(f.Alpha(), 0.35f, 0.02f);
}

TEST(ScreenFader, FlashAndWaitEndsIdleAfterASecond) {
    Fader f;
    f.fader->StartCoroutine(f.fader->FlashScreenAndWait());
    test::StepFrames(*f.engine, 30);
    EXPECT_EQ(f.fader->mode, 2);
    EXPECT_TRUE(f.overlay->enabled());
    test::StepFrames(*f.engine, 31);
    EXPECT_EQ(f.fader->mode, 0);
    EXPECT_FALSE(f.overlay->enabled());
}

TEST(ScreenFader, PresetColourIsOpaqueBlack) {
    Fader f;
    f.fader->DimScreen();
    f.fader->SetFaderPresetColor();
    const Color c = f.overlay->color();
    EXPECT_EQ(c.r + c.g + c.b, 0.0f);
    EXPECT_EQ(c.a, 1.0f);
    EXPECT_EQ(f.fader->mode, 3);
}

}  // namespace
}  // namespace sb
