// The engine contract: frame order, starts, routines, invokes, removal, lookup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace sb {

// Records every message it receives into a shared journal.
class OrderProbe : public Behaviour {
public:
    // Not owned. It is still null while AddComponent runs on an active object, so the awake and
    // enable messages of that moment go unrecorded.
    std::vector<std::string>* journal = nullptr;
    std::string label = "p";
    int setAfterInstantiate = 0;
    // Stays at -1 until Start has run, which keeps "not started" apart from a start that saw the
    // default 0.
    int seenAtStart = -1;
    float waitSeconds = 0.5f;
    bool realTimeWait = false;

    void Note(const std::string& what) {
        // The null check is needed because Awake and OnEnable can arrive before a test has set the
        // journal.
        if (journal) journal->push_back(label + ":" + what);
    }
    void Start() {
        seenAtStart = setAfterInstantiate;
        Note("start");
    }
    void FixedUpdate() { Note("fixed"); }
    void Update() { Note("update"); }
    void LateUpdate() { Note("late"); }
    void OnEnable() { Note("enable"); }
    void OnDisable() { Note("disable"); }
    void Awake() { Note("awake"); }
    void OnDestroy() { Note("destroy"); }
    // Adds the frame number, so tests can tell in which frame a call ran and how many calls shared
    // a frame.
    void Tick() { Note("tick@" + std::to_string(time().frameCount())); }
    // The wait fields are read when the routine's body runs, so they must be set before it is
    // started.
    Routine Waiter() {
        Note("routine-begin");
        if (realTimeWait) {
            co_await WaitForRealSeconds(waitSeconds);
        } else {
            co_await WaitForSeconds(waitSeconds);
        }
        Note("routine-end@" + std::to_string(time().frameCount()));
    }
    // Has no end of its own: it runs until something stops it or its host object goes.
    Routine EveryFrame() {
        for (;;) {
            Note("routine");
            co_await NextFrame();
        }
    }
};

SB_REGISTER_COMPONENT(OrderProbe) {
    t.Field("label", &OrderProbe::label);
    t.Field("setAfterInstantiate", &OrderProbe::setAfterInstantiate);
    t.Awake(&OrderProbe::Awake);
    t.Start(&OrderProbe::Start);
    t.FixedUpdate(&OrderProbe::FixedUpdate);
    t.Update(&OrderProbe::Update);
    t.LateUpdate(&OrderProbe::LateUpdate);
    t.OnEnable(&OrderProbe::OnEnable);
    t.OnDisable(&OrderProbe::OnDisable);
    t.OnDestroy(&OrderProbe::OnDestroy);
    // Registers the method under a text name, which is how Invoke, InvokeRepeating and SendMessage
    // refer to it in these tests.
    t.Method("Tick", &OrderProbe::Tick);
}

