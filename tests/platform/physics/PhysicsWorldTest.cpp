// The physics world as the game uses it: landing, jumps, bodies under code-moved parents,
// triggers and their life cycle, fast movers, rays, layers, mirrored shapes and forces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/content/Content.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace sb {

// Records the contact messages its object receives, as "kind:otherObjectName".
class PhysicsProbe : public Behaviour {
public:
    // Entries are in order of arrival, which lets a test check that nothing follows an exit.
    std::vector<std::string> seen;
    // The three fields below describe the latest collision enter only; stay and exit leave them
    // alone, and the pointers remain null until the first enter.
    Transform* lastCollisionTransform = nullptr;
    Rigidbody* lastCollisionBody = nullptr;
    size_t lastContactCount = 0;

    // The prefixes are t for trigger or c for collision, then e, s or x for enter, stay or exit.
    // Recording the name rather than a pointer keeps the entry readable after the other object is
    // destroyed.
    void Note(const char* kind, const Collider& other) {
        seen.push_back(std::string(kind) + ":" + other.gameObject().name);
    }
    void TriggerEnter(Collider& c) { Note("te", c); }
    void TriggerStay(Collider& c) { Note("ts", c); }
    void TriggerExit(Collider& c) { Note("tx", c); }
    void CollisionEnter(const Collision& c) {
        Note("ce", *c.collider);
        lastCollisionTransform = c.transform;
        lastCollisionBody = c.rigidbody;
        lastContactCount = c.contacts.size();
    }
    void CollisionStay(const Collision& c) { Note("cs", *c.collider); }
    void CollisionExit(const Collision& c) { Note("cx", *c.collider); }

    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(seen.begin(), seen.end(), entry));
    }
    // Counts entries of one kind whatever the other object is called. rfind with position 0 can
    // match only at the start of the string, so it works as a prefix test.
    int CountKind(const std::string& kind) const {
        return static_cast<int>(std::count_if(seen.begin(), seen.end(), [&](const std::string& s) {
            return s.rfind(kind + ":", 0) == 0;
        }));
    }
};

// Binds each contact message to the probe's method for it. A new handler on the probe needs a line
// here as well.
SB_REGISTER_COMPONENT(PhysicsProbe) {
    t.TriggerEnter(&PhysicsProbe::TriggerEnter);
    t.TriggerStay(&PhysicsProbe::TriggerStay);
    t.TriggerExit(&PhysicsProbe::TriggerExit);
    t.CollisionEnter(&PhysicsProbe::CollisionEnter);
    t.CollisionStay(&PhysicsProbe::CollisionStay);
    t.CollisionExit(&PhysicsProbe::CollisionExit);
}

namespace {

using test::kFrame;
using test::StepFrames;

// Both pointers are borrowed from the engine's scene, so they must not be used after the object is
// destroyed or the engine is gone.
struct Built {
    GameObject* object;
    PhysicsProbe* probe;
};

// Creates an object with a collider of default size and a probe. The position is in world space
// even under a parent, because it is set after parenting. No Rigidbody is added, so the object has
// no body of its own until the caller adds one.
template <class Shape>
Built Make(Engine& e, const std::string& name, const Vector3& position,
           Transform* parent = nullptr) {
    GameObject& o = e.scene().CreateObject(name, parent);
    o.transform().setPosition(position);
    o.AddComponent<Shape>();
    return {&o, o.AddComponent<PhysicsProbe>()};
}

// The box is 1 high, so putting its centre half a unit below topY makes topY the surface. With the
// default of 0.5, a shape that reaches 0.5 below its centre rests at y = 1.
Built Ground(Engine& e, float topY = 0.5f) {
    Built g = Make<BoxCollider>(e, "Ground", {0, topY - 0.5f, 0});
    g.object->GetComponent<BoxCollider>()->setSize({400, 1, 20});
    return g;
}

// The size of the downward pull as a positive number, ready for the apex formula v * v / (2 * g).
float Gravity(Engine& e) {
    return std::fabs(e.content().settings().gravity.y);
}

}  // namespace

