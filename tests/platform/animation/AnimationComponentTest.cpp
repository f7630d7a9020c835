// The Animation component: playback driven by the frame loop and written to child transforms.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "TestEngine.h"
#include "platform/animation/Animation.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace sb {
namespace {

// The clips built here all drive this one property of Body, so its x shows which clips are at work
// and how strongly.
constexpr AnimatedProperty kX = AnimatedProperty::LocalPositionX;

// Body x from 0 to 1 over 1 s.
std::shared_ptr<AnimationClip> Ramp() {
    // The value equals the time in seconds, so x can be read as the playback position.
    auto clip = std::make_shared<AnimationClip>("Ramp", 1.0f, WrapMode::Once);
    clip->SetCurve("Body", kX, AnimationCurve::Linear(0, 0, 1, 1));
    return clip;
}

// Body x held at `value`.
std::shared_ptr<AnimationClip> Hold(const std::string& name, float value) {
    // A constant curve takes time out of the result, leaving x to depend on the blend weights
    // alone. Looping keeps the state playing however many frames a test steps.
    auto clip = std::make_shared<AnimationClip>(name, 1.0f, WrapMode::Loop);
    clip->SetCurve("Body", kX, AnimationCurve::Constant(0, 1, value));
    return clip;
}

class AnimationComponentTest : public ::testing::Test {
protected:
    // The engine's member initializer has run by now, so the scene exists. The child's name has to
    // match the "Body" path in the clips, which is looked up below the object that holds the
    // Animation.
    AnimationComponentTest() {
        GameObject& rig = engine->scene().CreateObject("Rig");
        body = &engine->scene().CreateObject("Body", &rig.transform()).transform();
        anim = rig.AddComponent<Animation>();
        anim->AddClip(Ramp());
        anim->AddClip(Hold("Two", 2));
        anim->AddClip(Hold("Four", 4));
    }
    float X() const { return body->localPosition().x; }

