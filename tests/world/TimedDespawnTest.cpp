#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/core/Handle.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "world/TimedDespawn.h"

namespace sb {
namespace {

// A parent with a child carrying the despawn; the start message runs in the first frame.
struct Despawn {
    std::unique_ptr<Engine> engine = test::MakeEngine();
    Handle<GameObject> parent;
    Handle<GameObject> child;
    TimedDespawn* despawn = nullptr;
    float started = 0.0f;

    explicit Despawn(int lifetime) {
        GameObject& p = engine->scene().CreateObject("Piece");
        GameObject& c = engine->scene().CreateObject("Part", &p.transform());
        despawn = c.AddComponent<TimedDespawn>();
        despawn->lifetime = lifetime;
        parent = &p;
        child = &c;
        engine->Step(test::kFrame);
        started = engine->time().time();
    }
    // Steps until `seconds` of game time have passed since the start (the first frame past it).
    void RunUntil(float seconds) {
        while (engine->time().time() - started < seconds)
            engine->Step(test::kFrame);
    }
};

TEST(TimedDespawnTest, RemovesTheObjectAndItsParentAfterTheLifetime) {
    Despawn d(25);
    d.RunUntil(24.95f);
    EXPECT_TRUE(d.child);
    EXPECT_TRUE(d.parent);
    d.RunUntil(25.0f);
    EXPECT_FALSE(d.child);
    EXPECT_FALSE(d.parent);
}

TEST(TimedDespawnTest, ARootObjectGoesAlone) {
    std::unique_ptr<Engine> engine = test::MakeEngine();
    GameObject& other = engine->scene().CreateObject("Other");
    GameObject& root = engine->scene().CreateObject("Root");
    root.AddComponent<TimedDespawn>()->lifetime = 1;
    Handle<GameObject> rootHandle(&root), otherHandle(&other);
    test::StepFrames(*engine, 70);
    EXPECT_FALSE(rootHandle);
    EXPECT_TRUE(otherHandle);
}

// The pass timeout removes the object 6 s after it starts only when it was passed exactly once.
TEST(TimedDespawnTest, PassTimeoutRemovesAnObjectPassedOnce) {
    struct Case {
        int passes;
        bool removed;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
        Despawn d(100);
        for (int i = 0; i < c.passes; ++i)
            d.child->SendMessage("MarkPassed");
        d.child->SendMessage("StartPassTimeout");
        const float sent = d.engine->time().time();
        while (d.engine->time().time() - sent < 5.95f)
            d.engine->Step(test::kFrame);
        EXPECT_TRUE(d.child) << c.passes << " passes, before 6 s";
        while (d.engine->time().time() - sent < 6.0f)
            d.engine->Step(test::kFrame);
        d.engine->Step(test::kFrame);
        EXPECT_EQ(!d.child, c.removed) << c.passes << " passes";
        EXPECT_EQ(!d.parent, c.removed) << c.passes << " passes";
    }
}

}  // namespace
}  // namespace sb