TEST(PhysicsBodyTest, DroppedBodyLandsWithOneCollisionEnterThenStays) {
    Engine engine(EngineOptions{.quietLog = true});
    Built ground = Ground(engine);
    Built ball = Make<SphereCollider>(engine, "Ball", {0, 4, 0});
    auto* body = ball.object->AddComponent<Rigidbody>();

    StepFrames(engine, 120);

    // Surface 0.5 plus sphere radius 0.5 puts the resting centre at 1. The margin leaves room for
    // the small gap or overlap of a resting contact.
    EXPECT_NEAR(ball.object->transform().position().y, 1.0f, 0.06f);
    EXPECT_NEAR(body->velocity().y, 0.0f, 0.1f);
    // One enter, many stays and no exit together show that the contact held without bouncing apart
    // and starting again.
    EXPECT_EQ(ball.probe->Count("ce:Ground"), 1);
    EXPECT_GT(ball.probe->Count("cs:Ground"), 30);
    EXPECT_EQ(ball.probe->CountKind("cx"), 0);
    EXPECT_EQ(ball.probe->lastCollisionTransform, &ground.object->transform());
    // The ground has no Rigidbody, so the collision names its transform but carries a null body.
    EXPECT_EQ(ball.probe->lastCollisionBody, nullptr);
    EXPECT_GE(ball.probe->lastContactCount, 1u);
    // The static side hears of it too, naming the body.
    EXPECT_EQ(ground.probe->Count("ce:Ball"), 1);
    EXPECT_EQ(ground.probe->lastCollisionBody, body);
    EXPECT_EQ(ground.probe->lastCollisionTransform, &ball.object->transform());
}

TEST(PhysicsBodyTest, JumpApexFollowsSettingsGravity) {
    Engine engine(EngineOptions{.quietLog = true});
    // The expected apex is worked out from the settings, so the test first makes sure that the
    // world really took its gravity from there.
    ASSERT_EQ(engine.physics().gravity().y, engine.content().settings().gravity.y);
    const float g = Gravity(engine);
    // No ground here: the ball rises from y = 0 and nothing catches it, which is why it must end
    // below 0.
    Built ball = Make<SphereCollider>(engine, "Ball", {0, 0, 0});
    auto* body = ball.object->AddComponent<Rigidbody>();
    const float v0 = 23.5f;
    body->setVelocity({0, v0, 0});

    float apex = 0;
    for (int i = 0; i < 120; ++i) {
        engine.Step(kFrame);
        apex = std::max(apex, ball.object->transform().position().y);
    }
    const float dt = engine.time().fixedDeltaTime();
    // The formula is for continuous motion, while the world advances in fixed steps. The margin is
    // the distance covered in one step at launch speed, the scale of error that stepping brings.
    EXPECT_NEAR(apex, v0 * v0 / (2 * g), v0 * dt);
    EXPECT_LT(ball.object->transform().position().y, 0.0f);
}

// The vehicle rig: the parent travels by Translate every frame, the game writes the body's local
// lateral offset every frame, and the body jumps and lands on the road by its own velocity.
TEST(PhysicsBodyTest, ChildBodyFollowsCodeMovedParentAndKeepsItsVerticalVelocity) {
    Engine engine(EngineOptions{.quietLog = true});
    Ground(engine);
    GameObject& player = engine.scene().CreateObject("Player");
    // At y = 1 the unit box already touches the ground's surface at 0.5, so it settles at once and
    // gives the first enter.
    Built vehicle = Make<BoxCollider>(engine, "Vehicle", {0, 1.0f, 0}, &player.transform());
    auto* body = vehicle.object->AddComponent<Rigidbody>();
    // All three axes are frozen so that contacts cannot tip the box; the last check demands an
    // exactly unturned rotation.
    body->setFreezeRotationX(true);
    body->setFreezeRotationY(true);
    body->setFreezeRotationZ(true);
    Transform& vt = vehicle.object->transform();

    const float speed = 75.0f, lateral = 2.0f, jump = 23.5f;
    float apex = 0;
    bool jumped = false;
    for (int frame = 0; frame < 150; ++frame) {
        player.transform().Translate({speed * float(kFrame), 0, 0});
        // x and y are read back and written unchanged, so only the lateral offset is imposed.
        // Writing a fixed y here would undo the fall and the jump that the body works out for
        // itself.
        Vector3 local = vt.localPosition();
        vt.setLocalPosition({local.x, local.y, lateral});
        // By now the box must have landed exactly once, even though its parent has moved on each
        // frame. The jump replaces only the vertical speed.
        if (frame == 40) {
            EXPECT_EQ(vehicle.probe->Count("ce:Ground"), 1);
            body->setVelocity({body->velocity().x, jump, body->velocity().z});
            jumped = true;
        }
        engine.Step(kFrame);
        // Sampled only after the jump, so the height at the start cannot count as the apex.
        if (jumped) apex = std::max(apex, vt.position().y);
        // The body stays under its parent: only its height is its own.
        EXPECT_NEAR(vt.position().x, player.transform().position().x, 1e-3f) << frame;
        EXPECT_NEAR(vt.localPosition().z, lateral, 1e-4f) << frame;
    }
    // The jump starts from the resting height of 1, so that is added to the usual rise.
    const float expected = 1.0f + jump * jump / (2 * Gravity(engine));
    EXPECT_NEAR(apex, expected, jump * engine.time().fixedDeltaTime() + 0.05f);
    EXPECT_NEAR(vt.position().y, 1.0f, 0.06f);     // landed again
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-3f);  // the teleports give it no speed
    // The two enters are the first settling and the landing after the jump; the single exit is the
    // take-off. More of either would mean that moving the parent breaks the contact.
    EXPECT_EQ(vehicle.probe->Count("ce:Ground"), 2);
    EXPECT_EQ(vehicle.probe->Count("cx:Ground"), 1);
    EXPECT_EQ(vt.rotation(), Quaternion::identity());
}

