/*
 * Drives the streak display through its fields and coroutines and reads the result back from the
 * scene. A test writes a stage or a milestone value into the component, starts the matching
 * coroutine and steps the engine; the outcome shows in renderers, texts, transforms, the score
 * object and the recorded cues. All of these belong to the rig built by SetUp, so calling SetUp
 * again in a loop gives the next case a fresh score and an empty cue list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StreakHudRig.h"
#include "platform/core/Mathf.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"

namespace sb {
namespace {

using test::kFrame;

class StreakBonusDisplayTest : public test::StreakHudRig {
protected:
    // Which of S1..S5 and Final have their renderer on, as a string of 0 and 1.
    std::string Shown() const {
        std::string out;
        for (const char* path :
             {"/StreakDisplayObject/S1", "/StreakDisplayObject/S2", "/StreakDisplayObject/S3",
              "/StreakDisplayObject/S4", "/StreakDisplayObject/S5", "/StreakDisplayObject/Final"}) {
            // One character is added per path, so the position in the string identifies the
            // object: "010010" means S2 and S5.
            out += engine->scene().Find(path)->GetComponent<Renderer>()->enabled() ? '1' : '0';
        }
        return out;
    }
    Renderer& BonusRenderer() const {
        return *engine->scene().Find("/StreakDisplayObject/Bonus")->GetComponent<Renderer>();
    }
    std::string BonusText() const {
        return engine->scene().Find("/StreakDisplayObject/Bonus")->GetComponent<TextMesh>()->text();
    }
    // ShowStreakStage takes no argument, so the stage has to be in the field before the coroutine
    // starts.
    void ShowStage(int stage) {
        display->stage = stage;
        display->StartCoroutine(display->ShowStreakStage());
        engine->Step(kFrame);
    }
};

TEST_F(StreakBonusDisplayTest, EachStageShowsItsObjectsPaysItsBonusAndPlaysItsCue) {
    struct Case {
        int stage;
        const char* shown;  // S1 S2 S3 S4 S5 Final
        int bonus;
        const char* cue;  // null: none
    };
    // Stage 1 shows S2, 2 adds S5, 3 has all five numbered objects and 4 shows Final alone. Stage
    // 0 is the reset with its own cue, while 5 and -1 lie outside the range and must show, pay and
    // play nothing.
    for (Case c :
         {Case{1, "010000", 100, "CueStreakBonus"}, Case{2, "010010", 250, "CueStreakBonus"},
          Case{3, "111110", 500, "CueStreakBonus"}, Case{4, "000001", 500, "CueStreakBonus"},
          Case{0, "000000", 0, "CueStreakReset"}, Case{5, "000000", 0, nullptr},
          Case{-1, "000000", 0, nullptr}}) {
        SCOPED_TRACE(c.stage);
        SetUp();
        ShowStage(c.stage);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(score->bonusPoints, c.bonus);
        EXPECT_EQ(score->streakAwardFlag, c.stage == 4);
        EXPECT_EQ(cues, c.cue ? std::vector<std::string>{c.cue} : std::vector<std::string>{});
        EXPECT_EQ(BonusRenderer().enabled(), c.bonus > 0);
        if (c.bonus > 0) {
            EXPECT_EQ(BonusText(), std::to_string(c.bonus));
        }
    }
}

// Stage 2 reached, then a respawn's stage 0: the bonus text shows 250 for 2 s, the reset hides
// every stage object on the next frame and pays nothing.
TEST_F(StreakBonusDisplayTest, BonusTextAnimatesForTwoSecondsAndStageZeroHidesAll) {
    ShowStage(2);
    EXPECT_EQ(display->pulseState, 1);
    StepSeconds(1.0f);
    Transform& bonus = Object("/StreakDisplayObject/Bonus");
    // About 1 s in: pulse 0.35, x = Lerp(1, -7, 0.525), scale 0.175 (steps 0.1 s apart).
    EXPECT_NEAR(display->pulse, 0.35f, 0.04f);
    // Position and scale are checked against the pulse as it stands, not against 0.35, so the
    // coarse 0.1 s steps do not loosen their tolerance. At 0.35 the x would be 1 - 8 x 0.525 =
    // -3.2.
    EXPECT_NEAR(bonus.localPosition().x, Mathf::Lerp(1.0f, -7.0f, display->pulse * 1.5f), 1e-4f);
    EXPECT_NEAR(bonus.localScale().y, display->pulse * 0.5f, 1e-5f);
    EXPECT_TRUE(BonusRenderer().enabled());
    // With the frame in ShowStage this makes 124 frames, about 2.07 s, just past the end of the
    // animation.
    StepSeconds(1.05f);
    EXPECT_EQ(display->pulseState, 0);
    EXPECT_FALSE(BonusRenderer().enabled());

    cues.clear();
    ShowStage(0);
    EXPECT_EQ(Shown(), "000000");
    EXPECT_EQ(score->bonusPoints, 250);
    EXPECT_EQ(cues, std::vector<std::string>{"CueStreakReset"});
}

// Flat device: every shown object eases to its base x and angle; a tilt moves the targets.
TEST_F(StreakBonusDisplayTest, StageObjectsSwayWithTheTilt) {
    // Stage 3 leaves Final as the one hidden stage object; 8 s give the easing time to settle
    // within the tolerances below.
    ShowStage(3);
    StepSeconds(8.0f);
    struct Expect {
        const char* path;
        float x, angle;
    };
    for (Expect e : {Expect{"/StreakDisplayObject/S1", -0.102f, -7.0f},
                     Expect{"/StreakDisplayObject/S3", -0.113f, 0.0f},
                     Expect{"/StreakDisplayObject/S4", -0.249f, -17.0f},
                     Expect{"/StreakDisplayObject/S5", -0.213f, -13.0f}}) {
        SCOPED_TRACE(e.path);
        Transform& t = Object(e.path);
        EXPECT_NEAR(t.localPosition().x, e.x, 2e-3f);
        // An angle of -7 may read back as 353. DeltaAngle takes the shortest way round, so both
        // count as equal.
        EXPECT_NEAR(Mathf::DeltaAngle(t.localEulerAngles().y, e.angle), 0.0f, 0.5f);
    }
    // Hidden objects do not move.
    EXPECT_FLOAT_EQ(Object("/StreakDisplayObject/Final").localPosition().x, 0.0f);

    engine->input().QueueEvent(InputEvent::Tilt(-0.5f));  // tilt 1.1
    engine->Step(kFrame);
    EXPECT_NEAR(display->tilt, 1.1f, 1e-5f);
    // With tilt 1.1 the x target of S4 is -0.249 + 0.0308 = -0.2182 and its angle -17 + 16.5 =
    // -0.5.
    EXPECT_NEAR(display->targetX4, -0.249f + 0.028f * 1.1f, 1e-5f);
    EXPECT_NEAR(display->targetAngle4, -17.0f + 15.0f * 1.1f, 1e-4f);
    StepSeconds(0.2f);
    Transform& plate = Object("/StreakDisplayObject/Plate");
    EXPECT_NEAR(plate.localPosition().x, -0.075f - 0.02f * 0.8f * 1.1f, 1e-5f);
    EXPECT_NEAR(plate.localPosition().z, 0.073f - 0.02f * 0.8f * 1.1f, 1e-5f);
    EXPECT_NEAR(plate.localEulerAngles().y, 13.0f * 1.1f, 1e-3f);
}

TEST_F(StreakBonusDisplayTest, MilestoneTextIsTheNumberAndItsSuffix) {
    EXPECT_EQ(StreakBonusDisplay::MilestoneText(250), "250 m");
    EXPECT_EQ(StreakBonusDisplay::MilestoneText(1400), "1400 m");
    EXPECT_EQ(StreakBonusDisplay::MilestoneText(0), "0 m");
}

// The panel waits above the top of the HUD camera's view, slides toward it for 2 s, back for 2 s
// and stops; a second milestone's text replaces the first.
TEST_F(StreakBonusDisplayTest, MilestonePanelSlidesInAndOut) {
    const Camera* hud = engine->scene().Find("HudCamera")->GetComponent<Camera>();
    const Vector3 top = hud->ViewportToWorldPoint(Vector3(0.5f, 1.0f, 0.5f));
    EXPECT_EQ(display->panelTop, top);
    Transform& panel = Object("Panel");
    EXPECT_NEAR(panel.localPosition().y, top.y + 0.6f, 1e-5f);
    EXPECT_NEAR(panel.localPosition().x, top.x, 1e-5f);

    display->milestoneValue = 250;
    display->StartCoroutine(display->ShowDistanceMilestone());
    // Text and state are read before any step: the coroutine runs up to its first wait inside
    // StartCoroutine.
    EXPECT_EQ(Object("/Panel/Text").gameObject().GetComponent<TextMesh>()->text(), "250 m");
    EXPECT_EQ(display->slideState, 1);
    // 117 frames stop just short of the turning point at 2 s, with the panel still above the top
    // edge. The 6 frames after the position checks carry it into state 2.
    StepSeconds(1.95f);
    const float lowest = panel.localPosition().y;
    EXPECT_LT(lowest, top.y + 0.3f);
    EXPECT_GT(lowest, top.y);
    StepSeconds(0.1f);
    EXPECT_EQ(display->slideState, 2);
    StepSeconds(2.0f);
    EXPECT_EQ(display->slideState, 0);
    const float back = panel.localPosition().y;
    EXPECT_GT(back, lowest + 0.2f);
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(panel.localPosition().y, back);  // still

    display->milestoneValue = 500;
    display->StartCoroutine(display->ShowDistanceMilestone());
    EXPECT_EQ(Object("/Panel/Text").gameObject().GetComponent<TextMesh>()->text(), "500 m");
}

}  // namespace
}  // namespace sb