namespace {

struct Fixture : ::testing::Test {
    std::unique_ptr<Engine> engine = test::MakeEngine();
    std::vector<std::string> journal;
    // Adds the component first and connects the journal afterwards, so a probe made here begins
    // with an empty record. The name serves as both object name and label.
    OrderProbe& Probe(const std::string& name) {
        GameObject& o = engine->scene().CreateObject(name);
        auto* p = o.AddComponent<OrderProbe>();
        p->journal = &journal;
        p->label = name;
        return *p;
    }
    void Frame() { engine->Step(test::kFrame); }
};

using EngineLoop = Fixture;

TEST_F(EngineLoop, OneFrameRunsTheStepsInOrder) {
    OrderProbe& p = Probe("a");
    journal.clear();  // awake and enable happen at creation
    // A delay of zero does not call at once; the tick comes in the next frame, after the updates.
    p.Invoke("Tick", 0.0f);
    p.StartCoroutine(p.EveryFrame());  // its first part runs here
    ASSERT_EQ(journal, std::vector<std::string>{"a:routine"});
    journal.clear();
    // Two frames: 2/60 s covers one 0.02 s fixed step in the second frame only.
    Frame();
    Frame();
    // The first frame runs start, update, due invokes, routines and late update. The second opens
    // with the fixed step, since 2/60 = 0.033 s has passed the 0.02 s mark that 1/60 = 0.017 s had
    // not. Start and the single tick do not come back.
    std::vector<std::string> expected = {"a:start", "a:update", "a:tick@1",  "a:routine", "a:late",
                                         "a:fixed", "a:update", "a:routine", "a:late"};
    EXPECT_EQ(journal, expected);
}

TEST_F(EngineLoop, AwakeAndEnableAtActivationStartBeforeFirstUpdate) {
    GameObject& o = engine->scene().CreateObject("a");
    // Switched off before the component is added, so that the journal can be connected in time to
    // catch awake and enable.
    o.SetActive(false);
    auto* p = o.AddComponent<OrderProbe>();
    p->journal = &journal;
    p->label = "a";
    EXPECT_TRUE(journal.empty());  // an inactive object's components do not awake
    o.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:awake", "a:enable"}));
    engine->time().setTimeScale(0.0f);  // no fixed steps in this frame
    Frame();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update", "a:late"}));
}

TEST_F(EngineLoop, StartOfAnInstantiatedCopySeesFieldsSetAfterwards) {
    OrderProbe& original = Probe("tpl");
    GameObject& copy = engine->scene().Instantiate(original.gameObject());
    auto* p = copy.GetComponent<OrderProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(copy.name, "tpl");  // copies keep the original's name
    // Set after the copy exists but before the next frame. Start is put off until that frame, so
    // it sees 7 and not the default.
    p->setAfterInstantiate = 7;
    Frame();
    EXPECT_EQ(p->seenAtStart, 7);
}

TEST_F(EngineLoop, DisabledBehaviourGetsNoUpdateButKeepsItsRoutines) {
    OrderProbe& p = Probe("a");
    p.StartCoroutine(p.EveryFrame());
    p.setEnabled(false);
    journal.clear();
    Frame();
    // The routine goes on although its component is disabled, while no start, update or late note
    // appears.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:routine"}));
    journal.clear();
    p.setEnabled(true);  // enabling a never-started behaviour makes it start
    EXPECT_EQ(journal, (std::vector<std::string>{"a:enable"}));
    Frame();
    // Entry 0 is the enable from above, so entry 1 is the first thing the next frame does: the
    // start precedes any fixed step or update.
    EXPECT_EQ(journal[1], "a:start");
}

// One row for the wait test: how fast game time runs, how long to wait, by which clock, and where
// the wait must end.
struct WaitCase {
    float timeScale;
    float seconds;
    bool realTime;
    int64_t expectedFrame;  // the frame in which the routine resumes
};

class RoutineWaits : public Fixture, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaits, ResumeAtTheFirstFrameThatReachesTheWait) {
    const WaitCase& c = GetParam();
    OrderProbe& p = Probe("a");
    p.waitSeconds = c.seconds;
    p.realTimeWait = c.realTime;
    engine->time().setTimeScale(c.timeScale);
    // Starting after frame 1 puts the beginning of the wait at a known frame; the expected numbers
    // count from there.
    Frame();  // frame 1
    p.StartCoroutine(p.Waiter());
    std::string expected = "a:routine-end@" + std::to_string(c.expectedFrame);
    // Runs two frames past the expected one, so a slightly late routine is reported with its real
    // frame number. The fixed limit ends the loop if the frame count should stall.
    for (int i = 0; i < 100000 && engine->time().frameCount() < c.expectedFrame + 2; ++i)
        Frame();
    auto it = std::find_if(journal.begin(), journal.end(),
                           [](const std::string& s) { return s.rfind("a:routine-end", 0) == 0; });
    // Must be an ASSERT, because the next line reads through the iterator.
    ASSERT_NE(it, journal.end());
    EXPECT_EQ(*it, expected);
}

