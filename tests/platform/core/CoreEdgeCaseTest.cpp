// Engine core under awkward orders of events: life-cycle changes made from inside messages and
// routines, removal while the hierarchy is being rearranged, objects outside any scene.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/TypeRegistry.h"

namespace sb {

// Runs a test-supplied hook for each message and counts updates.
class EdgeProbe : public Behaviour {
public:
    // Runs inside the OnDestroy message and receives the probe itself, so a test can rearrange the
    // hierarchy at exactly that moment. Empty means no hook.
    std::function<void(EdgeProbe&)> onDestroy;
    // Not owned; null switches the notes off. The tests that set it remove those probes before
    // their local vector goes out of scope.
    std::vector<std::string>* journal = nullptr;
    int updates = 0;

    void Update() { ++updates; }
    void OnDisable() {
        if (journal) journal->push_back(name() + ":disable");
    }
    void OnDestroy() {
        // The note is written before the hook runs, so whatever the hook sets off appears later in
        // the journal.
        if (journal) journal->push_back(name() + ":destroy");
        if (onDestroy) onDestroy(*this);
    }
};

// The handlers are ordinary members with no override, so a new one also needs an entry here to be
// bound to its message.
SB_REGISTER_COMPONENT(EdgeProbe) {
    t.Update(&EdgeProbe::Update);
    t.OnDisable(&EdgeProbe::OnDisable);
    t.OnDestroy(&EdgeProbe::OnDestroy);
}

namespace {

// Each test gets a new engine, so objects, routines and error counts do not carry over.
struct CoreEdge : ::testing::Test {
    std::unique_ptr<Engine> engine = test::MakeEngine();
    Scene& scene() { return engine->scene(); }
    void Frame() { engine->Step(test::kFrame); }
};

// --- life cycle -------------------------------------------------------------------------------

enum class SwitchOff { Component, Object };

class ReenabledBeforeStart : public CoreEdge, public ::testing::WithParamInterface<SwitchOff> {};

// Guards against a behaviour being entered twice in the update list, once for its pending start
// and once for being switched on again.
TEST_P(ReenabledBeforeStart, GetsOneUpdatePerFrame) {
    GameObject& o = scene().CreateObject("o");
    auto* p = o.AddComponent<EdgeProbe>();
    // Switched off before its first start (a pooled copy, say), then back on a frame later.
    if (GetParam() == SwitchOff::Component) {
        p->setEnabled(false);
    } else {
        o.SetActive(false);
    }
    // The probe is off during this frame, so it must add nothing to the count.
    Frame();
    if (GetParam() == SwitchOff::Component) {
        p->setEnabled(true);
    } else {
        o.SetActive(true);
    }
    Frame();
    Frame();
    // One update for each of the two frames after switching on. A probe listed twice would show
    // more than 2.
    EXPECT_EQ(p->updates, 2);
}

INSTANTIATE_TEST_SUITE_P(Table, ReenabledBeforeStart,
                         ::testing::Values(SwitchOff::Component, SwitchOff::Object));

// --- removal ----------------------------------------------------------------------------------

TEST_F(CoreEdge, ChildDetachedInItsParentsOnDestroyGoesWithIt) {
    std::vector<std::string> journal;
    GameObject& parent = scene().CreateObject("parent");
    GameObject& child = scene().CreateObject("child", &parent.transform());
    auto* p = parent.AddComponent<EdgeProbe>();
    p->journal = &journal;
    child.AddComponent<EdgeProbe>()->journal = &journal;
    // A handle turns false once its object is removed, whereas the plain reference could not be
    // tested after that.
    Handle<GameObject> c(&child);
    p->onDestroy = [](EdgeProbe& self) {
        // Detaching makes the child a root in the middle of the removal. It must neither escape
        // the removal nor stay behind in the list of roots.
        self.transform().GetChild(0)->SetParent(nullptr);  // detach before going
    };
    scene().Destroy(&parent);
    Frame();
    EXPECT_FALSE(c);
    EXPECT_EQ(scene().objectCount(), 0u);
    EXPECT_TRUE(scene().roots().empty());
    // Both disables come before the first destroy, parent first in each round. The detach happens
    // in the parent's destroy and must not cost the child its own message.
    EXPECT_EQ(journal, (std::vector<std::string>{"parent:disable", "child:disable",
                                                 "parent:destroy", "child:destroy"}));
}

TEST_F(CoreEdge, ObjectsAttachedToADyingObjectInItsOnDestroyGoWithIt) {
    std::vector<std::string> journal;
    GameObject& dying = scene().CreateObject("dying");
    GameObject& other = scene().CreateObject("other");
    Handle<GameObject> moved(&other);
    Handle<GameObject> made;
    auto* p = dying.AddComponent<EdgeProbe>();
    // Captures locals by reference, which works because the hook runs during the Frame call below,
    // while they are still alive.
    p->onDestroy = [&](EdgeProbe& self) {
        moved->transform().SetParent(&self.transform());
        // Unlike the moved object, this one did not exist when the removal began, so it cannot be
        // part of any list drawn up beforehand.
        GameObject& m = self.scene().CreateObject("made", &self.transform());
        m.AddComponent<EdgeProbe>()->journal = &journal;
        made = &m;
    };
    scene().Destroy(&dying);
    Frame();
    EXPECT_FALSE(moved);
    EXPECT_FALSE(made);
    EXPECT_EQ(scene().objectCount(), 0u);
    EXPECT_TRUE(scene().roots().empty());
    // Only the new object's probe has a journal. Its notes show that even an object born during
    // the removal gets its disable and destroy messages.
    EXPECT_EQ(journal, (std::vector<std::string>{"made:disable", "made:destroy"}));
}

TEST_F(CoreEdge, LevelLoadSurvivesRootsRearrangedInOnDestroy) {
    // Uses an engine of its own, set up with the test content, because the fixture's engine is
    // made without a content path.
    auto e = test::MakeEngine(std::string(SB_TEST_DATA_DIR) + "/content");
    ASSERT_TRUE(e->Start("First"));
    GameObject& a = e->scene().CreateObject("a");
    GameObject& b = e->scene().CreateObject("b");
    Handle<GameObject> hb(&b);
    // While the load removes the roots, the first one takes the second under it.
    a.AddComponent<EdgeProbe>()->onDestroy = [hb](EdgeProbe& self) {
        if (hb) hb->transform().SetParent(&self.transform());
    };
    e->scene().LoadLevel("Second");
    e->Step(test::kFrame);
    EXPECT_EQ(e->scene().loadedLevelName(), "Second");
    EXPECT_FALSE(hb);
}

TEST_F(CoreEdge, TemplatesOutsideTheSceneKeepTheirComponents) {
    GameObject loose(*engine, "template");  // as the content holds prefab templates
    auto* c = loose.AddComponent<EdgeProbe>();
    // The object is a local that the scene did not create, so this request must leave its
    // component alone.
    scene().Destroy(c);
    Frame();
    EXPECT_EQ(loose.GetComponent<EdgeProbe>(), c);
}

// --- hierarchy --------------------------------------------------------------------------------

TEST_F(CoreEdge, ParentsAreNeverTakenFromOutsideTheScene) {
    GameObject loose(*engine, "template");
    GameObject looseChild(*engine, "templateChild");
    // Both templates are locals with their own lifetimes, so the link must not make the parent
    // responsible for deleting the child.
    looseChild.transform().AttachToParentUnowned(&loose.transform());
    GameObject& live = scene().CreateObject("live");
    int errors = engine->log().errorCount();

    // Both directions are tried: a template child under a live object, then a live object under a
    // template. Each must be refused with one logged error and leave the existing links as they
    // were.
    looseChild.transform().SetParent(&live.transform());
    live.transform().SetParent(&loose.transform());
    EXPECT_EQ(engine->log().errorCount(), errors + 2);
    EXPECT_EQ(looseChild.transform().parent(), &loose.transform());
    EXPECT_EQ(live.transform().parent(), nullptr);
    EXPECT_EQ(live.transform().childCount(), 0);
    EXPECT_EQ(scene().roots(), std::vector<GameObject*>{&live});
    scene().Destroy(&live);
    Frame();
    // Destroying the live object must not reach the template child, which would happen if the
    // refused call had left a link behind.
    EXPECT_EQ(loose.transform().childCount(), 1);
}

// --- routines ---------------------------------------------------------------------------------

enum class StopFrom { DeactivateHost, StopAllOnHost, StopEverything };

// Stops the host's routines while running its own first part, then waits. Reaching the increment
// means the routine was resumed after the stop. The counter must outlive the routine, so the tests
// keep it in a local that spans their frames.
Routine Stopper(Behaviour* host, StopFrom how, int* resumed) {
    switch (how) {
        case StopFrom::DeactivateHost:
            host->gameObject().SetActive(false);
            break;
        case StopFrom::StopAllOnHost:
            host->StopAllCoroutines();
            break;
        case StopFrom::StopEverything:
            host->engine().routines().StopEverything();
            break;
    }
    co_await NextFrame();
    ++*resumed;
}

// The stop arrives while this routine is waiting on the nested one. Its increment would show that
// the outer part was woken after all.
Routine NestedOuter(Behaviour* host, StopFrom how, int* resumed) {
    co_await Stopper(host, how, resumed);
    ++*resumed;
}

// The stop comes from a routine started on another object inside the outer one.
Routine StartsElsewhere(Behaviour* other, Behaviour* host, StopFrom how, int* resumed) {
    // Starting a routine runs its first part at once, so the host is stopped before this call
    // returns and while this routine is still executing.
    other->StartCoroutine(Stopper(host, how, resumed));
    ++*resumed;  // the rest of this part still runs
    // The routine was stopped while on the stack, so it must park here and not be resumed.
    co_await NextFrame();
    ++*resumed;
}

class RoutineStoppedFromInside : public CoreEdge, public ::testing::WithParamInterface<StopFrom> {};

TEST_P(RoutineStoppedFromInside, NestedRoutinesEndForGood) {
    auto* host = scene().CreateObject("host").AddComponent<EdgeProbe>();
    int resumed = 0;
    host->StartCoroutine(NestedOuter(host, GetParam(), &resumed));
    Frame();
    Frame();
    EXPECT_EQ(resumed, 0);
    // A routine that never resumes could still linger in the scheduler; the count shows that both
    // were dropped.
    EXPECT_EQ(engine->routines().count(), 0u);
}

TEST_P(RoutineStoppedFromInside, OuterRoutineOnTheStackEndsForGood) {
    auto* host = scene().CreateObject("host").AddComponent<EdgeProbe>();
    auto* other = scene().CreateObject("other").AddComponent<EdgeProbe>();
    int resumed = 0;
    host->StartCoroutine(StartsElsewhere(other, host, GetParam(), &resumed));
    // Just the increment after the inner start has run; the others lie behind a wait for the next
    // frame.
    EXPECT_EQ(resumed, 1);
    Frame();
    Frame();
    // The inner routine lives on the other object: only stopping everything ends it too.
    EXPECT_EQ(resumed, GetParam() == StopFrom::StopEverything ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Table, RoutineStoppedFromInside,
                         ::testing::Values(StopFrom::DeactivateHost, StopFrom::StopAllOnHost,
                                           StopFrom::StopEverything));

}  // namespace
}  // namespace sb
