// The menu set's motion value and swing, and the showroom vehicle it drives: the model's load and
// pose, the drive, and the anchor attachment by vehicle index.
#include "frontend/SceneMotion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "frontend/ShowroomVehicle.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "progression/AnchorAttachment.h"
#include "shared/Identifiers.h"
#include "shared/PrefKeys.h"

namespace sb {
namespace {

struct Set {
    std::unique_ptr<Engine> engine = test::MakeEngine(SB_CONTENT_DIR);
    SceneMotion* motion = nullptr;
    ShowroomVehicle* showroom = nullptr;
    std::vector<std::string> sounds;

    // `vehicle` < 0: the key is absent (vehicle 0).
    explicit Set(bool moving, int vehicle = 6) {
        if (vehicle >= 0) engine->prefs().SetInt(keys::SelectedVehicleIndex, vehicle);
        engine->time().setTimeScale(0.5f);  // e.g. reached from a slowed run
        test::AddSceneText(*engine, std::string(R"({"objects": [
          {"name": "SecondSoundBoardObject", "components": [
              {"type": "AudioSource", "playOnAwake": false},
              {"type": "SoundBoard", "soundOn": true, "sceneMotionCueClip": "CueSceneMotion"}]},
          {"name": "SceneMotionObject", "components": [
              {"type": "SceneMotion", "swingPartA": "/PartA", "swingPartB": "/PartB",
               "moving": )") + (moving ? "true" : "false") +
                                        R"(}]},
          {"name": "PartA"}, {"name": "PartB", "euler": [0, 178, 0]},
          {"name": "ShowroomObject", "position": [0, 0, 5], "components": [
              {"type": "ShowroomVehicle", "motionSource": "/SceneMotionObject",
               "useSelectedVehicle": true}]}]})");
        motion = engine->scene().Find(ids::SceneMotionObject)->GetComponent<SceneMotion>();
        showroom = engine->scene().Find("ShowroomObject")->GetComponent<ShowroomVehicle>();
        engine->audio().SetEventHook([this](const VoiceEvent& e) {
            if (e.kind == VoiceEventKind::Started) sounds.push_back(e.clip);
        });
    }
    void Seconds(double s) { test::StepFrames(*engine, static_cast<int>(s * 60.0 + 0.5)); }
    float X() const { return showroom->transform().position().x; }
    Transform* Attachment() {
        GameObject* anchor = engine->scene().Find(ids::DecorationAnchorObject);
        return anchor ? anchor->transform().Find(ids::AnchorAttachmentPrefab) : nullptr;
    }
};

TEST(SceneMotion, BurstsOneSecondInSwingsOpenAndSettlesByMoving) {
    Set s(false);
    s.Seconds(0.98);
    EXPECT_FLOAT_EQ(s.engine->time().timeScale(), 1.0f);
    EXPECT_LT(s.motion->motionFactor, SceneMotion::kRest);  // easing from 0 toward the rest value
    EXPECT_TRUE(s.sounds.empty());
    s.Seconds(0.04);
    EXPECT_FLOAT_EQ(s.motion->motionFactor, SceneMotion::kBurst);
    EXPECT_EQ(s.sounds, std::vector<std::string>{"CueSceneMotion"});
    s.Seconds(0.3);
    EXPECT_NEAR(s.motion->motionFactor, 0.4f, 0.05f);
    // The swing took 1/9 s and holds its end angles.
    EXPECT_NEAR(s.engine->scene().Find("PartA")->transform().localEulerAngles().y, 255.0f, 1e-3f);
    EXPECT_NEAR(s.engine->scene().Find("PartB")->transform().localEulerAngles().y, 283.0f, 1e-3f);

    Set moving(true);
    moving.Seconds(4.0);
    EXPECT_NEAR(moving.motion->motionFactor, SceneMotion::kBurst, 1e-4f);
}

TEST(ShowroomVehicle, TheSelectedModelSitsUnderTheSpotAndDrivesOutByTheMotion) {
    Set s(false);
    s.Seconds(0.1);
    Transform* model = s.showroom->model.get();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->gameObject().name, "VehiclePrefab06");
    EXPECT_EQ(model->parent(), &s.showroom->transform());
    EXPECT_EQ(model->localPosition(), Vector3::zero());
    EXPECT_EQ(model->localScale(), Vector3(1.7f, 1.7f, 1.7f));
    EXPECT_NEAR(model->localEulerAngles().y, 90.0f, 1e-4f);
    EXPECT_NEAR(s.X(), 0.0f, 1e-3f);  // creeping

    // The burst carries it about 10.6 units (36 / 3.4; per-frame easing at 60 frames a second
    // gives 10.05), then it creeps at about 0.015 units per second.
    s.Seconds(4.9);
    const float afterBurst = s.X();
    EXPECT_NEAR(afterBurst, 10.3f, 0.35f);
    s.Seconds(10.0);
    EXPECT_NEAR(s.X() - afterBurst, 0.15f, 0.02f);

    Set moving(true);
    moving.Seconds(4.0);
    const float x = moving.X();
    moving.Seconds(1.0);
    EXPECT_NEAR(moving.X() - x, 36.0f, 0.1f);
}

TEST(ShowroomVehicle, TheAnchorAttachmentFollowsTheSharedRowsButKeepsThePrefabScale) {
    struct Case {
        int vehicle;
        bool attached;
    };
    for (Case c :
         {Case{0, true}, Case{3, true}, Case{12, false}, Case{14, true}, Case{20, false}}) {
        SCOPED_TRACE(c.vehicle);
        Set s(false, c.vehicle);
        s.Seconds(0.05);
        // A vehicle outside the table loads nothing, so there is no anchor either.
        EXPECT_EQ(s.showroom->model.get() != nullptr, c.vehicle != 20);
        Transform* attachment = s.Attachment();
        ASSERT_EQ(attachment != nullptr, c.attached);
        if (!attachment) continue;
        const AnchorAttachment::Pose pose = *AnchorAttachment::PoseFor(c.vehicle);
        EXPECT_EQ(attachment->localPosition(), pose.position);
        if (pose.scale) {
            EXPECT_EQ(attachment->localScale(), *pose.scale);
        } else {
            // The prefab's own scale, as it shows under the 1.7-scaled model.
            EXPECT_NEAR(attachment->lossyScale().x, 1.0f, 1e-4f);
            EXPECT_NEAR(attachment->lossyScale().y, 1.0f, 1e-4f);
        }
    }
    // Row 0 and the rows of 9 and beyond keep the prefab's scale; 3 has its own.
    EXPECT_FALSE(AnchorAttachment::PoseFor(0)->scale);
    EXPECT_FALSE(AnchorAttachment::PoseFor(15)->scale);
    EXPECT_EQ(AnchorAttachment::PoseFor(3)->scale, Vector3(0.51f, 0.57f, 0.48f));
    EXPECT_EQ(AnchorAttachment::PoseFor(13)->position, Vector3(-0.4f, -0.1f, 0.0f));
}

}  // namespace
}  // namespace sb
