// Hit objects (the delay and scale from the speed, the groups by level), the debris pieces and
// the flash objects, on the vehicle rig.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "run/VehicleFollower.h"
#include "run/VehicleRig.h"
#include "shared/Identifiers.h"
#include "world/HitDebrisObject.h"
#include "world/HitFlash.h"
#include "world/VelocityAlignedDebris.h"

namespace sb {
namespace {

using test::kFrame;

// Builds a hit object on the vehicle rig and counts what it throws. The thrown pieces are copies
// that carry their template's tag, so they are found by tag with the templates left out.
class HitRig : public test::VehicleRig {
protected:
    // A hit object at yaw 30 with its three debris points, started at the given speed.
    HitDebrisObject& HitObject(float speed, int level) {
        // The speed must be in place before the step below, because the delay and the scale are
        // taken from it when the hit object starts.
        run->speed = speed;
        GameObject& debris = engine->scene().CreateObject("Debris");
        debris.tag = "DebrisPiece";
        debris.transform().setPosition({0.0f, 80.0f, 0.0f});
        // Half size on purpose: a copy's scale is divided by 0.5 later to recover the factor that
        // the throw applied.
        debris.transform().setLocalScale({0.5f, 0.5f, 0.5f});
        GameObject& burst = engine->scene().CreateObject("Burst");
        burst.tag = "DebrisBurst";

        GameObject& object = engine->scene().CreateObject("HitObject");
        object.transform().setPosition({30.0f, 50.0f, 0.0f});
        object.transform().setEulerAngles({0.0f, 30.0f, 0.0f});
        auto* hit = object.AddComponent<HitDebrisObject>();
        // Addresses of the three handles, so that the loop can fill the fields A, B and C by
        // index.
        Handle<Transform>* points[] = {&hit->debrisPointA, &hit->debrisPointB, &hit->debrisPointC};
        for (int i = 0; i < 3; ++i) {
            Transform& p = engine->scene().CreateObject("Point", &object.transform()).transform();
            // The points differ in local x (0, 1, 2), so a piece's position tells which point it
            // was thrown from.
            p.setLocalPosition({static_cast<float>(i), 1.0f, 0.0f});
            *points[i] = &p;
        }
        hit->debrisPrefab = &debris.transform();
        hit->burstPrefab = &burst;
        hit->hitLevel = level;
        engine->Step(kFrame);
        // Kept so that Copies can skip the two originals, which stay in the scene under the same
        // tags.
        templates = {&debris, &burst};
        return *hit;
    }
    // The copies made from the templates.
    std::vector<GameObject*> Copies(const char* tag) const {
        std::vector<GameObject*> copies;
        for (GameObject* o : engine->scene().FindGameObjectsWithTag(tag)) {
            if (o != templates[0] && o != templates[1]) copies.push_back(o);
        }
        return copies;
    }
    size_t Count(const char* tag) const { return Copies(tag).size(); }
    std::array<GameObject*, 2> templates{};
    Collider& VehicleCollider() const { return *body->gameObject().GetComponent<Collider>(); }
};

TEST_F(HitRig, DelayShrinksWithTheSpeed) {
    struct Case {
        float speed;
        float delay;
    };
    // The delay is flat at 1.64 s up to speed 20, then falls by 0.0442 s per unit of speed down to
    // a floor of 0.3 s. At 28 that is 1.64 - 8 * 0.0442 = 1.2864. The floor is reached just above
    // 50.3.
    for (Case c :
         {Case{15, 1.64f}, Case{20, 1.64f}, Case{28, 1.2864f}, Case{50.3f, 0.3f}, Case{60, 0.3f}})
        EXPECT_NEAR(HitDebrisObject::DelayAt(c.speed), c.delay, 1e-3f) << c.speed;
}

TEST_F(HitRig, ThrowsItsGroupsAfterTheDelay) {
    HitDebrisObject& hit = HitObject(28.0f, 3);
    EXPECT_NEAR(hit.debrisDelay, 1.2864f, 1e-3f);
    EXPECT_NEAR(hit.debrisScale, 1.43f, 1e-4f);
    EXPECT_EQ(hit.playerTransform.get(), &run->transform());

    // The contact routine is started by hand with the vehicle's collider, so no real collision is
    // needed. The limit of 2 s leaves room for the delay of 1.2864 s.
    hit.StartCoroutine(hit.HitDebrisContact(VehicleCollider()));
    EXPECT_TRUE(StepUntil([&] { return Count("DebrisPiece") > 0; }, 2.0f));
    // 1.29 s from the contact (within a frame), at level 3: groups A and B, a burst with each.
    EXPECT_EQ(Count("DebrisPiece"), 2u);
    EXPECT_EQ(Count("DebrisBurst"), 2u);
    const auto pieces = Copies("DebrisPiece");
    const float yawA = pieces[0]->transform().eulerAngles().y;
    const float yawB = pieces[1]->transform().eulerAngles().y;
    EXPECT_NEAR(yawA, 30.0f, 1e-3f);
    // Group B faces the opposite way to A. Repeat folds the difference into 0..360, so 30 - 210 =
    // -180 is read as 180.
    EXPECT_NEAR(Mathf::Repeat(yawA - yawB, 360.0f), 180.0f, 1e-3f);
    // Scaled by 1.0..1.1 times the debris scale, placed at points A and B.
    const float scale = pieces[0]->transform().localScale().x / 0.5f;
    // At speed 28 the factor lies between 1.43 and 1.43 * 1.1 = 1.573, with a small allowance for
    // float rounding.
    EXPECT_GE(scale, 1.43f - 1e-4f);
    EXPECT_LE(scale, 1.43f * 1.1f + 1e-4f);
    EXPECT_TRUE(Vector3::Approximately(pieces[1]->transform().position(),
                                       hit.debrisPointB->position(), 1e-4f));
    EXPECT_EQ(hit.lastDebris.get(), &pieces[1]->transform());
}

TEST_F(HitRig, GroupsGrowWithTheLevel) {
    struct Case {
        int level;
        size_t groups;
    };
    // One more group is thrown at every second level: level / 2 + 1 in whole numbers, so 3 gives 2
    // and 4 gives 3.
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 2}, Case{4, 3}, Case{5, 3}}) {
        SCOPED_TRACE(c.level);
        // Each case needs a new rig, or the pieces thrown in the case before would be counted
        // again.
        Build();
        HitDebrisObject& hit = HitObject(60.0f, c.level);
        hit.StartCoroutine(hit.HitDebrisContact(VehicleCollider()));
        test::StepFrames(*engine, 30);  // 0.3 s at speed 60
        EXPECT_EQ(Count("DebrisPiece"), c.groups);
        EXPECT_EQ(Count("DebrisBurst"), c.groups);
    }
}