// At 60 frames a second, 0.5 s is 30 frames, so the routine resumes in frame 31. At scale 0.1 the
// same wait takes 300 frames, and so does 0.0005 s at scale 0.0001, because both need five real
// seconds.
INSTANTIATE_TEST_SUITE_P(
    Table, RoutineWaits,
    ::testing::Values(WaitCase{1.0f, 0.5f, false, 31},  // 30 frames after frame 1
                      WaitCase{1.0f, 0.0f, false, 2},   // zero waits a frame
                      WaitCase{0.1f, 0.5f, false, 301}, WaitCase{0.0001f, 0.0005f, false, 301},
                      WaitCase{0.0001f, 0.5f, true, 31}));  // real time ignores the scale

TEST_F(EngineLoop, RoutineEndsWithItsHostObjectNotWithItsComponent) {
    OrderProbe& p = Probe("a");
    p.StartCoroutine(p.EveryFrame());
    Frame();
    p.gameObject().SetActive(false);
    p.gameObject().SetActive(true);  // reactivation does not revive the routine
    journal.clear();
    Frame();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:routine"), 0);

    OrderProbe& q = Probe("b");
    q.StartCoroutine(q.EveryFrame());
    // Removal is only requested here, and the routine's first part has already run. Clearing the
    // journal leaves just the notes of the following frames.
    engine->scene().Destroy(&q.gameObject());
    journal.clear();
    Frame();  // the rest of this frame still runs, removal at its end
    Frame();
    // Exactly one: the routine still runs in the frame that ends with the removal and is gone in
    // the next.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b:routine"), 1);
}

TEST_F(EngineLoop, RemovalTakesEffectAtTheEndOfTheFrame) {
    OrderProbe& p = Probe("gone");
    Handle<GameObject> handle(&p.gameObject());
    Frame();
    engine->scene().Destroy(&p.gameObject());
    engine->scene().Destroy(&p.gameObject());  // a second request does nothing
    EXPECT_TRUE(handle);
    // Until the frame ends, the object can still be looked up like any other.
    EXPECT_EQ(engine->scene().Find("gone"), &p.gameObject());
    journal.clear();
    // Scale zero keeps a fixed step out of the second frame, which would otherwise add its own
    // note. Update and late update run regardless.
    engine->time().setTimeScale(0.0f);
    Frame();
    EXPECT_FALSE(handle);
    EXPECT_EQ(engine->scene().Find("gone"), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"gone:update", "gone:late", "gone:disable",
                                                 "gone:destroy"}));
}

TEST_F(EngineLoop, ChildrenGoWithTheirParent) {
    GameObject& parent = engine->scene().CreateObject("parent");
    GameObject& child = engine->scene().CreateObject("child", &parent.transform());
    Handle<GameObject> c(&child);
    engine->scene().Destroy(&parent);
    Frame();
    EXPECT_FALSE(c);
    // The scene held just these two objects, so a count of zero shows that the child went too.
    EXPECT_EQ(engine->scene().objectCount(), 0u);
}

TEST_F(EngineLoop, FindSkipsInactiveObjects) {
    GameObject& a = engine->scene().CreateObject("Same");
    GameObject& b = engine->scene().CreateObject("Same");
    a.SetActive(false);
    // The first object of that name is inactive, so the search has to go on to the second instead
    // of giving up.
    EXPECT_EQ(engine->scene().Find("Same"), &b);
    GameObject& parent = engine->scene().CreateObject("P");
    engine->scene().CreateObject("Kid", &parent.transform());
    parent.SetActive(false);
    // The child itself is not switched off; being below an inactive parent is enough to hide it,
    // by plain name and by path.
    EXPECT_EQ(engine->scene().Find("Kid"), nullptr);
    EXPECT_EQ(engine->scene().Find("P/Kid"), nullptr);
    parent.SetActive(true);
    // A path may begin with a slash, which names the root explicitly.
    EXPECT_NE(engine->scene().Find("/P/Kid"), nullptr);
}

