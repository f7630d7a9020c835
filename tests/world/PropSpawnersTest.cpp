// The prop spawners: the one-shot group spawners (draws, marker, placement, removal), the offset
// spawners in both modes and the director spawner's single check, all with scripted draws.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/core/Handle.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/ScriptedRandom.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "world/DirectorSpawner.h"
#include "world/PropGroupSpawnerA.h"
#include "world/PropGroupSpawnerB.h"
#include "world/PropGroupSpawnerC.h"
#include "world/RandomDelaySpawner.h"
#include "world/RoadsideSpawner.h"
#include "world/RunDirector.h"
#include "world/ScatterSpawner.h"

namespace sb {
namespace {

using test::kFrame;

// Every case runs in a fresh engine: the loops call Build() again for each row, so scripted draws,
// placed props and removed spawners of one row can't leak into the next. All the raw pointers
// below belong to the current engine and go stale at the next Build().
class PropSpawnerTest : public ::testing::Test {
protected:
    void SetUp() override { Build(); }
    void Build() {
        engine = test::MakeEngine();
        auto source = std::make_unique<ScriptedRandom>();
        // The raw pointer is taken before the move, since the engine's random owns the source from
        // then on; the tests use it only to queue values.
        draws = source.get();
        engine->random().SetSource(std::move(source));
        templates.clear();
        for (int i = 0; i <= 20; ++i) {
            GameObject& t = engine->scene().CreateObject("Prop" + std::to_string(i));
            // Templates lie far below the ground and are scaled by 2, so a copy that kept the
            // template's position, or its scale where a size is drawn, fails the checks.
            t.transform().setPosition({0.0f, -500.0f, 0.0f});
            t.transform().setLocalScale({2.0f, 2.0f, 2.0f});
            templates.push_back(&t);
        }
        piece = &engine->scene().CreateObject("Piece");
        // The spawner hangs under a road piece, as a child, so that the tests can tell a prop
        // placed in the scene root from one attached to the piece or the spawner.
        host = &engine->scene().CreateObject("Spawner", &piece->transform());
        host->transform().setPosition({100.0f, 0.0f, 0.0f});
    }
    // Template i (0 is the marker).
    Transform* Prefab(int i) { return &templates[static_cast<size_t>(i)]->transform(); }
    // Copies of template i now in the scene.
    std::vector<GameObject*> Copies(int i) const {
        // A copy is recognised by carrying its template's exact name while not being the template
        // itself. The walk goes down from every root, so it finds both a marker under its spawner
        // and a prop placed without a parent. Results come in scene order.
        std::vector<GameObject*> out;
        const std::string name = "Prop" + std::to_string(i);
        std::function<void(Transform&)> walk = [&](Transform& t) {
            GameObject& o = t.gameObject();
            if (o.name == name && &o != templates[static_cast<size_t>(i)]) out.push_back(&o);
            for (Transform* child : t.children())
                walk(*child);
        };
        for (GameObject* root : engine->scene().roots())
            walk(root->transform());
        return out;
    }
    size_t CopyCount() const {
        size_t n = 0;
        // Starts at 1 so that markers, which are copies of template 0, never count as placed
        // props.
        for (int i = 1; i <= 20; ++i)
            n += Copies(i).size();
        return n;
    }
    // Steps until `done` holds; the game time it took, or -1 after `limit` seconds.
    float StepUntil(const std::function<bool()>& done, float limit = 3.0f) {
        // The condition is tested before the first step, so the result is 0 when it already holds.
        // A timeout gives -1, which fails the EXPECT_NEAR checks on the returned time.
        const float start = engine->time().time();
        while (!done()) {
            if (engine->time().time() - start > limit) return -1.0f;
            engine->Step(kFrame);
        }
        return engine->time().time() - start;
    }