enum class TriggerEnd { MoveAway, DisableTrigger, DisableMover, DestroyTrigger };

// Checks that however an overlap ends, the mover hears one enter and one exit, with no stay after
// the exit.
TEST(PhysicsTriggerTest, EnterStayExitForEveryWayOfParting) {
    struct Case {
        TriggerEnd end;
        int triggerExits;  // the trigger's own side: nothing while it is being removed
    };
    const Case cases[] = {{TriggerEnd::MoveAway, 1},
                          {TriggerEnd::DisableTrigger, 1},
                          {TriggerEnd::DisableMover, 1},
                          {TriggerEnd::DestroyTrigger, 0}};
    // Each way of parting gets its own engine, because the zone or the mover is left disabled,
    // moved or destroyed.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.end));
        Engine engine(EngineOptions{.quietLog = true});
        Built zone = Make<BoxCollider>(engine, "Zone", {0, 0, 0});
        zone.object->GetComponent<BoxCollider>()->setIsTrigger(true);
        // The zone reaches 2 units from the origin each way, so the mover at x = 0.5 with radius
        // 0.5 starts well inside.
        zone.object->GetComponent<BoxCollider>()->setSize({4, 4, 4});
        // Created overlapping the zone: enter on the first step.
        Built mover = Make<SphereCollider>(engine, "Mover", {0.5f, 0, 0});
        // A kinematic body is enough to make the pair report, and it does not fall out of the zone
        // while the test waits.
        mover.object->AddComponent<Rigidbody>()->setIsKinematic(true);

        StepFrames(engine, 6);
        EXPECT_EQ(mover.probe->Count("te:Zone"), 1);
        EXPECT_EQ(zone.probe->Count("te:Mover"), 1);
        // A lower bound rather than an exact count, because stays come with the physics steps and
        // those need not match the frames one to one.
        EXPECT_GE(mover.probe->Count("ts:Zone"), 3);
        // A trigger pair must send trigger messages only, never a collision.
        EXPECT_EQ(mover.probe->CountKind("ce"), 0);

        switch (c.end) {
            case TriggerEnd::MoveAway:
                // At x = 10 the sphere is far outside the zone's edge at x = 2.
                mover.object->transform().setPosition({10, 0, 0});
                break;
            case TriggerEnd::DisableTrigger:
                zone.object->GetComponent<BoxCollider>()->setEnabled(false);
                break;
            case TriggerEnd::DisableMover:
                mover.object->GetComponent<SphereCollider>()->setEnabled(false);
                break;
            case TriggerEnd::DestroyTrigger:
                engine.scene().Destroy(zone.object);
                break;
        }
        StepFrames(engine, 6);
        // The mover is told of the exit in all four cases, even when its own collider was disabled
        // or the zone was destroyed.
        EXPECT_EQ(mover.probe->Count("tx:Zone"), 1);
        EXPECT_EQ(mover.probe->Count("te:Zone"), 1);
        auto& seen = mover.probe->seen;
        // Everything from the first exit to the end of the log is searched for stays.
        auto exit = std::find(seen.begin(), seen.end(), "tx:Zone");
        EXPECT_EQ(std::count(exit, seen.end(), "ts:Zone"), 0);  // no stay after the exit
        // The zone's probe belongs to the destroyed object, so it may be read only in the cases
        // where the zone survives.
        if (c.end != TriggerEnd::DestroyTrigger) {
            EXPECT_EQ(zone.probe->Count("tx:Mover"), c.triggerExits);
        }
    }
}

