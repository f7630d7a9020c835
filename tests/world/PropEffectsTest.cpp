// The prop effects: the growing prop (growth, the ahead prop, ignition through a real trigger
// contact), the burn, the knocked body, the floating effect, the pop and the timed self-destruct.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Handle.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/ScriptedRandom.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ShaderLibrary.h"
#include "shared/Identifiers.h"
#include "world/FloatingEffect.h"
#include "world/GrowingProp.h"
#include "world/KnockedBody.h"
#include "world/MaterialBurn.h"
#include "world/PopEffect.h"
#include "world/RunDirector.h"
#include "world/SoundBoard.h"
#include "world/TimedSelfDestruct.h"

namespace sb {
namespace {

using test::kFrame;

class PropEffectTest : public ::testing::Test {
protected:
    // Gives each test a world with a director. Tests with several cases, and those that need no
    // director, call Build again, which throws away the first engine and everything in it.
    void SetUp() override { Build(true); }
    void Build(bool withDirector) {
        engine = test::MakeEngine();
        auto source = std::make_unique<ScriptedRandom>();
        draws = source.get();
        engine->random().SetSource(std::move(source));
        director = nullptr;
        // The templates stand in the scene as ordinary objects, moved down to y -500 to keep them
        // away from the props. Their copies carry the same names, so code that looks for copies
        // has to leave the templates out by pointer.
        ahead = &engine->scene().CreateObject("AheadProp");
        debris = &engine->scene().CreateObject("Debris");
        for (GameObject* t : {ahead, debris})
            t->transform().setPosition({0.0f, -500.0f, 0.0f});
        if (!withDirector) return;
        director = engine->scene().CreateObject("DirectorObject").AddComponent<RunDirector>();
        // Disabled before its first frame, the director does no work of its own and serves as the
        // place from which the effects take the two templates.
        director->setEnabled(false);
        director->aheadPropPrefab = ahead;
        director->debrisPrefab = debris;
    }
    // Counts root objects alone, so a copy that was created below a parent would not be found. The
    // except pointer leaves out the template of the same name.
    size_t CountNamed(const std::string& name, const GameObject* except) const {
        size_t n = 0;
        for (GameObject* root : engine->scene().roots())
            n += root->name == name && root != except ? 1 : 0;
        return n;
    }
    float Now() const { return engine->time().time(); }
    // Steps until `done` holds; the game time it took, or -1 after `limit` seconds.
    float StepUntil(const std::function<bool()>& done, float limit = 12.0f) {
        // The condition is tested before each frame, so one that already holds returns 0 without
        // stepping. The -1 of a timeout fails the range checks of the callers that use the result;
        // those that discard it rely on the checks that follow.
        const float start = Now();
        while (!done()) {
            if (Now() - start > limit) return -1.0f;
            engine->Step(kFrame);
        }
        return Now() - start;
    }
    // An object drawn with a material of the named shader.
    GameObject& Drawn(const std::string& name, std::string_view shader,
                      Transform* parent = nullptr) {
        GameObject& o = engine->scene().CreateObject(name, parent);
        // Each call creates its own material, so a shader or property changed on one object cannot
        // show up on another.
        o.AddComponent<MeshRenderer>()->setSharedMaterial(
            std::make_shared<Material>(engine->shaders().Find(shader)));
        return o;
    }