    std::unique_ptr<Engine> engine;
    ScriptedRandom* draws = nullptr;
    std::vector<GameObject*> templates;
    GameObject* piece = nullptr;
    // Dangles once a one-shot spawner has removed itself; tests that wait for the removal watch a
    // Handle instead.
    GameObject* host = nullptr;
};

TEST_F(PropSpawnerTest, GroupSpawnersDrawShowTheMarkerPlaceAndGo) {
    enum Kind { A, B, C, Delay, DelayLong };
    // The draw is the scripted choice. In B and Delay 0 places nothing; DelayLong maps both 14 and
    // 19 to the shared prop 14, while 8 still gives prop 8.
    struct Case {
        Kind kind;
        int draw;
        int placed;      // template placed, 0 for none
        float lifetime;  // seconds from the start to the removal
    };
    const Case cases[] = {
        {A, 1, 1, 0.2f},
        {A, 3, 3, 0.2f},
        {B, 0, 0, 0.3f},
        {B, 10, 10, 0.3f},
        {C, 4, 4, 0.3f},
        {Delay, 0, 0, 0.35f},
        {Delay, 1, 1, 0.35f},
        {Delay, 12, 12, 0.35f},
        {Delay, 13, 13, 0.35f},
        {DelayLong, 14, 14, 0.35f},
        {DelayLong, 19, 14, 0.35f},
        {DelayLong, 8, 8, 0.35f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " draw " << c.draw);
        Build();
        // A tilted and turned spawner shows that the prop gets an upright pose of its own: x and z
        // must end at 0 and the yaw must be the drawn one, with the spawner's 30 not added.
        host->transform().setEulerAngles({10.0f, 30.0f, 20.0f});
        const bool delayed = c.kind == Delay || c.kind == DelayLong;
        // The choice has to be queued first. Delayed kinds draw their yaw as a second int, so
        // swapping the two would offer 123 as the choice.
        draws->QueueInt(c.draw);
        if (delayed) {
            draws->QueueFloat(0.5f);  // 0.05 s before the marker
            draws->QueueInt(123);     // whole-degree yaw
        } else {
            draws->QueueFloat(0.75f);  // size 1.1
            draws->QueueFloat(0.25f);  // yaw 90
        }
        Component* spawner = nullptr;
        if (c.kind == A) {
            auto* s = host->AddComponent<PropGroupSpawnerA>();
            s->groupPrefab1 = Prefab(1);
            s->groupPrefab2 = Prefab(2);
            s->groupPrefab3 = Prefab(3);
            s->markerPrefab = Prefab(0);
            spawner = s;
        } else if (c.kind == B || c.kind == C) {
            // C is held through a pointer to B, since it derives from B and shares its ten prefab
            // fields; only the component type added differs.
            PropGroupSpawnerB* s = c.kind == B ? host->AddComponent<PropGroupSpawnerB>()
                                               : host->AddComponent<PropGroupSpawnerC>();
            // Field k gets template k, so the number drawn can be compared directly with the
            // number of the prop found.
            Handle<Transform>* fields[] = {&s->groupPrefab1, &s->groupPrefab2, &s->groupPrefab3,
                                           &s->groupPrefab4, &s->groupPrefab5, &s->groupPrefab6,
                                           &s->groupPrefab7, &s->groupPrefab8, &s->groupPrefab9,
                                           &s->groupPrefab10};
            for (int i = 0; i < 10; ++i)
                *fields[i] = Prefab(i + 1);
            s->markerPrefab = Prefab(0);
            spawner = s;
        } else {
            auto* s = host->AddComponent<RandomDelaySpawner>();
            Handle<Transform>* fields[] = {&s->propPrefab1,  &s->propPrefab2,  &s->propPrefab3,
                                           &s->propPrefab4,  &s->propPrefab5,  &s->propPrefab6,
                                           &s->propPrefab7,  &s->propPrefab8,  &s->propPrefab9,
                                           &s->propPrefab10, &s->propPrefab11, &s->propPrefab12,
                                           &s->propPrefab13, &s->propPrefab14};
            for (int i = 0; i < 14; ++i)
                *fields[i] = Prefab(i + 1);
            s->markerPrefab = Prefab(0);
            s->longRange = c.kind == DelayLong;
            spawner = s;
        }
        (void)spawner;
        // The handle turns false when the object is destroyed, which is how the end of the
        // spawner's life is seen without touching the stale host pointer.
        Handle<GameObject> spawnerObject(host);
        engine->Step(kFrame);
        // Delayed kinds wait before their marker, so this frame can't show it yet.
        if (!delayed) {
            // The marker shows at once, as the spawner's child, and nothing else.
            ASSERT_EQ(Copies(0).size(), 1u);
            EXPECT_EQ(Copies(0)[0]->transform().parent(), &host->transform());
        }
        // Checked for all kinds: the prop must not come on the first frame, only after the wait.
        EXPECT_EQ(CopyCount(), 0u);
        const float took = StepUntil([&] { return !spawnerObject; });
        // One frame has already run before the timing starts, hence lifetime minus kFrame. For
        // kind A that is 0.2 s less one frame, with one and a half frames of slack for rounding to
        // whole steps.
        EXPECT_NEAR(took, c.lifetime - kFrame, 1.5 * kFrame);
        EXPECT_EQ(Copies(0).size(), 0u);  // the marker went with the spawner
        EXPECT_EQ(CopyCount(), c.placed ? 1u : 0u);
        if (!c.placed) continue;
        ASSERT_EQ(Copies(c.placed).size(), 1u);
        Transform& prop = Copies(c.placed)[0]->transform();
        EXPECT_EQ(prop.parent(), nullptr);
        EXPECT_TRUE(Vector3::Approximately(prop.position(), {100.0f, 0.0f, 0.0f}, 1e-4f));
        const Vector3 euler = prop.eulerAngles();
        EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
        EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
        EXPECT_NEAR(euler.y, delayed ? 123.0f : 90.0f, 1e-3f);
        // The drawn size replaces the template's scale and doesn't multiply it: 1.1, not 2.2.
        // Delayed kinds draw no size and keep the template's 2.
        EXPECT_NEAR(prop.localScale().x, delayed ? 2.0f : 1.1f, 1e-5f);
        EXPECT_NEAR(prop.localScale().z, prop.localScale().x, 1e-6f);
        // The prop outlives the road piece that carried the spawner.
        engine->scene().Destroy(piece);
        engine->Step(kFrame);
        EXPECT_EQ(Copies(c.placed).size(), 1u);
    }
}

// Without longRange the draw is 0..13, so the shared prop 14 never comes; an empty marker is
// skipped and the spawner still waits, places and goes.
TEST_F(PropSpawnerTest, DelaySpawnerDrawsItsRangeAndNeedsNoMarker) {
    for (bool longRange : {false, true}) {
        Build();
        auto* s = host->AddComponent<RandomDelaySpawner>();
        s->longRange = longRange;
        s->propPrefab14 = Prefab(14);
        Handle<GameObject> spawnerObject(host);
        // Choice 0 places no prop in either range, and markerPrefab is never set, so only the
        // waiting and the removal are left to observe.
        draws->QueueInt(0);
        engine->Step(kFrame);
        (void)StepUntil([&] { return !spawnerObject; });
        // StepUntil's result is dropped, so this check is what catches a spawner that never goes.
        EXPECT_FALSE(spawnerObject);
    }
    // The draw's upper bound, through the seeded generator: of 300 short-range spawners none
    // places the shared prop, while every other prop comes.
    Build();
    // Only props 13 and 14 are assigned; other choices place nothing. With 14 equally likely
    // values about 21 of the 300 spawners would place prop 13, so finding none by chance is
    // practically excluded.
    for (int i = 0; i < 300; ++i) {
        auto* s = engine->scene().CreateObject("Extra").AddComponent<RandomDelaySpawner>();
        s->propPrefab14 = Prefab(14);
        s->propPrefab13 = Prefab(13);
    }
    // The steps have to outlast the delay and the wait of every spawner; stopping earlier would
    // let the zero count for prop 14 pass without proving anything.
    test::StepFrames(*engine, 25);
    EXPECT_EQ(Copies(14).size(), 0u);
    EXPECT_GT(Copies(13).size(), 0u);
}

TEST_F(PropSpawnerTest, ScatterSpawnerPlacesBesideItselfInItsOwnAxes) {
    // At yaw 90 its x axis is world -z and its z axis world +x: (side a, along b) lands at
    // (100 + b, 0, -a).
    struct Case {
        bool sideMode;
        bool withA;
        int draw;  // normal mode
        // Number of the choice prefab expected, 0 for none. Draws 1 and 2 select their prefab; 0
        // and 5 select neither.
        int choice;
    };
    for (Case c : {Case{true, true, 0, 0}, Case{true, false, 0, 0}, Case{false, false, 1, 1},
                   Case{false, false, 2, 2}, Case{false, false, 0, 0}, Case{false, false, 5, 0}}) {
        SCOPED_TRACE(testing::Message() << c.sideMode << c.withA << c.draw);
        Build();
        host->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
        auto* s = host->AddComponent<ScatterSpawner>();
        s->sideMode = c.sideMode;
        s->choicePrefab1 = Prefab(1);
        s->choicePrefab2 = Prefab(2);
        if (c.withA) s->sidePrefabA = Prefab(3);
        s->sidePrefabB = Prefab(4);
        // Floats are taken in the order side, then along, with A's pair before B's. Without a
        // prefab A no draws are spent on it, so A's pair is queued only when A is set; otherwise B
        // would take A's values.
        if (c.sideMode) {
            if (c.withA) {
                draws->QueueFloat(0.0f);  // side 9
                draws->QueueFloat(1.0f);  // along 18
            }
            draws->QueueFloat(1.0f);  // side 30
            draws->QueueFloat(0.0f);  // along -(-16)
        } else {
            draws->QueueInt(c.draw);
            draws->QueueFloat(0.5f);  // side 21
            draws->QueueFloat(1.0f);  // along -13
        }
        engine->Step(kFrame);
        if (c.withA) {
            ASSERT_EQ(Copies(3).size(), 1u);
            EXPECT_TRUE(Vector3::Approximately(Copies(3)[0]->transform().position(),
                                               {118.0f, 0.0f, -9.0f}, 1e-3f));
            EXPECT_EQ(Copies(4).size(), 0u);
            // B follows 0.1 s and one frame later.
            EXPECT_NEAR(StepUntil([&] { return !Copies(4).empty(); }), 0.1f + kFrame, 1.5 * kFrame);
        }
        // Without A, B is already there after the first frame; with A, the wait above has just
        // ended.
        ASSERT_EQ(Copies(4).size(), 1u);
        // From (100 + b, 0, -a): side mode has a = 30, b = 16, giving (116, 0, -30); normal mode
        // has a = 21, b = -13, giving (87, 0, -21). The choice prop sits at a fixed a = 20, b = 0.
        const Vector3 expectB =
            c.sideMode ? Vector3(116.0f, 0.0f, -30.0f) : Vector3(87.0f, 0.0f, -21.0f);
        EXPECT_TRUE(Vector3::Approximately(Copies(4)[0]->transform().position(), expectB, 1e-3f));
        EXPECT_EQ(s->placedProp.get(), &Copies(4)[0]->transform());
        EXPECT_EQ(Copies(1).size() + Copies(2).size(), c.choice ? 1u : 0u);
        if (c.choice) {
            EXPECT_TRUE(Vector3::Approximately(Copies(c.choice)[0]->transform().position(),
                                               {100.0f, 0.0f, -20.0f}, 1e-3f));
        }
        // Extra frames prove the spawner places its props once and doesn't repeat.
        test::StepFrames(*engine, 30);
        EXPECT_EQ(CopyCount(), (c.withA ? 2u : 1u) + (c.choice ? 1u : 0u));
        EXPECT_TRUE(engine->scene().Find("Spawner"));  // it stays
    }
}

TEST_F(PropSpawnerTest, RoadsideSpawnerPlacesItsTwoCopies) {
    for (bool sideMode : {true, false}) {
        SCOPED_TRACE(sideMode);
        Build();
        auto* s = host->AddComponent<RoadsideSpawner>();
        s->sideMode = sideMode;
        s->choicePrefab = Prefab(1);
        s->sidePrefab = Prefab(2);
        // Only normal mode draws an int; 2 makes it place the choice prefab.
        if (!sideMode) draws->QueueInt(2);
        // Both copies get the same pair of draws and so land on the same spot, which lets one
        // expected position serve for both.
        for (int i = 0; i < 2; ++i) {
            draws->QueueFloat(0.0f);  // side 12
            draws->QueueFloat(0.5f);  // along -1 (side mode) or 0
        }
        engine->Step(kFrame);
        EXPECT_EQ(Copies(2).size(), sideMode ? 1u : 2u);
        EXPECT_EQ(Copies(1).size(), sideMode ? 0u : 1u);
        if (sideMode) {
            // Side mode places its second copy about 0.1 s after the first, while normal mode
            // places both at once.
            EXPECT_NEAR(StepUntil([&] { return Copies(2).size() == 2; }), 0.1f, 1.5 * kFrame);
        }
        // The spawner isn't turned here, so side is world x and along is world z: 100 + 12 = 112,
        // and the choice prop at 100 + 20 = 120.
        const float along = sideMode ? -1.0f : 0.0f;
        for (GameObject* copy : Copies(2)) {
            EXPECT_TRUE(
                Vector3::Approximately(copy->transform().position(), {112.0f, 0.0f, along}, 1e-3f));
        }
        if (!sideMode) {
            EXPECT_TRUE(Vector3::Approximately(Copies(1)[0]->transform().position(),
                                               {120.0f, 0.0f, 0.0f}, 1e-3f));
        }
    }
}

class DirectorSpawnerTest : public PropSpawnerTest {
protected:
    // Call once after each Build(), before the first step. The spawner's directorObject is
    // deliberately not set: the test checks that the spawner finds the director itself.
    DirectorSpawner& Spawner() {
        GameObject& directorObject = engine->scene().CreateObject("DirectorObject");
        director = directorObject.AddComponent<RunDirector>();
        director->setEnabled(false);  // no schedule: the test raises the flag itself
        auto* s = host->AddComponent<DirectorSpawner>();
        s->propPrefab = templates[1];
        // Main points take numbers 1 to 3 and extra points 4 and 5, the numbering used by
        // PointAt() and by the expected lists.
        Handle<Transform>* points[] = {&s->mainPoint1, &s->mainPoint2, &s->mainPoint3,
                                       &s->extraPoint1, &s->extraPoint2};
        for (int i = 0; i < 5; ++i) {
            Transform& p = engine->scene().CreateObject("Point", &host->transform()).transform();
            p.setLocalPosition({0.0f, 0.0f, 10.0f * static_cast<float>(i + 1)});
            *points[i] = &p;
        }
        return *s;
    }
    // Point i lies 10 * i along z from the unturned spawner at x = 100, so point 5 is at (100, 0,
    // 50).
    Vector3 PointAt(int i) const { return {100.0f, 0.0f, 10.0f * static_cast<float>(i)}; }
    RunDirector* director = nullptr;
};

TEST_F(DirectorSpawnerTest, ChecksOnceAndSpendsThePermission) {
    // A main draw of 1 to 3 names its point and 0 places none there. The extra draw counts only
    // when the roll is 4: {0, 4, 2} gives extra point 2, which is number 5, while {2, 3, 0} gives
    // main point 2 alone.
    struct Case {
        int main, extraRoll, extra;
        std::vector<int> points;  // 1..3 main, 4..5 extra
    };
    for (const Case& c :
         {Case{2, 3, 0, {2}}, Case{0, 4, 2, {5}}, Case{3, 4, 1, {3, 4}}, Case{0, 0, 0, {}}}) {
        SCOPED_TRACE(c.main);
        Build();
        DirectorSpawner& s = Spawner();
        director->propSpawnDue = true;
        draws->QueueInt(c.main);
        draws->QueueInt(c.extraRoll);
        // Queued even when the roll doesn't open the extra points; the next Build() discards
        // whatever is left over.
        draws->QueueInt(c.extra);
        engine->Step(kFrame);
        // The flag is cleared at the check, about 1 s after the start, also in the last row, where
        // no prop is placed.
        EXPECT_NEAR(StepUntil([&] { return !director->propSpawnDue; }), 1.0f, 1.5 * kFrame);
        EXPECT_EQ(s.directorObject.get(), &director->gameObject());
        const auto copies = Copies(1);
        ASSERT_EQ(copies.size(), c.points.size());
        // Copies come in scene order, so the main point's prop is expected ahead of the extra one,
        // as in {3, 4}.
        for (size_t i = 0; i < copies.size(); ++i) {
            EXPECT_TRUE(Vector3::Approximately(copies[i]->transform().position(),
                                               PointAt(c.points[i]), 1e-3f));
        }
    }
    // The flag clear at its check: nothing, even when it is raised a moment later.
    Build();
    Spawner();
    engine->Step(kFrame);
    // Carries the spawner past its check at 1 s with the flag still clear.
    test::StepFrames(*engine, 61);
    director->propSpawnDue = true;
    test::StepFrames(*engine, 120);
    // Still raised after 120 more frames: a spawner that checked again would have cleared it.
    EXPECT_TRUE(director->propSpawnDue);
    EXPECT_EQ(CopyCount(), 0u);
}

TEST_F(PropSpawnerTest, DirectorSpawnerWithoutADirectorPlacesNothing) {
    auto* s = host->AddComponent<DirectorSpawner>();
    s->propPrefab = templates[1];
    s->mainPoint1 = &host->transform();
    // Prefab, point and a draw that picks it are all in place, so the absent director is the only
    // reason for nothing to be placed.
    draws->QueueInt(1);
    test::StepFrames(*engine, 90);
    EXPECT_EQ(CopyCount(), 0u);
    EXPECT_TRUE(engine->scene().Find("Spawner"));
}

}  // namespace
}  // namespace sb