// The coin spans x from 1.5 to 2.1. That reaches into the sensor, whose radius is 2, but stays
// clear of the body's own box, which ends at 0.5. So only the sensor and the coin should hear of
// each other.
TEST(PhysicsTriggerTest, ChildTriggerOfBodyReportsToItsOwnObjectOnly) {
    Engine engine(EngineOptions{.quietLog = true});
    Built body = Make<BoxCollider>(engine, "Body", {0, 5, 0});
    auto* rb = body.object->AddComponent<Rigidbody>();
    // Without gravity the body and its sensor stay level with the coin.
    rb->setUseGravity(false);
    Built sensor = Make<SphereCollider>(engine, "Sensor", {0, 5, 0}, &body.object->transform());
    sensor.object->GetComponent<SphereCollider>()->setIsTrigger(true);
    sensor.object->GetComponent<SphereCollider>()->setRadius(2.0f);
    Built coin = Make<SphereCollider>(engine, "Coin", {1.8f, 5, 0});
    coin.object->GetComponent<SphereCollider>()->setRadius(0.3f);

    StepFrames(engine, 3);
    // The sensor has no Rigidbody of its own and takes its parent's. That is what lets it report
    // the coin, which has no body either.
    EXPECT_EQ(sensor.object->GetComponent<SphereCollider>()->attachedRigidbody(), rb);
    EXPECT_EQ(sensor.probe->Count("te:Coin"), 1);
    EXPECT_EQ(coin.probe->Count("te:Sensor"), 1);
    // Messages stay with the object that owns the collider and do not rise to the parent that owns
    // the body.
    EXPECT_EQ(body.probe->seen.size(), 0u);  // neither its own sensor nor the coin
}

// The gate is 0.1 thick and the car's radius is 0.2, so they overlap only while the car's centre
// is within 0.25 of x = 0. At 75 units per second a fixed step of 0.02 s covers 1.5 units, so
// checking the pose at each step alone could miss the crossing.
TEST(PhysicsTriggerTest, FastMoverEntersThinTriggerExactlyOnce) {
    // The same crossing is driven in three ways: the object's own transform moved by code, a
    // velocity given to the body, and a parent moved by code.
    enum class Drive { KinematicByCode, DynamicVelocity, ChildOfMovedParent };
    for (Drive drive :
         {Drive::KinematicByCode, Drive::DynamicVelocity, Drive::ChildOfMovedParent}) {
        SCOPED_TRACE(static_cast<int>(drive));
        Engine engine(EngineOptions{.quietLog = true});
        Built gate = Make<BoxCollider>(engine, "Gate", {0, 0, 0});
        gate.object->GetComponent<BoxCollider>()->setIsTrigger(true);
        gate.object->GetComponent<BoxCollider>()->setSize({0.1f, 4, 4});
        GameObject& rig = engine.scene().CreateObject("Rig");
        rig.transform().setPosition({-10.3f, 0, 0});
        Transform* parent = drive == Drive::ChildOfMovedParent ? &rig.transform() : nullptr;
        // Rig and car start at the same world position, so the car's local offset is zero and it
        // travels exactly with the rig.
        Built car = Make<SphereCollider>(engine, "Car", {-10.3f, 0, 0}, parent);
        car.object->GetComponent<SphereCollider>()->setRadius(0.2f);
        auto* rb = car.object->AddComponent<Rigidbody>();
        rb->setUseGravity(false);
        if (drive == Drive::KinematicByCode) rb->setIsKinematic(true);
        if (drive == Drive::DynamicVelocity) rb->setVelocity({75, 0, 0});

        for (int frame = 0; frame < 20; ++frame) {
            // With DynamicVelocity neither line below applies, and the body's own velocity carries
            // the car.
            const float step = 75.0f * float(kFrame);
            if (drive == Drive::KinematicByCode) car.object->transform().Translate({step, 0, 0});
            if (drive == Drive::ChildOfMovedParent) rig.transform().Translate({step, 0, 0});
            engine.Step(kFrame);
        }
        // Shows that the car went right through, so one enter and one exit are due and the gate
        // did not stop it.
        EXPECT_GT(car.object->transform().position().x, 10.0f);
        EXPECT_EQ(gate.probe->Count("te:Car"), 1);
        EXPECT_EQ(car.probe->Count("te:Gate"), 1);
        EXPECT_EQ(car.probe->Count("tx:Gate"), 1);
    }
}

