#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "StreakHudRig.h"
#include "platform/render/ScreenTexture.h"
#include "run/StreakMeterParticle.h"
#include "run/WorldPointPopup.h"

namespace sb {
namespace {

using test::kFrame;

class StreakMeterTest : public test::StreakHudRig {
protected:
    std::vector<GameObject*> Popups() const {
        std::vector<GameObject*> out;
        for (WorldPointPopup* p : engine->scene().FindObjectsOfType<WorldPointPopup>())
            out.push_back(&p->gameObject());
        return out;
    }
    std::vector<StreakMeterParticle*> Particles() const {
        return engine->scene().FindObjectsOfType<StreakMeterParticle>();
    }
};

// One frame's update from a meter value and a stage: the overflow, the stage, the bonus paid and
// what the bar and the fill mark show afterwards.
TEST_F(StreakMeterTest, UpdateTurnsAnOverflowIntoTheNextStage) {
    struct Case {
        int meterBefore, stageBefore;
        int meterAfter, stageAfter, bonus;
    };
    for (Case c : {Case{0, 0, 0, 0, 0}, Case{50, 0, 50, 0, 0}, Case{99, 0, 99, 0, 0},
                   Case{100, 0, 0, 1, 100}, Case{105, 0, 0, 1, 100}, Case{100, 1, 0, 2, 250},
                   Case{112, 2, 0, 3, 500}, Case{100, 3, 0, 4, 500}, Case{130, 4, 0, 4, 500}}) {
        SCOPED_TRACE(testing::Message() << c.meterBefore << " at stage " << c.stageBefore);
        SetUp();
        meter->meter = c.meterBefore;
        display->stage = c.stageBefore;
        engine->Step(kFrame);
        EXPECT_EQ(meter->meter, c.meterAfter);
        EXPECT_EQ(display->stage, c.stageAfter);
        EXPECT_EQ(score->bonusPoints, c.bonus);
        // The overflow comes before the bar is drawn: an overflowing meter shows empty.
        const float fill = static_cast<float>(c.meterAfter) / 100.0f;
        EXPECT_NEAR(Object("/Meter/Bar").localScale().z, -17.0f * fill, 1e-4f);
        EXPECT_NEAR(Object("/Meter/Bar").localScale().x, 1.153f, 1e-6f);
        EXPECT_NEAR(Object("/Meter/Marker").localPosition().z, 1.087f - 0.845f * fill, 1e-4f);
        EXPECT_NEAR(Object("/Meter/Marker").localPosition().x, -0.031f, 1e-6f);  // kept
        EXPECT_NEAR(meter->particleLimit, 1.08f - 0.85f * fill, 1e-4f);
    }
}

TEST_F(StreakMeterTest, AdvanceEmptiesTheMeterAndReplaysTheFinalStage) {
    meter->meter = 60;
    display->stage = 4;
    meter->AdvanceStreakStage();
    EXPECT_EQ(meter->meter, 0);
    EXPECT_EQ(display->stage, 4);
    EXPECT_EQ(score->bonusPoints, 500);
    EXPECT_TRUE(score->streakAwardFlag);
    meter->AdvanceStreakStage();
    EXPECT_EQ(score->bonusPoints, 1000);  // every replay pays again
}

TEST_F(StreakMeterTest, ParticlesOnlyAboveTwentyFivePoints) {
    meter->meter = 25;
    StepSeconds(3.0f);
    EXPECT_TRUE(Particles().empty());

    meter->meter = 26;
    engine->Step(kFrame);
    ASSERT_EQ(Particles().size(), 1u);
    Transform& particle = Particles().front()->transform();
    EXPECT_EQ(particle.parent(), &Object("/Meter/ParticleParentObject"));
    EXPECT_EQ(Particles().front()->owner.get(), meter);
    engine->Step(kFrame);  // its start
    const float size = Particles().front()->size;
    EXPECT_GE(size, 0.01f);
    EXPECT_LE(size, 0.03f);
    EXPECT_NEAR(particle.localPosition().y, -0.02f, 1e-6f);
    EXPECT_NEAR(particle.localPosition().z, 1.08f, 1e-6f);
    EXPECT_NEAR(particle.localPosition().x, -0.031f, 0.015f + 1e-6f);
    EXPECT_NEAR(particle.localScale().x, size, 1e-6f);
}

// A particle drifts from the empty end toward the full end and is removed once it passes the
// limit of its meter (at 26 points after about 2.2 s), long before its 15.75 s are over.
TEST_F(StreakMeterTest, ParticleIsRemovedPastTheFillMark) {
    StepSeconds(0.3f);  // the first particle comes no earlier than 0.3 s after the start
    meter->meter = 26;
    engine->Step(kFrame);
    ASSERT_EQ(Particles().size(), 1u);
    Handle<StreakMeterParticle> first = Particles().front();
    StepSeconds(1.5f);
    ASSERT_TRUE(first);
    const float z = first->transform().localPosition().z;
    EXPECT_LT(z, 1.0f);
    EXPECT_GT(z, meter->particleLimit);
    StepSeconds(1.5f);
    EXPECT_FALSE(first);
}

TEST_F(StreakMeterTest, EachKindCopiesItsOwnTemplateAtTheMeter) {
    struct Case {
        int kind;
        const char* texture;
    };
    for (Case c : {Case{1, "PopupGem1"}, Case{2, "PopupGem2"}, Case{3, "PopupGem3"}}) {
        SCOPED_TRACE(c.texture);
        SetUp();
        if (c.kind == 1) meter->SpawnMeterPopup1();
        if (c.kind == 2) meter->SpawnMeterPopup2();
        if (c.kind == 3) meter->SpawnMeterPopup3();
        ASSERT_EQ(Popups().size(), 1u);
        GameObject* popup = Popups().front();
        EXPECT_TRUE(popup->activeSelf());
        EXPECT_EQ(meter->lastPopup.get(), &popup->transform());
        EXPECT_EQ(popup->GetComponent<WorldPointPopup>()->textureA->name(), c.texture);
        engine->Step(kFrame);
        EXPECT_EQ(popup->GetComponent<WorldPointPopup>()->phase, 1);
        EXPECT_FLOAT_EQ(popup->transform().position().z, WorldPointPopup::kDrawLayer);
    }
}

TEST_F(StreakMeterTest, NoPopupsBeforeTheHudLayoutSetsItsClass) {
    for (int layout : {0, 1, 4}) {
        meter->layoutClass = layout;
        meter->SpawnMeterPopup1();
        meter->SpawnMeterPopup2();
        meter->SpawnMeterPopup3();
    }
    EXPECT_TRUE(Popups().empty());
    meter->layoutClass = 3;
    meter->SpawnMeterPopup2();
    EXPECT_EQ(Popups().size(), 1u);
}

// The popup starts near the vehicle's screen point, flies toward the fill mark on the HUD camera
// while fading in and growing, and is removed after 1 s.
TEST_F(StreakMeterTest, PopupFliesFromTheVehicleTowardTheMeter) {
    meter->SpawnMeterPopup1();
    Handle<GameObject> popup = Popups().front();
    engine->Step(kFrame);
    auto* flight = popup->GetComponent<WorldPointPopup>();
    auto* picture = popup->GetComponent<ScreenTexture>();
    const Camera* main = engine->scene().Find("MainCameraObject")->GetComponent<Camera>();
    const Vector3 start = main->WorldToScreenPoint(Object("Vehicle").position());
    EXPECT_EQ(flight->startScreenPoint, start);
    EXPECT_EQ(flight->baseSize, 45.0f);  // 640 pixels wide
    EXPECT_LE(std::abs(flight->offset.y), 80.0f);
    const Vector2 target = flight->targetScreenPoint;
    EXPECT_LT(target.x, 100.0f);  // the meter stands at the left edge of the HUD
    EXPECT_GT(target.y, 600.0f);

    const Rect first = picture->pixelInset();
    StepSeconds(0.9f);
    ASSERT_TRUE(popup);
    const Rect later = picture->pixelInset();
    EXPECT_LT(std::abs(later.x - target.x), std::abs(first.x - target.x));
    EXPECT_GT(later.y, first.y);
    EXPECT_FLOAT_EQ(later.width, later.height);
    EXPECT_NEAR(later.width, 45.0f + 12.0f * static_cast<float>(kFrame), 1e-3f);
    EXPECT_FLOAT_EQ(picture->color().a, 1.0f);
    StepSeconds(0.2f);
    EXPECT_FALSE(popup);
}

// A start point below the screen gives a negative height: the upward drift is then none, never
// a value that is not a number.
TEST_F(StreakMeterTest, PopupBelowTheScreenStaysANumber) {
    Object("Vehicle").setPosition(Vector3(0.0f, -50.0f, 0.0f));
    meter->SpawnMeterPopup3();
    Handle<GameObject> popup = Popups().front();
    engine->Step(kFrame);
    auto* picture = popup->GetComponent<ScreenTexture>();
    EXPECT_LT(picture->pixelInset().y, 0.0f);
    StepSeconds(0.5f);
    EXPECT_TRUE(std::isfinite(picture->pixelInset().y));
    EXPECT_TRUE(std::isfinite(picture->pixelInset().x));
}

}  // namespace
}  // namespace sb
