// Engine rules broken by content or by a new component: each one is loud (an error line naming
// the component or object for a capped chain), never silent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

namespace sb {

// Each start makes the next link of a chain, until `remaining` reaches 0.
class StartChainLink : public Behaviour {
public:
    int remaining = 0;
    bool started = false;
    void Start() {
        started = true;
        if (remaining <= 0) return;
        GameObject& next = scene().CreateObject("Link" + std::to_string(remaining - 1));
        next.AddComponent<StartChainLink>()->remaining = remaining - 1;
    }
};

// Its removal requests the removal of `next`.
class RemovalChainLink : public Behaviour {
public:
    Handle<GameObject> next;
    void OnDestroy() {
        if (GameObject* n = next.get()) scene().Destroy(n);
    }
};

class TightInvoker : public Behaviour {
public:
    int calls = 0;
    void Tick() { ++calls; }
};

SB_REGISTER_COMPONENT(StartChainLink) {
    t.Start(&StartChainLink::Start);
}
SB_REGISTER_COMPONENT(RemovalChainLink) {
    t.OnDestroy(&RemovalChainLink::OnDestroy);
}
SB_REGISTER_COMPONENT(TightInvoker) {
    t.Method("Tick", &TightInvoker::Tick);
}

namespace {

struct EngineMisuse : ::testing::Test {
    std::unique_ptr<Engine> engine = test::MakeEngine();
    std::vector<std::string> errors;

    EngineMisuse() {
        engine->log().AddSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
    }
    Scene& scene() { return engine->scene(); }
    void Frame() { engine->Step(test::kFrame); }
};

// --- chained starts and removals --------------------------------------------------------------

struct ChainCase {
    int links;        // links after the first
    bool overTheCap;  // the last one waits for the next frame, with an error line
};

class StartChain : public EngineMisuse, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(StartChain, StartsWithinTheCapInOneFrameAndNamesTheLinkLeftOver) {
    const ChainCase c = GetParam();
    GameObject& first = scene().CreateObject("Link" + std::to_string(c.links));
    first.AddComponent<StartChainLink>()->remaining = c.links;
    Frame();

    GameObject* last = scene().Find("Link0");
    ASSERT_NE(last, nullptr);
    auto* lastLink = last->GetComponent<StartChainLink>();
    EXPECT_EQ(lastLink->started, !c.overTheCap);
    if (c.overTheCap) {
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("StartChainLink on /Link0: starts chained past 16 passes"),
                  std::string::npos)
            << errors[0];
    } else {
        EXPECT_TRUE(errors.empty());
    }
    Frame();
    EXPECT_TRUE(lastLink->started);
}

// The first start is pass 1: 15 more links fill the 16 passes.
INSTANTIATE_TEST_SUITE_P(Table, StartChain,
                         ::testing::Values(ChainCase{15, false}, ChainCase{16, true}));

class RemovalChain : public EngineMisuse, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(RemovalChain, RemovesWithinTheCapInOneFrameAndNamesTheObjectLeftOver) {
    const ChainCase c = GetParam();
    std::vector<Handle<GameObject>> links;
    for (int k = 0; k <= c.links; ++k)
        links.emplace_back(&scene().CreateObject("Link" + std::to_string(k)));
    for (int k = 0; k < c.links; ++k)
        links[k]->AddComponent<RemovalChainLink>()->next = links[k + 1];
    Frame();
    scene().Destroy(links[0].get());
    Frame();

    EXPECT_EQ(static_cast<bool>(links.back()), c.overTheCap);
    if (c.overTheCap) {
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(
            errors[0].find("/Link" + std::to_string(c.links) + ": removals chained past 8 passes"),
            std::string::npos)
            << errors[0];
    } else {
        EXPECT_TRUE(errors.empty());
    }
    Frame();
    EXPECT_FALSE(links.back());
}

// The first removal is pass 1: 7 more links fill the 8 passes.
INSTANTIATE_TEST_SUITE_P(Table, RemovalChain,
                         ::testing::Values(ChainCase{7, false}, ChainCase{8, true}));

// --- invokes ----------------------------------------------------------------------------------

TEST_F(EngineMisuse, AnInvokeThatCannotCatchUpNamesTheComponentAndMethod) {
    GameObject& o = scene().CreateObject("Ticker");
    auto* invoker = o.AddComponent<TightInvoker>();
    invoker->InvokeRepeating("Tick", 0.0f, 1.0e-6f);  // far more calls than a frame allows
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_GE(invoker->calls, 1000);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("TightInvoker on /Ticker: \"Tick\" invoked 1000 times in one frame"),
              std::string::npos)
        << errors[0];
}

}  // namespace
}  // namespace sb
