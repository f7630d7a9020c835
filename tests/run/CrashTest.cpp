// The crash of the player run by crash kind, the fall while shielded, the crash trigger and the
// end of the run up to the results, on the vehicle rig with a follower, a chase camera, the run
// fader and the results screen added.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Json.h"
#include "platform/core/Mathf.h"
#include "platform/core/Trace.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ScreenTexture.h"
#include "run/ChaseCamera.h"
#include "run/CrashTrigger.h"
#include "run/ScreenFader.h"
#include "run/VehicleFollower.h"
#include "run/VehicleRig.h"
#include "runflow/RunResultsScreen.h"
#include "shared/Identifiers.h"
#include "world/SoundBoard.h"

namespace sb {
namespace {

// Builds a short mono clip in memory from 4410 equal samples, so a cue can be played without
// loading a sound file.
std::shared_ptr<AudioClip> Clip(const char* name) {
    return std::make_shared<AudioClip>(name, AudioClip::kDefaultSampleRate, 1,
                                       std::vector<float>(4410, 0.1f));
}

// Each test calls run->Crash() directly or lets a trigger do it, then reads the outcome from the
// added camera, follower, fader and audio source. Timing is checked in game time through Now().
class CrashTest : public test::VehicleRig {
protected:
    // The tests with a case table call this again for each case, because a crash leaves the run,
    // sounds and camera changed. Every pointer below is therefore fetched anew, and one kept from
    // before the call must not be used.
    void SetUp() override {
        Build();
        Scene& scene = engine->scene();
        GameObject* cameraObject = scene.Find(ids::MainCameraObject);
        camera = cameraObject->AddComponent<ChaseCamera>();
        run->chaseCamera = camera;
        board = cameraObject->GetComponent<SoundBoard>();
        // The cue checks need the sound switched on and a crash clip set; the cue is then counted
        // on the audio source of the same object.
        board->soundOn = true;
        board->crashClip = Clip("crash");
        cueSource = cameraObject->GetComponent<AudioSource>();

        GameObject& followerObject = scene.CreateObject(std::string(ids::FollowerObject));
        followerObject.transform().SetParent(&run->transform(), false);
        follower = followerObject.AddComponent<VehicleFollower>();
        follower->targetObject = &body->transform();

        GameObject& faderObject = scene.CreateObject(std::string(ids::RunFaderObject));
        faderObject.AddComponent<ScreenTexture>()->setEnabled(false);
        fader = faderObject.AddComponent<ScreenFader>();
        scene.CreateObject(std::string(ids::ResultsScreenObject)).AddComponent<RunResultsScreen>();

        resultsAt.reset();
        // Keeps the game time of the first results line only, so a later one cannot move the
        // measured moment. Clearing resultsAt beforehand drops the time of a previous case.
        engine->trace().SetListener([this](const Json& line) {
            if (line["kind"] == "run-results" && !resultsAt) resultsAt = Now();
        });
        engine->Step(test::kFrame);  // starts the added components
        // Set after the start-up frame, so a crash called straight from a test sees exactly 30 as
        // its speed.
        run->speed = 30.0f;
    }

    Collider* RootCollider() const { return body->gameObject().GetComponent<Collider>(); }
    Animation* ModelAnimation() const {
        return body->model->gameObject().GetComponent<Animation>();
    }
    AudioSource* Engine(const Handle<Transform>& holder) const {
        return holder->gameObject().GetComponent<AudioSource>();
    }
    // Counts the one-shot voices on the source; callers compare the count before and after a
    // crash, so earlier voices do not matter.
    size_t Cues() const { return cueSource->oneShotVoices().size(); }

    // Steps until the run fader flashes and the results are shown (or `seconds` pass); the
    // flash's start is the fader's own record of game time.
    void StepToResults(float seconds) {
        // Running out of time is not reported here, so callers must check resultsAt themselves.
        StepUntil([&] { return resultsAt.has_value(); }, seconds);
    }