    std::unique_ptr<Engine> engine = test::MakeEngine();
    // Both pointers refer to objects in the engine's scene and are valid only as long as it is.
    Transform* body = nullptr;
    Animation* anim = nullptr;
};

TEST_F(AnimationComponentTest, PlayMovesTheChildAlongTheClip) {
    anim->Play("Ramp");
    // Thirty frames of 1/60 s make 0.5 s.
    test::StepFrames(*engine, 30);
    EXPECT_NEAR(X(), 0.5f, 1e-4f);
    EXPECT_NEAR((*anim)["Ramp"]->time(), 0.5f, 1e-4f);
}

TEST_F(AnimationComponentTest, CrossFadeBlendsBothStatesHalfwayThrough) {
    anim->Play("Two");
    test::StepFrames(*engine, 5);
    // The fade lasts 30 frames. After 15 both weights are 0.5 and x is 0.5 x 2 + 0.5 x 4 = 3;
    // after 30 the old state has stopped and x is 4.
    anim->CrossFade("Four", 0.5f);
    test::StepFrames(*engine, 15);
    EXPECT_NEAR(anim->State("Two")->weight(), 0.5f, 1e-4f);
    EXPECT_NEAR(anim->State("Four")->weight(), 0.5f, 1e-4f);
    EXPECT_NEAR(X(), 3.0f, 1e-4f);
    test::StepFrames(*engine, 15);
    EXPECT_FALSE(anim->IsPlaying("Two"));
    EXPECT_NEAR(X(), 4.0f, 1e-4f);
}

TEST_F(AnimationComponentTest, BlendBelowFullWeightMixesWithTheBindPose) {
    // Set before anything plays, so that 10 is the bind pose which fills the weight the clip
    // leaves over. The fade time of 0 below gives the clip its full 0.25 in the first frame.
    body->setLocalPosition({10, 0, 0});
    anim->Blend("Four", 0.25f, 0.0f);
    engine->Step(test::kFrame);
    EXPECT_NEAR(X(), 8.5f, 1e-4f);  // 0.25 × 4 + 0.75 × 10
}

TEST_F(AnimationComponentTest, SpeedZeroOrADisabledComponentFreezes) {
    struct Case {
        const char* name;
        std::function<void(Animation&)> freeze;
    };
    const Case cases[] = {
        {"speed 0", [](Animation& a) { a.State("Ramp")->setSpeed(0); }},
        {"disabled", [](Animation& a) { a.setEnabled(false); }},
    };
    for (const Case& c : cases) {
        // The cases share one component, so what either of them froze is undone first. Play must
        // also restart Ramp from 0: if it went on from the first case's 0.25 s, the second would
        // end at 0.5.
        anim->setEnabled(true);
        anim->State("Ramp")->setSpeed(1);
        anim->Play("Ramp");
        test::StepFrames(*engine, 15);
        c.freeze(*anim);
        test::StepFrames(*engine, 15);
        EXPECT_NEAR(anim->State("Ramp")->time(), 0.25f, 1e-4f) << c.name;
        EXPECT_NEAR(X(), 0.25f, 1e-4f) << c.name;
    }
}

TEST_F(AnimationComponentTest, StopLeavesThePoseWhereItWas) {
    anim->Play("Ramp");
    test::StepFrames(*engine, 15);
    anim->Stop();
    test::StepFrames(*engine, 15);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(X(), 0.25f, 1e-4f);
    // Stopping rewinds the state to 0 but writes nothing to the transform, so the time and the
    // pose differ from here on.
    EXPECT_EQ(anim->State("Ramp")->time(), 0.0f);
}

TEST_F(AnimationComponentTest, UnknownClipNameDoesNothingAndLogsOnce) {
    anim->Play("Two");
    // Counted from here, so that errors logged during setup do not matter. The three lookups of
    // the same unknown name may add only one.
    const int errors = engine->log().errorCount();
    EXPECT_FALSE(anim->Play("Nope"));
    EXPECT_FALSE(anim->CrossFade("Nope"));
    EXPECT_EQ(anim->State("Nope"), nullptr);
    EXPECT_EQ(engine->log().errorCount(), errors + 1);
    EXPECT_TRUE(anim->IsPlaying("Two"));
}

// The default clip "Jump" is not in the clips list, yet it must be found and played without a call
// to Play.
TEST(AnimationComponentSceneTest, ClipsComeFromContentAndPlayAutomatically) {
    auto engine = test::MakeEngine();
    test::AddSceneText(*engine, R"({"objects": [
        {"name": "Buggy", "components": [
            {"type": "Animation", "clips": ["DriveWobble"], "clip": "Jump"}],
         "children": [{"name": "Body"}]}]})");
    GameObject* buggy = engine->scene().Find("Buggy");
    auto* anim = buggy->GetComponent<Animation>();
    engine->Step(test::kFrame);
    EXPECT_TRUE(anim->IsPlaying("Jump"));
    EXPECT_FALSE(anim->IsPlaying("DriveWobble"));
    EXPECT_GT(buggy->transform().Find("Body")->localPosition().y, 0.0f);

    // Saves the component through its registered fields. The clip list keeps just what the scene
    // gave, without the default clip, and the states hold only the one that is playing.
    Json dump = Json::object();
    for (const FieldInfo* f : anim->type().fields())
        dump[f->name] = f->save(*anim);
    EXPECT_EQ(dump["clips"], Json::array({"DriveWobble"}));
    EXPECT_EQ(dump["clip"], "Jump");
    ASSERT_EQ(dump["states"].size(), 1u);
    EXPECT_EQ(dump["states"][0]["name"], "Jump");
    EXPECT_EQ(dump["states"][0]["weight"], 1.0);

    // A copy starts with fresh playback state (and plays its default clip at its own start).
    anim->setPlayAutomatically(false);
    // Copied while the original is playing Jump and after automatic play was switched off. The
    // copy must stay silent even after a frame, which shows that it takes over the setting and the
    // clips but not the playback.
    GameObject& copy = engine->scene().Instantiate(*buggy);
    auto* copied = copy.GetComponent<Animation>();
    EXPECT_FALSE(copied->isPlaying());
    engine->Step(test::kFrame);
    EXPECT_FALSE(copied->isPlaying());
    EXPECT_TRUE(copied->State("DriveWobble") != nullptr);
}

}  // namespace
}  // namespace sb