TEST_F(HitRig, OnlyTheVehicleBodySetsItOff) {
    HitDebrisObject& hit = HitObject(60.0f, 5);
    GameObject& other = engine->scene().CreateObject("FollowerObject");
    // Level 5 would throw three groups 0.3 s after a valid contact. The 120 frames are 2 s, so a
    // count of zero means the collider was refused and not that the throw is late.
    hit.StartCoroutine(hit.HitDebrisContact(*other.AddComponent<BoxCollider>()));
    test::StepFrames(*engine, 120);
    EXPECT_EQ(Count("DebrisPiece"), 0u);
}

TEST_F(HitRig, AVehicleWithoutABodyStillThrowsTheDebris) {
    HitDebrisObject& hit = HitObject(60.0f, 1);
    // This object has the vehicle child's name and a collider but nothing else, so the name alone
    // is enough to set the debris off.
    GameObject& bare = engine->scene().CreateObject(std::string(ids::PlayerChildName));
    hit.StartCoroutine(hit.HitDebrisContact(*bare.AddComponent<BoxCollider>()));
    test::StepFrames(*engine, 30);
    EXPECT_EQ(Count("DebrisPiece"), 1u);
}

TEST_F(HitRig, DebrisIsPushedTurnsToItsFlightAndGoes) {
    struct Case {
        float height;
        float removedAfter;  // seconds
    };
    // 4.5 s after the start; at once below height -7.
    for (Case c : {Case{20.0f, 4.5f}, Case{-8.0f, 0.0f}}) {
        SCOPED_TRACE(c.height);
        Build();
        GameObject& piece = engine->scene().CreateObject("Piece");
        piece.transform().setPosition({0.0f, c.height, 40.0f});
        auto* body = piece.AddComponent<Rigidbody>();
        // The light mass makes the tiny push measurable, and with gravity off the upward speed
        // comes from the push alone.
        body->setMass(1e-6f);
        body->setUseGravity(false);
        auto* debris = piece.AddComponent<VelocityAlignedDebris>();
        debris->turnRate = 5.0f;
        engine->Step(kFrame);
        // The piece is already removed here, so this case must end before piece, body or debris is
        // used again.
        if (c.removedAfter == 0.0f) {
            EXPECT_EQ(engine->scene().Find("Piece"), nullptr);
            continue;
        }
        // The push of 1.44e-4 upward over one fixed step shows on a body this light.
        const Vector3 v = body->velocity();
        // 1.44e-4 * 0.02 / 1e-6 gives an upward speed of about 2.88.
        EXPECT_NEAR(v.y, 1.44e-4f * 0.02f / 1e-6f, 0.05f);
        EXPECT_GT(v.z, 0.0f);
        test::StepFrames(*engine, 60);
        // A dot product above 0.99 means that the piece points within about 8 degrees of its
        // flight.
        EXPECT_GT(Vector3::Dot(piece.transform().forward(), body->velocity().normalized()), 0.99f);
        // This brings the total to 1 + 60 + 206 = 267 frames, or 4.45 s, just short of the
        // removal. The six frames after it reach 4.55 s, just past it.
        test::StepFrames(*engine, 3 * 60 + 26);
        EXPECT_NE(engine->scene().Find("Piece"), nullptr);
        test::StepFrames(*engine, 6);
        EXPECT_EQ(engine->scene().Find("Piece"), nullptr);
    }
}