    ChaseCamera* camera = nullptr;
    SoundBoard* board = nullptr;
    AudioSource* cueSource = nullptr;
    VehicleFollower* follower = nullptr;
    ScreenFader* fader = nullptr;
    std::optional<float> resultsAt;
};

// The state expected right after Crash(). Motions 1 and 2 brake to rest, motion 3 rolls back, and
// 0 means no crash motion.
struct KindCase {
    int kind;
    int motion;
    const char* clip;  // null: none
    float clipSpeed;
    bool cue;
    int cameraMode;
    bool colliderOn;  // during the crash
    bool shake;
};

// Kinds 1 and 4 share a clip but not a motion. Kind 5 brakes like kind 1, yet has no clip or cue,
// turns the collider off and sends the camera drifting. Kind 0 still crashes and silences the
// engines, but does nothing else.
TEST_F(CrashTest, EachKindSetsItsMotionClipCueCameraColliderAndShake) {
    const KindCase cases[] = {
        {1, 1, "CrashClipA", 0.3f, true, ChaseCamera::kAttached, true, true},
        {2, 1, "CrashClipB", 0.3f, true, ChaseCamera::kAttached, true, true},
        {3, 2, "CrashClipC", 0.4f, true, ChaseCamera::kAttached, true, true},
        {4, 3, "CrashClipA", 0.3f, true, ChaseCamera::kAttached, true, true},
        {5, 1, nullptr, 0.0f, false, ChaseCamera::kFastDrift, false, true},
        {0, 0, nullptr, 0.0f, false, ChaseCamera::kAttached, true, false},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        SetUp();
        run->crashKind = c.kind;
        const size_t cuesBefore = Cues();
        run->Crash();
        EXPECT_TRUE(run->crashed);
        // No frame is stepped between the crash and these checks, so the times and speeds can be
        // compared directly.
        EXPECT_FLOAT_EQ(run->crashTime, Now());
        EXPECT_FLOAT_EQ(run->crashSpeed, 30.0f);
        // The crash yaw may lie up to 20 degrees to either side of the vehicle's current yaw.
        EXPECT_LE(std::abs(Mathf::DeltaAngle(body->transform().eulerAngles().y, run->crashYaw)),
                  20.0f);
        EXPECT_EQ(run->crashMotion, c.motion);
        EXPECT_EQ(Cues() - cuesBefore, c.cue ? 1u : 0u);
        if (c.clip) {
            EXPECT_TRUE(ModelAnimation()->IsPlaying(c.clip));
            EXPECT_FLOAT_EQ(ModelAnimation()->State(c.clip)->speed(), c.clipSpeed);
        } else {
            // All three names are tried, so a clip started by the wrong kind is caught too.
            for (const char* clip : {"CrashClipA", "CrashClipB", "CrashClipC"})
                EXPECT_FALSE(ModelAnimation()->IsPlaying(clip));
        }
        EXPECT_EQ(camera->mode, c.cameraMode);
        EXPECT_EQ(RootCollider()->enabled(), c.colliderOn);
        EXPECT_EQ(follower->shaking, c.shake);
        // Silenced in every kind.
        EXPECT_TRUE(Engine(body->engineSoundA)->mute());
        EXPECT_FALSE(Engine(body->engineSoundA)->enabled());
        EXPECT_TRUE(Engine(body->engineSoundB)->mute());
        EXPECT_FALSE(Engine(body->engineSoundB)->enabled());

        const float crashAt = Now();
        // The condition never holds, so this steps for the whole 1.45 s and stops just before the
        // collider is due back on. By then the shake must be over, while kind 5 must still have
        // its collider off.
        StepUntil([&] { return false; }, 1.45f);
        EXPECT_EQ(RootCollider()->enabled(), c.colliderOn);
        EXPECT_FALSE(follower->shaking);
        StepUntil([&] { return Now() >= crashAt + 1.5f; }, 1.0f);
        EXPECT_TRUE(RootCollider()->enabled());  // back on after 1.5 s
    }
}

TEST_F(CrashTest, TheSlowDownAddsItsDistance) {
    struct Case {
        // Kinds 1, 3 and 4 cover motions 1, 2 and 3, one each.
        int kind;
        float distance;  // half of the units travelled while stopping from 30 (or rolling back)
    };
    // Discrete sums over 1/60 s frames of 30 * (1 - t) (1 s), of 30 * (1 - 0.8 t) (1.25 s) and
    // of -10 * (1 - 0.8 t) (1.25 s), each times 0.5.
    for (const Case c : {Case{1, 7.375f}, Case{3, 9.25f}, Case{4, -3.083f}}) {
        SCOPED_TRACE(c.kind);
        SetUp();
        run->crashKind = c.kind;
        run->Crash();
        const float before = run->distance;
        // Longer than the slowest stop of 1.25 s, so the speed must have reached 0.
        StepUntil([&] { return false; }, 1.4f);
        // For kind 1 the 60 frames sum to 30 * 29.5 / 60 = 14.75 units, half of which is 7.375.
        // The smooth integral would give 7.5, which the 0.1 tolerance already rejects.
        EXPECT_NEAR(run->distance - before, c.distance, 0.1f);
        EXPECT_FLOAT_EQ(run->speed, 0.0f);
    }
}

// Only a positive y spin is cleared: (1, 2, 3) becomes (1, 0, 3), while (1, -2, 3) stays as it is.
TEST_F(CrashTest, AnUpwardYawSpinIsStoppedAndOtherSpinKept) {
    struct Case {
        Vector3 spin, expected;
    };
    for (const Case c : {Case{{1, 2, 3}, {1, 0, 3}}, Case{{1, -2, 3}, {1, -2, 3}}}) {
        SetUp();
        run->crashKind = 1;
        // Set right before the crash with no frame between, so physics cannot alter the spin and
        // exact comparison works.
        Body().setAngularVelocity(c.spin);
        run->Crash();
        EXPECT_EQ(Body().angularVelocity(), c.expected);
    }
}

TEST_F(CrashTest, AShieldedVehicleDoesNotCrashButAFallStillDoes) {
    run->invulnerable = true;
    run->crashKind = 1;
    run->Crash();
    EXPECT_FALSE(run->crashed);
    EXPECT_EQ(run->crashMotion, 0);
    EXPECT_FALSE(Engine(body->engineSoundA)->mute());

    // The shield and crash kind 1 both stay set, so this shows that a fall overrides the shield
    // and also ignores the kind.
    run->fellOff = true;
    run->Crash();
    EXPECT_TRUE(run->crashed);
    EXPECT_EQ(run->crashMotion, 0);  // no crash motion, clip, cue or shake
    EXPECT_FALSE(follower->shaking);
    EXPECT_TRUE(Engine(body->engineSoundA)->mute());
    const float crashAt = Now();
    StepToResults(3.0f);
    // The choice comes 0.5 s after the fall instead of 1.5 s.
    EXPECT_NEAR(fader->startTime, crashAt + 0.5f + 0.5f, 0.04f);
    ASSERT_TRUE(resultsAt);
    // The results follow the choice by 0.8 s and the flash by 0.3 s, so a fall shows them at 1.3
    // s, against 1.5 + 0.8 = 2.3 s for an ordinary crash.
    EXPECT_NEAR(*resultsAt, crashAt + 0.5f + 0.8f, 0.04f);
}

TEST_F(CrashTest, WithoutSecondChancesTheRunFlashesAtTwoAndShowsResultsAtTwoPointThree) {
    run->crashKind = 3;
    run->Crash();
    const float crashAt = Now();
    // Stops in the frame where the fader leaves mode 0, which lets the next checks show that the
    // flash comes before the results.
    StepUntil([&] { return fader->mode != 0; }, 3.0f);
    EXPECT_NEAR(Now(), crashAt + 2.0f, 0.04f);
    EXPECT_NEAR(fader->startTime, Now(), 1e-6f);
    EXPECT_FALSE(resultsAt);
    StepToResults(1.0f);
    ASSERT_TRUE(resultsAt);
    EXPECT_NEAR(*resultsAt, crashAt + 2.3f, 0.04f);
    EXPECT_TRUE(run->crashed);
}

TEST_F(CrashTest, ATriggerRemovedDuringTheCrashStillLeadsToTheResults) {
    GameObject& volume = engine->scene().CreateObject("CrashVolume");
    // Placed on the vehicle itself, so the two overlap from the start and the crash does not
    // depend on driving there.
    volume.transform().setPosition(body->transform().position());
    volume.AddComponent<BoxCollider>()->setIsTrigger(true);
    volume.AddComponent<CrashTrigger>();
    const int kindBefore = run->crashKind;
    // Asserted, since without a crash the remaining steps would prove nothing.
    ASSERT_TRUE(StepUntil([&] { return run->crashed; }, 0.5f));
    EXPECT_EQ(run->crashKind, kindBefore);  // the trigger sets no kind
    // The results must still arrive once the trigger's object is gone, so the sequence after a
    // crash must not depend on that object staying alive.
    engine->scene().Destroy(&volume);
    StepToResults(3.0f);
    EXPECT_TRUE(resultsAt);
}

}  // namespace
}  // namespace sb