// A trigger without a body that code moves every step (a bobbing, spinning pickup, slid in small
// steps or jumped far) reports its enter in the step whose pose first overlaps the body and its
// exit in the first step that does not: the physics sees a code move in the same step, and the
// trigger's roomier broadphase box adds no contact of its own.
TEST(PhysicsTriggerTest, CodeMovedTriggerWithoutBodyEntersAndExitsInTheStepItOverlaps) {
    struct Case {
        const char* name;
        std::vector<float> xs;  // the trigger's centre, one per step
    };
    // Overlap needs the centre closer than 1, the sphere's 0.5 plus the box's 0.5. At k = 14 the
    // centre is at 1.02, still outside; at k = 15 it is at 0.95, inside. On the way back it leaves
    // between the same two positions.
    std::vector<float> slide;
    for (int k = 0; k <= 20; ++k)
        slide.push_back(2.0f - 0.07f * static_cast<float>(k));  // in past x = 1 at k = 15
    for (int k = 19; k >= 0; --k)
        slide.push_back(2.0f - 0.07f * static_cast<float>(k));  // and out again
    // The jumps go in at 0.9, 0.6 and 0.0 and out at 30, -40 and 1.1, which makes three enters and
    // three exits. The stops at 1.2 and 1.1 are near misses that a roomier box could wrongly
    // count.
    const Case cases[] = {{"slide", slide},
                          {"jumps", {30.0f, 0.9f, 0.8f, 30.0f, 1.2f, 0.6f, -40.0f, 0.0f, 1.1f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine(EngineOptions{.quietLog = true});
        Built body = Make<BoxCollider>(engine, "Body", {0, 0, 0});  // unit box
        body.object->AddComponent<Rigidbody>()->setIsKinematic(true);
        Built pickup = Make<SphereCollider>(engine, "Pickup", {c.xs.front(), 0, 0});
        pickup.object->GetComponent<SphereCollider>()->setIsTrigger(true);  // radius 0.5
        Transform& t = pickup.object->transform();
        bool inside = false;
        int enters = 0, exits = 0;
        for (size_t k = 0; k < c.xs.size(); ++k) {
            SCOPED_TRACE(k);
            // The bob stays within 0.2 of the middle, so the box's nearest point is on its side
            // face and the overlap depends on x alone. The turn changes nothing for a sphere about
            // its centre, but it makes each step a code move in rotation too.
            t.setPosition({c.xs[k], 0.2f * std::sin(static_cast<float>(k)), 0});
            t.Rotate({0, 7, 0});
            engine.Step(0.02);  // one fixed step
            // A simple model of the expected contact. Its running totals are compared with both
            // probes after each step, so a message that comes one step early or late fails at that
            // step.
            const bool overlaps = c.xs[k] < 1.0f && c.xs[k] > -1.0f;
            if (overlaps && !inside) ++enters;
            if (!overlaps && inside) ++exits;
            inside = overlaps;
            EXPECT_EQ(pickup.probe->Count("te:Body"), enters);
            EXPECT_EQ(pickup.probe->Count("tx:Body"), exits);
            EXPECT_EQ(body.probe->Count("te:Pickup"), enters);
            EXPECT_EQ(body.probe->Count("tx:Pickup"), exits);
        }
        // Makes sure that the case overlapped at least once, since a path that stayed outside
        // would pass the checks above without testing anything.
        EXPECT_GE(enters, 1);
    }
}

// The unit boxes overlap from the start and still do when B moves to x = 0.4. Neither has a
// Rigidbody, so the pair stays silent even though one is a trigger and one is moved.
TEST(PhysicsTriggerTest, TwoCollidersWithoutBodiesNeverReport) {
    Engine engine(EngineOptions{.quietLog = true});
    Built a = Make<BoxCollider>(engine, "A", {0, 0, 0});
    a.object->GetComponent<BoxCollider>()->setIsTrigger(true);
    Built b = Make<BoxCollider>(engine, "B", {0.2f, 0, 0});
    StepFrames(engine, 3);
    // Moved by code, still without bodies.
    b.object->transform().setPosition({0.4f, 0, 0});
    StepFrames(engine, 3);
    EXPECT_TRUE(a.probe->seen.empty());
    EXPECT_TRUE(b.probe->seen.empty());
}

TEST(PhysicsQueryTest, RaycastHitsTriggerThroughItsLayerOnly) {
    Engine engine(EngineOptions{.quietLog = true});
    // The masks below are bit sets with one bit per layer, so 1u << 11 selects this layer alone
    // and its complement selects the others.
    const int layer = 11;
    Built prompt = Make<BoxCollider>(engine, "Prompt", {0, 0, 5});
    prompt.object->layer = layer;
    prompt.object->GetComponent<BoxCollider>()->setIsTrigger(true);
    // A collider on a body's child reports the body's transform.
    GameObject& carrier = engine.scene().CreateObject("Carrier");
    carrier.transform().setPosition({3, 0, 5});
    auto* rb = carrier.AddComponent<Rigidbody>();
    rb->setIsKinematic(true);
    Built part = Make<BoxCollider>(engine, "Part", {3, 0, 5.5f}, &carrier.transform());

    RaycastHit hit;
    // No step has run yet, so this also shows that queries see colliders as soon as they are
    // created. The box at z = 5 is 1 deep, so its near face, and the hit, is at 4.5.
    ASSERT_TRUE(engine.physics().Raycast({0, 0, 0}, {0, 0, 1}, 10, hit, 1u << layer));
    EXPECT_EQ(hit.collider, prompt.object->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.transform, &prompt.object->transform());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_FALSE(engine.physics().Raycast({0, 0, 0}, {0, 0, 1}, 10, hit, ~(1u << layer)));
    // The length of 4.4 ends just short of the face at 4.5.
    EXPECT_FALSE(engine.physics().Raycast({0, 0, 0}, {0, 0, 1}, 4.4f, hit, 1u << layer));

    ASSERT_TRUE(engine.physics().Raycast({3, 0, 0}, {0, 0, 1}, 10, hit));
    // The hit names the child's collider, but its transform and rigidbody are the carrier's. Part
    // is centred at z = 5.5, so its face is 5 units away.
    EXPECT_EQ(hit.collider, part.object->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.transform, &carrier.transform());
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);

    // Along x = 0 the ray crosses only the prompt, as the part starts at x = 2.5. No mask is
    // given, and the trigger is still found.
    auto all = engine.physics().RaycastAll({0, 0, -10}, {0, 0, 1}, 100);
    ASSERT_EQ(all.size(), 1u);
    // The nearest points of the prompt (x = 0.5) and the part (x = 2.5) are each 1 unit from the
    // centre, inside the radius of 1.2.
    auto around = engine.physics().OverlapSphere({1.5f, 0, 5}, 1.2f);
    EXPECT_EQ(around.size(), 2u);
}

// An object scaled without bound (a prop grown every frame, or a scale gone to infinity or to
// a non-number) keeps a shape of at most 1e6 units: its trigger still meets a body 5000 units
// away, a ray still reaches its face, and nothing else in the world is disturbed.
TEST(PhysicsTriggerTest, UnboundedScalesKeepABoundedShape) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A huge finite value, infinity and a non-number take different paths through comparisons, so
    // a clamp that handles one need not handle the others.
    for (float scale : {1e12f, inf, nan}) {
        SCOPED_TRACE(scale);
        Engine engine(EngineOptions{.quietLog = true});
        Built grown = Make<SphereCollider>(engine, "Grown", {0, 0, 0});
        grown.object->GetComponent<SphereCollider>()->setIsTrigger(true);
        grown.object->AddComponent<Rigidbody>()->setIsKinematic(true);
        Built far = Make<BoxCollider>(engine, "Far", {5000, 0, 0});
        Built box = Make<BoxCollider>(engine, "Box", {0, 0, -50});
        Ground(engine, -20.0f);
        // The shapes first exist at normal size, so the change below tests a running world being
        // rescaled and not just an odd starting size.
        StepFrames(engine, 2);
        grown.object->transform().setLocalScale({scale, scale, scale});
        // The solid box is stretched along one axis only, so an uneven scale goes through the same
        // bound.
        box.object->transform().setLocalScale({scale, 1, 1});
        StepFrames(engine, 3);
        if (std::isnan(scale)) {
            // A non-number counts as the least size: nothing is reached.
            EXPECT_EQ(grown.probe->Count("te:Far"), 0);
            continue;
        }
        EXPECT_EQ(grown.probe->Count("te:Far"), 1);
        EXPECT_EQ(far.probe->Count("te:Grown"), 1);
        RaycastHit hit;
        // The ray starts at z = -1.5e6 and may travel 1e6, so it ends at -0.5e6. It can meet the
        // sphere's surface at -1e6 only if the radius really was held to 1e6.
        ASSERT_TRUE(engine.physics().Raycast({0, 0, -1.5e6f}, {0, 0, 1}, 1e6f, hit));
        EXPECT_NEAR(hit.point.z, -1e6f, 1.0f);
    }
}