TEST_F(EngineLoop, InvokeRepeatingCatchesUpWithinTheFrame) {
    OrderProbe& p = Probe("a");
    Frame();
    // The interval is shorter than a frame, so some frames owe two calls. They must be made up at
    // once rather than dropped or spread out.
    p.InvokeRepeating("Tick", 0.0f, 0.01f);
    journal.clear();
    for (int i = 0; i < 60; ++i)
        Frame();
    int ticks =
        static_cast<int>(std::count_if(journal.begin(), journal.end(), [](const std::string& s) {
            return s.rfind("a:tick", 0) == 0;
        }));
    // Scheduled at t=1/60 with calls due at 1/60 + k/100 up to t = 61/60: 101 calls.
    EXPECT_EQ(ticks, 101);
    // Calls in one frame see the same frame.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:tick@3"), 2);
    p.CancelInvoke("Tick");
    EXPECT_FALSE(p.IsInvoking("Tick"));
}

TEST_F(EngineLoop, InvokeOfAnUnknownMethodIsAnErrorAndSchedulesNothing) {
    OrderProbe& p = Probe("a");
    int errors = engine->log().errorCount();
    p.InvokeRepeating("NoSuchMethod", 0.0f, 1.0f);
    // The name is checked when the call is scheduled, so the error appears at once and not in a
    // later frame.
    EXPECT_EQ(engine->log().errorCount(), errors + 1);
    EXPECT_FALSE(p.IsInvoking());
}

TEST_F(EngineLoop, TimeScaleAndLevelClocks) {
    engine->time().setTimeScale(0.5f);
    test::StepFrames(*engine, 60);
    // Sixty frames at half speed give 0.5 s of game time, while the real-time clock shows the full
    // second.
    EXPECT_NEAR(engine->time().time(), 0.5f, 1e-4f);
    EXPECT_NEAR(engine->time().realtimeSinceStartup(), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(engine->time().deltaTime(), 0.5f / 60.0f);
    engine->time().setTimeScale(-1.0f);  // refused
    // A negative scale leaves the earlier value in place; it is not clamped to zero.
    EXPECT_FLOAT_EQ(engine->time().timeScale(), 0.5f);
}

TEST_F(EngineLoop, SendMessageCallsEveryReceiverOnTheObject) {
    OrderProbe& p = Probe("a");
    auto* second = p.gameObject().AddComponent<OrderProbe>();
    second->journal = &journal;
    second->label = "second";
    journal.clear();
    p.gameObject().SendMessage("Tick");
    // Two components of the same type sit on the object. Delivery must not stop at the first one,
    // so two ticks are expected.
    EXPECT_EQ(journal.size(), 2u);
}

}  // namespace
}  // namespace sb

namespace sb {
namespace {

TEST(EngineRemoval, AChildDestroyedAfterItsParentInOneFrameTakesNothingElse) {
    auto engine = test::MakeEngine();
    Scene& scene = engine->scene();
    GameObject& parent = scene.CreateObject("Parent");
    GameObject& child = scene.CreateObject("Child", &parent.transform());
    GameObject& other = scene.CreateObject("Other");
    Handle<GameObject> keep(&other);
    GameObject& component = scene.CreateObject("WithProbe");
    auto* probe = component.AddComponent<OrderProbe>();
    // By the time the later requests are carried out, their targets have already gone: the child
    // with its parent, the probe with its object. Such leftover requests must do nothing, above
    // all not hit an unrelated object.
    scene.Destroy(&parent);
    scene.Destroy(&child);
    scene.Destroy(&component);
    scene.Destroy(probe);
    engine->Step(test::kFrame);
    EXPECT_TRUE(keep);
    // Three of the four objects are gone, and the untouched one is still found by name.
    EXPECT_EQ(scene.objectCount(), 1u);
    EXPECT_EQ(scene.Find("Other"), &other);
}

}  // namespace
}  // namespace sb