// Supplies the tagged trigger that sets flashes off. Its follower points at the vehicle body, and
// that link is how a touch on the trigger leads to the body's ducking state.
class FlashRig : public test::VehicleRig {
protected:
    void SetUp() override {
        Build();
        GameObject& object = engine->scene().CreateObject("FollowerObject");
        object.tag = std::string(ids::FlashTriggerTag);
        follower = object.AddComponent<VehicleFollower>();
        follower->targetObject = &body->transform();
        trigger = object.AddComponent<BoxCollider>();
        trigger->setIsTrigger(true);
        engine->Step(kFrame);
    }
    HitFlash& Flash(const std::string& name) {
        GameObject& object = engine->scene().CreateObject(name);
        object.transform().setPosition({0.0f, 60.0f, 0.0f});
        // Each call replaces renderer and texture, so Opacity() reads the flash made last.
        renderer = object.AddComponent<MeshRenderer>();
        texture = std::make_shared<Texture>("Beam", 1, 1);
        // The texture goes into property B only; a flash has to carry it over to property A, where
        // the test looks for it.
        renderer->material()->SetTexture(ids::TexturePropertyB, texture);
        auto* flash = object.AddComponent<HitFlash>();
        flash->flashShader = "Unlit/Transparent";
        engine->Step(kFrame);
        return *flash;
    }
    float Opacity() const { return renderer->material()->GetFloat(ids::FloatPropertyA); }

    VehicleFollower* follower = nullptr;
    BoxCollider* trigger = nullptr;
    MeshRenderer* renderer = nullptr;
    std::shared_ptr<Texture> texture;
};

TEST_F(FlashRig, FlashesForADuckingVehicleOrByNameAndFades) {
    struct Case {
        bool ducking;
        std::string name;
        bool flashes;
    };
    for (const Case& c : {Case{true, "Beam", true}, Case{false, "Beam", false},
                          Case{false, std::string(ids::AlwaysFlashName), true}}) {
        SCOPED_TRACE(c.name + (c.ducking ? " ducking" : ""));
        SetUp();
        body->ducking = c.ducking;
        body->duckEndTime = Now() + 100.0f;  // the duck does not end by itself
        HitFlash& flash = Flash(c.name);
        const std::string shaderBefore = renderer->material()->shaderName();
        // The routine runs up to its first wait as soon as it is started, so fading and the shader
        // can be checked without a step.
        flash.StartCoroutine(flash.HitFlashContact(*trigger));
        EXPECT_EQ(flash.fading, c.flashes);
        if (!c.flashes) {
            EXPECT_EQ(renderer->material()->shaderName(), shaderBefore);
            // 90 frames are 1.5 s, longer than a flashing object lasts, so finding it still there
            // shows that no removal was under way.
            test::StepFrames(*engine, 90);
            EXPECT_NE(engine->scene().Find(c.name), nullptr);
            continue;
        }
        EXPECT_EQ(renderer->material()->shaderName(), "Unlit/Transparent");
        EXPECT_EQ(renderer->material()->GetTexture(ids::TexturePropertyA), texture);
        EXPECT_EQ(flash.savedTexture, texture);
        EXPECT_FLOAT_EQ(Opacity(), 1.0f);
        const float started = flash.fadeStartTime;
        // The opacity falls evenly from 1 to 0 in 0.25 s, so half of that time leaves 0.5.
        engine->Step(0.125);
        EXPECT_NEAR(Opacity(), 0.5f, 1e-4f);
        // A second touch while fading changes nothing.
        flash.StartCoroutine(flash.HitFlashContact(*trigger));
        EXPECT_FLOAT_EQ(flash.fadeStartTime, started);
        engine->Step(0.125);
        EXPECT_FLOAT_EQ(Opacity(), 0.0f);
        test::StepFrames(*engine, 46);  // 1 s after the flash
        EXPECT_EQ(engine->scene().Find(c.name), nullptr);
    }
}

TEST_F(FlashRig, AFlashTriggerWithoutAFollowerSetsOffOnlyTheNamedBeam) {
    // Bare has the trigger tag but no follower, so nothing leads from it to a ducking body and
    // only the flash object's name can decide.
    GameObject& bare = engine->scene().CreateObject("Bare");
    bare.tag = std::string(ids::FlashTriggerTag);
    auto* collider = bare.AddComponent<BoxCollider>();
    HitFlash& plain = Flash("Beam");
    plain.StartCoroutine(plain.HitFlashContact(*collider));
    EXPECT_FALSE(plain.fading);
    HitFlash& named = Flash(std::string(ids::AlwaysFlashName));
    named.StartCoroutine(named.HitFlashContact(*collider));
    EXPECT_TRUE(named.fading);
}

TEST_F(FlashRig, OtherCollidersDoNotFlash) {
    body->ducking = true;
    body->duckEndTime = Now() + 100.0f;
    HitFlash& flash = Flash("Beam");
    // The body is ducking and the follower is in place, as in the case that flashes; only the tag
    // differs, so the tag is what holds the flash back.
    trigger->gameObject().tag = "Untagged";
    flash.StartCoroutine(flash.HitFlashContact(*trigger));
    EXPECT_FALSE(flash.fading);
}

}  // namespace
}  // namespace sb