TEST(PhysicsQueryTest, NegativeScaleMirrorsTheBoxCentre) {
    struct Case {
        Vector3 scale;
        // Two x positions for a downward ray, one over the mirrored box and one beside it. For
        // scale -1 the box covers -2.5 to -1.5, and the miss at 2 is where it would lie
        // unmirrored. For scale -2 it covers -5 to -3, so -4.9 and -5.1 lie on either side of its
        // edge.
        float hitX, missX;
    };
    // Box of size 1 centred at local x = 2: mirrored to -2 (and -4 with its half width 1).
    const Case cases[] = {
        {{-1, 1, 1}, -2.4f, 2.0f}, {{-2, 1, 1}, -4.9f, -5.1f}, {{1, 1, 1}, 2.4f, -2.0f}};
    for (const Case& c : cases) {
        Engine engine(EngineOptions{.quietLog = true});
        GameObject& o = engine.scene().CreateObject("Mirrored");
        o.transform().setLocalScale(c.scale);
        auto* box = o.AddComponent<BoxCollider>();
        box->setCenter({2, 0, 0});
        // The ray falls from y = 5 to y = -5, well past the box on either side, so only x decides
        // between hit and miss.
        EXPECT_TRUE(engine.physics().Raycast({c.hitX, 5, 0}, {0, -1, 0}, 10)) << c.scale.x;
        EXPECT_FALSE(engine.physics().Raycast({c.missX, 5, 0}, {0, -1, 0}, 10)) << c.scale.x;
    }
}