    std::unique_ptr<Engine> engine;
    ScriptedRandom* draws = nullptr;
    RunDirector* director = nullptr;
    GameObject* ahead = nullptr;
    GameObject* debris = nullptr;
};

// The growth does not depend on the director. Without one, the prop swells and disappears on the
// same schedule but places no ahead prop.
TEST_F(PropEffectTest, GrowingPropSwellsPlacesTheAheadPropAndGoes) {
    for (bool withDirector : {true, false}) {
        SCOPED_TRACE(withDirector);
        Build(withDirector);
        GameObject& prop = engine->scene().CreateObject("Growing");
        prop.transform().setPosition({10.0f, 0.0f, 0.0f});
        prop.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
        prop.AddComponent<GrowingProp>();
        // The handle turns false when the object is destroyed, and it is the way to ask about the
        // prop once the reference prop may be dead.
        Handle<GameObject> handle(&prop);
        engine->Step(kFrame);  // the start, then the first growth
        EXPECT_NEAR(prop.transform().localScale().x, 1.2f, 1e-5f);
        // Nine more frames make ten growths of 1.2 each, a factor of about 6.19, which shows that
        // the growth compounds per frame.
        test::StepFrames(*engine, 9);
        EXPECT_NEAR(prop.transform().localScale().y, std::pow(1.2f, 10.0f), 1e-2f);
        // 35 along its own x axis, which yaw 90 turns to world -z.
        EXPECT_EQ(CountNamed("AheadProp", ahead), withDirector ? 1u : 0u);
        // Looks for the copy by name and skips the template, then checks where it was put: (10, 0,
        // 0) plus 35 along -z.
        for (GameObject* root : engine->scene().roots()) {
            if (root->name != "AheadProp" || root == ahead) continue;
            EXPECT_TRUE(
                Vector3::Approximately(root->transform().position(), {10.0f, 0.0f, -35.0f}, 1e-3f));
        }
        // The lifetime is 2 s in all. Ten frames have already passed, so they are taken off the
        // time still expected.
        EXPECT_NEAR(StepUntil([&] { return !handle; }), 2.0f - 10 * kFrame, 1.5 * kFrame);
    }
}

// Only a renderer whose material has the burnable shader catches fire, and only once.
TEST_F(PropEffectTest, IgnitionNeedsTheBurnableShader) {
    GameObject& prop = engine->scene().CreateObject("Growing");
    auto* growing = prop.AddComponent<GrowingProp>();
    GameObject& burnable = Drawn("Burnable", ids::BurnableShaderName);
    GameObject& other = Drawn("Other", "Lit/Diffuse");
    GameObject& bare = engine->scene().CreateObject("Bare");
    // Each object is touched twice. The burnable one must end with a single burn, and the other
    // two, one with a different shader and one with no renderer at all, with none.
    for (GameObject* o : {&burnable, &other, &bare}) {
        auto* collider = o->AddComponent<BoxCollider>();
        growing->IgniteContact(*collider);
        growing->IgniteContact(*collider);
    }
    std::vector<MaterialBurn*> burns;
    burnable.GetComponents<MaterialBurn>(burns);
    EXPECT_EQ(burns.size(), 1u);
    EXPECT_EQ(other.GetComponent<MaterialBurn>(), nullptr);
    EXPECT_EQ(bare.GetComponent<MaterialBurn>(), nullptr);
}

// The whole chain through the physics: a growing trigger on a kinematic body reaches a burnable
// prop 300 units away within a few dozen frames, and its size past 2 s (1.2^120) stays harmless.
TEST_F(PropEffectTest, AGrowingTriggerReachesFarPropsAndStaysBounded) {
    GameObject& root = engine->scene().CreateObject("PropRoot");
    // The burnable prop gets a parent because the burn's end removes the parent too, and
    // rootHandle can then report it.
    GameObject& burnable = Drawn("Burnable", ids::BurnableShaderName, &root.transform());
    burnable.transform().setPosition({300.0f, 0.0f, 0.0f});
    burnable.AddComponent<BoxCollider>();
    GameObject& prop = engine->scene().CreateObject("Growing");
    prop.AddComponent<SphereCollider>()->setIsTrigger(true);
    prop.AddComponent<Rigidbody>()->setIsKinematic(true);
    prop.AddComponent<GrowingProp>();
    Handle<GameObject> handle(&prop), rootHandle(&root);
    // The scale passes 300 after 32 growths, a little over half a second, so the touch is expected
    // within the first second. That is also why the growing prop must still exist in the check
    // that follows.
    const float reached = StepUntil([&] { return burnable.GetComponent<MaterialBurn>(); }, 2.0f);
    EXPECT_GT(reached, 0.0f);
    EXPECT_LT(reached, 1.0f);
    EXPECT_FALSE(engine->scene().Find("Growing") == nullptr);
    // Burnt away (with its root) 2 s after the touch; the prop itself is gone by then.
    EXPECT_GT(StepUntil([&] { return !rootHandle; }, 3.0f), 0.0f);
    EXPECT_FALSE(handle);
    // No piece count is queued in this test, so both possible results are accepted. The test with
    // scripted draws checks the exact numbers.
    const size_t pieces = CountNamed("Debris", debris);
    EXPECT_TRUE(pieces == 2 || pieces == 3) << pieces;
}

TEST_F(PropEffectTest, BurnRisesSwapsTheShaderThrowsDebrisAndRemovesTheParent) {
    struct Case {
        // The number of pieces is drawn anew each time the loop asks whether to go on, so n pieces
        // need n + 1 draws. With {2, 3, 2} the tests are 0 < 2, 1 < 3 and 2 < 2, which stops at 2
        // pieces although a 3 was drawn on the way.
        std::vector<int> counts;  // the count drawn before every test
        size_t pieces;
        bool withParent;
    };
    for (const Case& c :
         {Case{{2, 2, 2}, 2, true}, Case{{3, 3, 3, 3}, 3, false}, Case{{2, 3, 2}, 2, true}}) {
        SCOPED_TRACE(c.pieces);
        Build(true);
        GameObject& root = engine->scene().CreateObject("PropRoot");
        GameObject& sibling = engine->scene().CreateObject("Sibling", &root.transform());
        GameObject& prop =
            Drawn("Burnable", ids::BurnableShaderName, c.withParent ? &root.transform() : nullptr);
        prop.transform().setPosition({5.0f, 1.0f, 5.0f});
        for (int n : c.counts) {
            draws->QueueInt(n);
        }
        // Each piece takes two fractions, one for x and one for z. At 1.0 both give +2, which puts
        // the debris of a prop at (5, 1, 5) at (7, 1, 7) with its height unchanged.
        for (size_t i = 0; i < 2 * c.pieces; ++i)
            draws->QueueFloat(1.0f);  // +2 in x and z
        auto* burn = prop.AddComponent<MaterialBurn>();
        Handle<GameObject> propHandle(&prop), rootHandle(&root), siblingHandle(&sibling);
        auto* renderer = prop.GetComponent<MeshRenderer>();
        engine->Step(kFrame);
        // Times are measured from the burn's own start value and not from the test's clock, so the
        // frame in which it starts does not shift the expected curve.
        const float start = burn->burnStartTime;
        EXPECT_EQ(burn->burnPhase, 1);
        EXPECT_EQ(burn->debrisPrefab.get(), debris);
        (void)StepUntil([&] { return Now() - start >= 0.5f; });
        // In the first phase the property climbs by 9 per second from 1 and is about 5.5 after
        // half a second.
        EXPECT_NEAR(renderer->material()->GetFloat(ids::FloatPropertyD),
                    1.0f + 9.0f * (Now() - start), 1e-3f);
        (void)StepUntil([&] { return burn->burnPhase == 2; });
        // The second phase is recognised by the replaced shader, and the debris is already out by
        // then.
        EXPECT_EQ(renderer->material()->shaderName(), ids::BurnShaderName);
        EXPECT_EQ(CountNamed("Debris", debris), c.pieces);
        for (GameObject* r : engine->scene().roots()) {
            if (r->name == "Debris" && r != debris) {
                EXPECT_TRUE(
                    Vector3::Approximately(r->transform().position(), {7.0f, 1.0f, 7.0f}, 1e-3f));
            }
        }
        // burnStartTime is used again for the second phase, so it has to be read afresh here. The
        // value saved in start belongs to the rise.
        const float fallStart = burn->burnStartTime;
        (void)StepUntil([&] { return Now() - fallStart >= 0.5f; });
        EXPECT_NEAR(renderer->material()->GetFloat(ids::FloatPropertyF), 1.0f - (Now() - fallStart),
                    1e-3f);
        // Half of the one-second fall has passed at this point, which leaves 0.5 s until the prop
        // is removed.
        EXPECT_NEAR(StepUntil([&] { return !propHandle; }), 0.5f, 1.5 * kFrame);
        // A burn below a parent takes the whole parent with it, sibling included. A prop at the
        // root goes alone, and the unrelated root and its child survive.
        EXPECT_EQ(static_cast<bool>(rootHandle), !c.withParent);
        EXPECT_EQ(static_cast<bool>(siblingHandle), !c.withParent);
    }
}

TEST_F(PropEffectTest, BurnWithoutADirectorThrowsNothingAndStillEnds) {
    Build(false);
    GameObject& prop = Drawn("Burnable", ids::BurnableShaderName);
    prop.AddComponent<MaterialBurn>();
    Handle<GameObject> handle(&prop);
    // The rise and the fall take one second each, and the extra frame covers the start.
    EXPECT_NEAR(StepUntil([&] { return !handle; }), 2.0f + kFrame, 1.5 * kFrame);
    EXPECT_EQ(CountNamed("Debris", debris), 0u);
}

class KnockedBodyTest : public PropEffectTest {
protected:
    KnockedBody& Cone(float height, bool silent) {
        // The impact sound is looked for on the camera's audio source, so the camera carries both
        // the source and the sound board with its clip. Sound is switched on here, which leaves
        // the silent flag as the one reason for silence.
        GameObject& camera = engine->scene().CreateObject(std::string(ids::MainCameraObject));
        source = camera.AddComponent<AudioSource>();
        source->setPlayOnAwake(false);
        auto* board = camera.AddComponent<SoundBoard>();
        board->soundOn = true;
        board->bodyImpactClip = std::make_shared<AudioClip>("impact", AudioClip::kDefaultSampleRate,
                                                            1, std::vector<float>(4410, 0.1f));
        GameObject& cone = engine->scene().CreateObject("Cone");
        cone.transform().setPosition({0.0f, height, 0.0f});
        auto* body = cone.AddComponent<Rigidbody>();
        // Without gravity the cone keeps its height until something launches it. The height test
        // relies on this when it waits a whole second at 24.
        body->setUseGravity(false);
        cone.AddComponent<SphereCollider>()->setIsTrigger(true);
        auto* animation = cone.AddComponent<Animation>();
        // Automatic play is off, so a playing idle clip shows that the knocked body started it.
        animation->setPlayAutomatically(false);
        for (ids::Id clip : {ids::KnockedIdleClip, ids::KnockedFlightClip}) {
            animation->AddClip(std::make_shared<AnimationClip>(std::string(clip), 1.0f));
        }
        auto* knocked = cone.AddComponent<KnockedBody>();
        knocked->silentImpact = silent;
        knocked->turnRate = 4.0f;
        // The handle is replaced on each call and can be asked after the cone is gone. ClipSpeed
        // goes through it without a check and may be called only while the cone exists.
        coneHandle = &cone;
        // The three draws feed the launch force in the order x, y, z and must be queued before the
        // frame below, in which the body starts.
        draws->QueueInt(-20);
        draws->QueueInt(24);
        draws->QueueInt(19);
        engine->Step(kFrame);
        return *knocked;
    }
    Collider& Toucher(const std::string& name) {
        return *engine->scene().CreateObject(name).AddComponent<BoxCollider>();
    }
    float ClipSpeed(ids::Id clip) {
        return coneHandle->GetComponent<Animation>()->State(clip)->speed();
    }
    AudioSource* source = nullptr;
    Handle<GameObject> coneHandle;
};

TEST_F(KnockedBodyTest, IdlesUntilTheVehicleLaunchesItThenGoesAfterThreeSeconds) {
    for (bool silent : {false, true}) {
        SCOPED_TRACE(silent);
        Build(true);
        KnockedBody& k = Cone(0.0f, silent);
        // Whole draws doubled: always even.
        EXPECT_TRUE(Vector3::Approximately(k.launchForce, {-40.0f, 48.0f, 38.0f}, 1e-6f));
        EXPECT_TRUE(coneHandle->GetComponent<Animation>()->IsPlaying(ids::KnockedIdleClip));
        EXPECT_FLOAT_EQ(ClipSpeed(ids::KnockedIdleClip), 0.1f);

        // The knock is a coroutine, run here on the body itself with a collider passed in by hand.
        // A toucher with another name must have no effect even after half a second.
        k.StartCoroutine(k.StartKnock(Toucher("SomethingElse")));
        test::StepFrames(*engine, 30);
        EXPECT_FALSE(k.launched);
        EXPECT_TRUE(source->oneShotVoices().empty());

        k.StartCoroutine(k.StartKnock(Toucher(std::string(ids::PlayerChildName))));
        // The launch happens in the first part of the coroutine, before it waits for a frame, so
        // flag, sound and flight clip can be checked at once.
        EXPECT_TRUE(k.launched);
        EXPECT_EQ(source->oneShotVoices().size(), silent ? 0u : 1u);
        EXPECT_TRUE(coneHandle->GetComponent<Animation>()->IsPlaying(ids::KnockedFlightClip));
        engine->Step(kFrame);
        // 1.8 at the launch, easing to 1 over a second.
        EXPECT_LE(ClipSpeed(ids::KnockedFlightClip), 1.8f);
        EXPECT_GT(ClipSpeed(ids::KnockedFlightClip), 1.75f);
        test::StepFrames(*engine, 5);
        // Pushed up and sideways; its forward axis turns against its flight.
        const Vector3 v = coneHandle->GetComponent<Rigidbody>()->velocity();
        EXPECT_GT(v.y, 0.0f);
        EXPECT_LT(v.x, 0.0f);
        EXPECT_LT(Vector3::Dot(coneHandle->transform().forward(), v), 0.0f);
        // Removed 3 s after the touch (the height of 25 is not reached by then: mass 1 rises
        // about 26 units in 1 s, so the height check takes it first).
        const float gone = StepUntil([&] { return !coneHandle; }, 4.0f);
        EXPECT_GT(gone, 0.0f);
        EXPECT_LE(gone, 3.0f);
    }
}

TEST_F(KnockedBodyTest, RemovedAboveHeight25EvenUntouched) {
    struct Case {
        float height;
        bool removed;
    };
    // The two heights lie on either side of the limit. Nothing touches the cone, so its removal at
    // 25.5 comes from the height check alone.
    for (Case c : {Case{25.5f, true}, Case{24.0f, false}}) {
        SCOPED_TRACE(c.height);
        Build(true);
        Cone(c.height, false);
        test::StepFrames(*engine, 60);
        EXPECT_EQ(static_cast<bool>(coneHandle), !c.removed);
    }
}

TEST_F(PropEffectTest, FloatingEffectDriftsThenFliesToItsGoal) {
    for (bool withGoal : {true, false}) {
        SCOPED_TRACE(withGoal);
        Build(true);
        engine->scene()
            .CreateObject(std::string(ids::MainCameraObject))
            .transform()
            .setPosition({0.0f, 0.0f, -50.0f});
        GameObject* goal = nullptr;
        if (withGoal) {
            goal = &engine->scene().CreateObject(std::string(ids::EffectTargetObject));
            goal->transform().setPosition({2.0f, 1.0f, 0.0f});  // passed near during the drift
        }
        GameObject& effect = Drawn("Effect", "Unlit/Color");
        // The first three fractions are scaled by 1.5: 0.5 becomes 0.75 for red and 1.0 becomes
        // 1.5 for blue. Alpha is 1.5 too, but takes no draw. The queue order must match the order
        // in which the effect draws.
        for (float unit : {0.5f, 0.0f, 1.0f, 0.5f, 0.5f})
            draws->QueueFloat(unit);  // r, g, b, size +0.5, bob 0
        // These whole draws become the drift target (4, 5, 0).
        for (int d : {4, 5, 0})
            draws->QueueInt(d);
        auto* f = effect.AddComponent<FloatingEffect>();
        Handle<GameObject> handle(&effect);
        engine->Step(kFrame);
        EXPECT_EQ(f->floatPhase, 1);
        EXPECT_TRUE(Vector3::Approximately(f->driftTarget, {4.0f, 5.0f, 0.0f}, 1e-5f));
        EXPECT_NEAR(effect.transform().localScale().x, 1.5f, 1e-5f);
        const Color c =
            effect.GetComponent<MeshRenderer>()->material()->GetColor(ids::ColorPropertyA);
        EXPECT_NEAR(c.r, 0.75f, 1e-5f);
        EXPECT_NEAR(c.b, 1.5f, 1e-5f);
        EXPECT_NEAR(c.a, 1.5f, 1e-5f);
        // Phase 1 lasts 3 s whatever it passes.
        test::StepFrames(*engine, 170);
        EXPECT_TRUE(handle);
        EXPECT_EQ(f->floatPhase, 1);
        if (!withGoal) {
            // Without a goal the effect has nowhere to fly and goes when the 3 s are up.
            EXPECT_NEAR(StepUntil([&] { return !handle; }), 3.0f - 171 * kFrame, 1.5 * kFrame);
            continue;
        }
        // Moved while the drift still runs, so the target checked below shows that the goal's
        // position is read on entering phase 2. Twelve frames carry the time to 3.05 s.
        goal->transform().setPosition({30.0f, 0.0f, 0.0f});
        test::StepFrames(*engine, 12);
        EXPECT_EQ(f->floatPhase, 2);
        EXPECT_EQ(f->goalTransform.get(), &goal->transform());
        EXPECT_TRUE(Vector3::Approximately(f->driftTarget, {30.0f, 0.0f, 0.0f}, 1e-5f));
        goal->transform().setPosition({60.0f, 0.0f, 0.0f});  // later moves are not followed
        // Saved now because the effect is destroyed on arrival, while the check after that needs
        // its size.
        const Vector3 ownScale = effect.transform().localScale();
        EXPECT_GT(StepUntil([&] { return !handle; }, 10.0f), 0.0f);
        // On arrival the goal grows by a fifth of the effect's scale. A scale of 1.5, for example,
        // brings the goal from 1 to 1.3.
        EXPECT_NEAR(goal->transform().localScale().x, 1.0f + 0.2f * ownScale.x, 1e-5f);
    }
}

TEST_F(PropEffectTest, PopEffectRunsItsFixedCurvesAndStays) {
    struct Case {
        float t, opacity;
    };
    // The opacity peaks at 0.5 s and reaches zero at 5/6 s. The point 2/3 lies midway between the
    // two and gives 0.5, and later times stay at zero.
    for (Case c : {Case{0.25f, 0.75f}, Case{0.5f, 1.0f}, Case{2.0f / 3.0f, 0.5f},
                   Case{5.0f / 6.0f, 0.0f}, Case{3.0f, 0.0f}}) {
        EXPECT_NEAR(PopEffect::OpacityAt(c.t), c.opacity, 1e-5f) << c.t;
    }
    GameObject& prop = engine->scene().CreateObject("Prop");
    GameObject& pop = Drawn("Pop", "Unlit/Transparent", &prop.transform());
    // A tilted start makes it visible that the effect sets the angles itself: x must read 0
    // afterwards, not 30.
    pop.transform().setLocalEulerAngles({30.0f, 40.0f, 50.0f});
    auto* effect = pop.AddComponent<PopEffect>();
    engine->Step(kFrame);
    test::StepFrames(*engine, 29);  // 0.5 s after the start's frame
    const float t = Now() - effect->popStartTime;
    // The factor 1.2 ends the shrinking at 5/6 s, the moment at which the opacity reaches zero. At
    // 0.5 s the scale is 0.1 - 0.6 * 0.0535, about 0.068.
    EXPECT_NEAR(effect->popScale, Mathf::Lerp(0.1f, 0.0465f, 1.2f * t), 1e-5f);
    EXPECT_NEAR(pop.transform().localEulerAngles().x, 0.0f, 1e-3f);
    EXPECT_NEAR(pop.GetComponent<MeshRenderer>()->material()->GetFloat(ids::FloatPropertyA),
                PopEffect::OpacityAt(t), 1e-4f);
    // Two more seconds lie well beyond both curves. The values checked from here on are the final
    // ones, which must hold and not run past their ends.
    test::StepFrames(*engine, 120);
    EXPECT_NEAR(effect->popScale, 0.0465f, 1e-6f);
    EXPECT_NEAR(pop.transform().localEulerAngles().z, 338.0f, 1e-3f);
    EXPECT_TRUE(
        Vector3::Approximately(pop.transform().localPosition(), {1.04f, -0.37f, 1.04f}, 1e-5f));
    EXPECT_FLOAT_EQ(pop.GetComponent<MeshRenderer>()->material()->GetFloat(ids::FloatPropertyA),
                    0.0f);
    // The invisible object is still in the scene, because the effect does not remove it.
    EXPECT_TRUE(engine->scene().Find("Pop"));
}

TEST_F(PropEffectTest, TimedSelfDestructGoesAloneOrTakesItsParentWhenTouched) {
    for (bool touched : {false, true}) {
        SCOPED_TRACE(touched);
        Build(true);
        GameObject& root = engine->scene().CreateObject("BurstRoot");
        GameObject& burst = engine->scene().CreateObject("Burst", &root.transform());
        auto* destruct = burst.AddComponent<TimedSelfDestruct>();
        Handle<GameObject> rootHandle(&root), burstHandle(&burst);
        engine->Step(kFrame);
        if (touched) {
            // With the first frame about 0.12 s have passed, well short of the 0.27 s, so the
            // removal in the next frame can only come from the touch.
            test::StepFrames(*engine, 6);  // 0.1 s
            destruct->RemoveOnTrigger(
                *engine->scene().CreateObject("Car").AddComponent<BoxCollider>());
            engine->Step(kFrame);
            EXPECT_FALSE(burstHandle);
            EXPECT_FALSE(rootHandle);
            continue;
        }
        // The first frame at or past 0.27 s.
        EXPECT_NEAR(StepUntil([&] { return !burstHandle; }), 0.27f + 0.5 * kFrame, kFrame);
        // Running out of time removes the burst alone. The parent goes only in the touched case
        // above.
        EXPECT_TRUE(rootHandle);
    }
}

}  // namespace
}  // namespace sb