TEST(PhysicsQueryTest, LayerMatrixFiltersTriggersAndSolids) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "sb_physics_layers";
    fs::create_directories(dir / "settings");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before an engine reads it.
    std::ofstream(dir / "settings/settings.json")
        << R"({"gravity": [0, -10, 0], "layers": {"8": "Car", "9": "Road", "10": "Coin"},
              "ignoreCollisions": [["Car", "Coin"], ["Coin", "Road"]]})";
    struct Case {
        int coinLayer;
        bool reports;
    };
    // On layer 10 the coin is kept from both car and road by the ignore list. On layer 9 it counts
    // as Road, and neither Car with Road nor Road with Road is listed, so the same scene must
    // report.
    for (const Case& c : {Case{10, false}, Case{9, true}}) {
        Engine engine(EngineOptions{.contentDir = dir, .quietLog = true});
        EXPECT_EQ(engine.physics().gravity().y, -10.0f);
        EXPECT_EQ(engine.physics().LayersCollide(8, 10), false);
        Built car = Make<SphereCollider>(engine, "Car", {0, 0, 0});
        car.object->layer = 8;
        car.object->AddComponent<Rigidbody>()->setIsKinematic(true);
        // Overlaps the car from the start, so only the layers can keep the trigger silent.
        Built coin = Make<SphereCollider>(engine, "Coin", {0.3f, 0, 0});
        coin.object->layer = c.coinLayer;
        coin.object->GetComponent<SphereCollider>()->setIsTrigger(true);
        // A falling coin body passes through road it may not meet.
        Built road = Make<BoxCollider>(engine, "Road", {20, -1, 0});
        road.object->layer = 9;
        road.object->GetComponent<BoxCollider>()->setSize({10, 1, 10});
        // The road's surface is at y = -0.5, so a ball it holds up rests at y = 0. One that is
        // filtered out falls on past -3, which the last check uses to tell the two apart.
        Built drop = Make<SphereCollider>(engine, "Drop", {20, 1, 0});
        drop.object->layer = c.coinLayer;
        drop.object->AddComponent<Rigidbody>();

        StepFrames(engine, 60);
        EXPECT_EQ(car.probe->Count("te:Coin"), c.reports ? 1 : 0) << c.coinLayer;
        EXPECT_EQ(drop.probe->Count("ce:Road"), c.reports ? 1 : 0) << c.coinLayer;
        EXPECT_EQ(drop.object->transform().position().y < -3.0f, !c.reports) << c.coinLayer;
    }
    // A failed EXPECT does not end the test, so the folder is still removed.
    fs::remove_all(dir);
}

TEST(PhysicsForceTest, ForceModesChangeVelocityByMassAndFixedStep) {
    struct Case {
        ForceMode mode;
        float expected;  // for a force of 10 on mass 2 with the fixed step dt
    };
    Engine engine(EngineOptions{.quietLog = true});
    const float dt = engine.time().fixedDeltaTime();
    // Force divides by mass and is spread over a step: 10 / 2 * dt, or 0.1 with dt = 0.02.
    // Acceleration skips the mass (0.2), Impulse skips the step (5), and VelocityChange skips both
    // (10).
    const Case cases[] = {{ForceMode::Force, 10 / 2.0f * dt},
                          {ForceMode::Acceleration, 10 * dt},
                          {ForceMode::Impulse, 10 / 2.0f},
                          {ForceMode::VelocityChange, 10}};
    for (const Case& c : cases) {
        GameObject& o = engine.scene().CreateObject("Body");
        o.AddComponent<SphereCollider>();
        auto* rb = o.AddComponent<Rigidbody>();
        rb->setMass(2);
        rb->AddForce({10, 0, 0}, c.mode);
        // Read with no step in between: the force must show in the velocity at once. As the engine
        // never steps here, the bodies stacked at the origin cannot push each other.
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-5f) << static_cast<int>(c.mode);
    }
    GameObject& turned = engine.scene().CreateObject("Turned");
    // A quarter turn about y swings the local z axis onto the world's x axis, so the relative push
    // must come out along x.
    turned.transform().setEulerAngles({0, 90, 0});
    auto* rb = turned.AddComponent<Rigidbody>();
    rb->AddRelativeForce({0, 0, 3}, ForceMode::VelocityChange);
    Vector3 expected = turned.transform().forward() * 3.0f;
    EXPECT_TRUE(Vector3::Approximately(rb->velocity(), expected, 1e-4f));
    // Guards the comparison above: if the turn had no effect, expected would still point along z
    // and a force that ignored rotation would pass.
    EXPECT_GT(std::fabs(expected.x), 2.9f);
}

TEST(PhysicsSceneTest, SceneFilesSetAndDumpColliderAndBodyFields) {
    Engine engine(EngineOptions{.quietLog = true});
    // The road's top is at y = 0, and the pod is a capsule 2 high standing along y, so it comes to
    // rest with its centre at 1. The coin sits in its way but is a trigger, so it must not hold
    // the pod up.
    test::AddSceneText(engine, R"({"objects": [
        {"name": "Road", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [50, 1, 50]}]},
        {"name": "Pod", "position": [0, 3, 0], "scale": [1, 1, 1],
         "components": [{"type": "CapsuleCollider", "radius": 0.5, "height": 2, "direction": 1},
                        {"type": "Rigidbody", "mass": 3, "freezeRotationX": true,
                         "freezeRotationY": true, "freezeRotationZ": true}]},
        {"name": "Coin", "position": [0, 1, 0],
         "components": [{"type": "SphereCollider", "radius": 0.25, "isTrigger": true,
                         "center": [0, 0, 0]}]}]})");
    StepFrames(engine, 90);
    GameObject* pod = engine.scene().Find("Pod");
    // Stops the test here if the scene text did not create the object, since the pointer is used
    // right after.
    ASSERT_NE(pod, nullptr);
    EXPECT_NEAR(pod->transform().position().y, 1.0f, 0.06f);  // capsule of height 2 on the road
    auto* rb = pod->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->mass(), 3.0f);

    const TypeInfo& info = rb->type();
    // Some of these were not given in the scene text; fields must be found by name whether or not
    // a file sets them.
    for (const char* field :
         {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "velocity", "angularVelocity",
          "freezePositionX", "freezeRotationY"}) {
        ASSERT_NE(info.FindField(field), nullptr) << field;
    }
    // A vector is saved as an array, so index 1 is the vertical speed, close to zero because the
    // pod is at rest.
    Json v = info.FindField("velocity")->save(*rb);
    ASSERT_TRUE(v.is_array());
    EXPECT_NEAR(v[1].get<float>(), 0.0f, 0.1f);
    const TypeInfo& coinInfo = engine.scene().Find("Coin")->GetComponent<SphereCollider>()->type();
    for (const char* field : {"enabled", "isTrigger", "center", "radius"}) {
        EXPECT_NE(coinInfo.FindField(field), nullptr) << field;
    }
    // Saving gives back the same value the scene text put in, which checks loading and dumping
    // together.
    EXPECT_EQ(coinInfo.FindField("isTrigger")
                  ->save(*engine.scene().Find("Coin")->GetComponent<SphereCollider>()),
              Json(true));
}

}  // namespace sb

namespace sb {
namespace {

// Destroys a body that gravity is pulling onto a solid collider, then checks that the world keeps
// neither the body nor its collider and goes on stepping.
TEST(PhysicsRemoval, ADynamicBodyWithGravityAndASolidColliderGoesQuietly) {
    auto engine = test::MakeEngine();
    GameObject& ground = engine->scene().CreateObject("Ground");
    ground.AddComponent<BoxCollider>()->setSize({10, 1, 10});
    GameObject& box = engine->scene().CreateObject("Box");
    box.transform().setPosition({0, 2, 0});
    box.AddComponent<BoxCollider>();
    box.AddComponent<Rigidbody>();
    // Lets the box fall toward the ground at y = 0.5 first, so the body has been simulated before
    // it is removed.
    test::StepFrames(*engine, 30);
    engine->scene().Destroy(&box);
    // The steps after Destroy let the removal take effect and show that the world still runs
    // without the box.
    test::StepFrames(*engine, 2);
    // The ground has a collider but no Rigidbody, so it counts only in the second figure.
    EXPECT_EQ(engine->physics().bodyCount(), 0u);
    EXPECT_EQ(engine->physics().colliderCount(), 1u);
}

}  // namespace
}  // namespace sb
