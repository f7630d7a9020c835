// The chain between two posts (count, sag, sway, segments, freeze, removal) and the probe that
// links it.
#include <gtest/gtest.h>

#include <cmath>

#include "TestEngine.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineRenderer.h"
#include "shared/Identifiers.h"
#include "world/ChainLinkProbe.h"
#include "world/RunDirector.h"
#include "world/SegmentChain.h"

namespace sb {
namespace {

using test::kFrame;

// The content's layers: probes meet posts only.
constexpr int kChainPostLayer = 15;
// The last test asserts that the content's settings give the two layer names these same indices,
// so a renumbering there shows up as a failed assertion rather than as probes that meet nothing.
constexpr int kChainProbeLayer = 16;

// The engine owns the scene and everything created in it. The references and raw pointers handed
// out here stay valid only as long as this struct lives and the object or component has not been
// removed.
struct ChainScene {
    std::unique_ptr<Engine> engine = test::MakeEngine();
    RunDirector* director = nullptr;

    ChainScene() {
        director = engine->scene()
                       .CreateObject(std::string(ids::DirectorObject))
                       .AddComponent<RunDirector>();
        director->setEnabled(false);  // its flags are set by hand here
    }
    // The yaw matters only to the probe tests, which compare the turns of two posts. With
    // withChain false the post can still be the far end of a chain but never starts one itself.
    GameObject& Post(const Vector3& position, float yaw, bool withChain = true) {
        GameObject& post = engine->scene().CreateObject("ChainPost");
        post.transform().setPosition(position);
        post.transform().setEulerAngles({0.0f, yaw, 0.0f});
        post.AddComponent<BoxCollider>();
        if (withChain) post.AddComponent<SegmentChain>();
        return post;
    }
    // Two posts at height 0 along x with the given squared span, the first chained to the second.
    SegmentChain& Linked(float sqrSpan) {
        // Spans are passed squared because the chain's thresholds are on the squared span: 300
        // puts the second post about 17.32 along x. The second post has no chain, so only one is
        // at work.
        SegmentChain& chain = *Post({}, 0.0f).GetComponent<SegmentChain>();
        // Each chain under test is put into state 1 by hand before the first frame. A drawn, still
        // chain is then expected in state 4, and one that has hung its segments in state 0.
        chain.state = 1;
        chain.endPoint = &Post({std::sqrt(sqrSpan), 0.0f, 0.0f}, 180.0f, false).transform();
        return chain;
    }
    // Dereferences without a check, so call it only while the chain's object has its LineRenderer.
    static LineRenderer& Line(const SegmentChain& chain) {
        return *chain.GetComponent<LineRenderer>();
    }
};

TEST(SegmentChainTest, TheSpanSetsTheVertexCountOverOneCountingPassPerFrame) {
    struct Case {
        float sqrSpan;
        int vertices;
        int framesToDraw;
    };
    // The step from 12 to 14 vertices lies between 350 and 351. The longer chains need a second
    // counting pass and so a second frame before they are drawn.
    for (const Case c :
         {Case{300.0f, 12, 1}, Case{400.0f, 14, 2}, Case{351.0f, 14, 2}, Case{350.0f, 12, 1}}) {
        SCOPED_TRACE(c.sqrSpan);
        ChainScene s;
        SegmentChain& chain = s.Linked(c.sqrSpan);
        // Steps exactly the frames the case allows, so a chain that needed one more counting pass
        // would fail the checks below.
        test::StepFrames(*s.engine, c.framesToDraw);
        EXPECT_EQ(chain.state, 4);
        EXPECT_EQ(chain.vertexCount, c.vertices);
        EXPECT_EQ(ChainScene::Line(chain).positionCount(), c.vertices);
        EXPECT_TRUE(ChainScene::Line(chain).enabled());
        // The post's box collider is expected to be off by the time the line is drawn. It is found
        // here through its base type.
        EXPECT_FALSE(chain.GetComponent<Collider>()->enabled());
    }
}

TEST(SegmentChainTest, TheLineSagsFromTheRaisedMidpoint) {
    ChainScene s;
    SegmentChain& chain = s.Linked(300.0f);
    s.engine->Step(kFrame);
    // Both posts stand at height 0, so the midpoint's y of 2 is how far it is raised, and a
    // vertex's drop is simply its negated y.
    EXPECT_FLOAT_EQ(chain.sagDepth, 0.3f);
    EXPECT_NEAR(chain.sagFalloff, 1.2344f, 1e-4f);
    EXPECT_FLOAT_EQ(chain.midPoint.y, 2.0f);
    const LineRenderer& line = ChainScene::Line(chain);
    // Drop below the straight line per vertex: the ends lie on the posts.
    const float drops[12] = {0.0f,   0.169f, 0.0f, 0.0f, 0.529f, 0.566f,
                             0.566f, 0.529f, 0.0f, 0.0f, 0.169f, 0.0f};
    // Vertices 2, 3, 8 and 9 are not compared, so their zeros in the table are fillers and not
    // expected drops. The others mirror each other about the middle: 1 matches 10, 4 matches 7 and
    // 5 matches 6.
    for (int i : {0, 1, 4, 5, 6, 7, 10, 11}) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(-line.GetPosition(i).y, drops[i], 1e-3f);
        // Twelve vertices leave 11 equal gaps, so sagging moves a vertex in height only. Vertex 4,
        // for example, stays at 17.32 × 4 / 11, about 6.30.
        EXPECT_NEAR(line.GetPosition(i).x, std::sqrt(300.0f) * static_cast<float>(i) / 11.0f,
                    1e-4f);
    }
}

TEST(SegmentChainTest, SagParametersBelowAndAtTheSpanOf175) {
    ChainScene s;
    SegmentChain& chain = s.Linked(120.0f);
    s.engine->Step(kFrame);  // a still chain redraws every frame from its fields
    // The expected values come to about 0.2647 for the depth and 2.6118 for the falloff.
    EXPECT_NEAR(chain.sagDepth, 0.2361f + 0.04221f * 0.678f, 1e-4f);
    EXPECT_NEAR(chain.sagFalloff, 3.9f - 1.9f * 0.678f, 1e-4f);
    // At exactly 175 both keep the values they had.
    chain.sqrSpan = 175.0f;
    // The posts have not moved; only the field says 175. These two values are arbitrary markers,
    // and the exact comparison below proves that the redraw wrote neither field.
    chain.sagDepth = 0.123f;
    chain.sagFalloff = 4.56f;
    s.engine->Step(kFrame);
    EXPECT_EQ(chain.sagDepth, 0.123f);
    EXPECT_EQ(chain.sagFalloff, 4.56f);
}

// The count is (vertices - 2) / 2: 12 vertices carry segments at 2, 4, 6, 8 and 10, and 14
// vertices carry a sixth at 12.
TEST(SegmentChainTest, SegmentsHangUnderEveryOtherVertexThenTheChainIdles) {
    for (const auto& [sqrSpan, segments] : {std::pair{300.0f, 5}, std::pair{400.0f, 6}}) {
        SCOPED_TRACE(sqrSpan);
        ChainScene s;
        GameObject& segment = s.engine->scene().CreateObject("ChainSegment");
        segment.SetActive(false);
        SegmentChain& chain = s.Linked(sqrSpan);
        chain.placeSegments = true;
        chain.segmentPrefab = &segment.transform();
        // The segments end up under this child, so it has to be there before the chain is stepped.
        GameObject& holder = s.engine->scene().CreateObject(std::string(ids::SegmentParentChild),
                                                            &chain.transform());
        // Three frames cover both spans: the longer chain takes two to be drawn and a further one
        // to hang its segments and go idle.
        test::StepFrames(*s.engine, 3);
        EXPECT_EQ(chain.state, 0);
        // Has to be an assertion, as the loop below asks for children by index.
        ASSERT_EQ(holder.transform().childCount(), segments);
        const LineRenderer& line = ChainScene::Line(chain);
        for (int k = 0; k < segments; ++k) {
            const Vector3 p = holder.transform().GetChild(k)->position();
            // The point on the straight line between the posts, before any sag. Segment 0 belongs
            // to vertex 2, segment 1 to vertex 4, and so on.
            const Vector3 onLine = chain.startPos + chain.step * static_cast<float>(2 + 2 * k);
            EXPECT_NEAR(p.x, onLine.x, 1e-4f);
            // The sag counts twice and is added, so a hanging chain has a negative SagAt. The
            // segment then sits 0.37 below that point.
            EXPECT_NEAR(p.y, onLine.y + 2.0f * chain.SagAt(onLine) - 0.37f, 1e-4f);
            // With 12 vertices this leaves out the last segment, at vertex 10, whose height is
            // checked against the formula alone.
            if (2 + 2 * k < chain.vertexCount - 2) {  // the curve itself, but next to the end
                EXPECT_NEAR(p.y, line.GetPosition(2 + 2 * k).y - 0.37f, 1e-4f);
            }
        }
    }
}

TEST(SegmentChainTest, TheJunctionWindowFreezesASwayingChainForGood) {
    ChainScene s;
    SegmentChain& chain = s.Linked(300.0f);
    chain.sway = true;
    test::StepFrames(*s.engine, 20);
    // A copy, since the next frame overwrites the line's positions.
    const std::vector<Vector3> earlier = ChainScene::Line(chain).positions();
    s.engine->Step(kFrame);
    EXPECT_NE(ChainScene::Line(chain).positions(), earlier);  // it sways

    // The window is open for a single frame. Clearing it again before the 30 frames below shows
    // that the chain latches its stop and does not follow the flag.
    s.director->junctionWindow = true;
    s.engine->Step(kFrame);
    const std::vector<Vector3> frozen = ChainScene::Line(chain).positions();
    s.director->junctionWindow = false;
    test::StepFrames(*s.engine, 30);
    EXPECT_TRUE(chain.stopped);
    // Compared exactly: even a tiny redraw after the freeze would differ.
    EXPECT_EQ(ChainScene::Line(chain).positions(), frozen);
}

TEST(SegmentChainTest, AnUnlinkedChainRemovesItselfAndKeepsItsHiddenLine) {
    ChainScene s;
    GameObject& post = s.Post({}, 0.0f);
    // No end point is ever set, so the chain waits for a link that does not come.
    post.GetComponent<SegmentChain>()->state = 1;
    test::StepFrames(*s.engine, 77);  // 1.28 s
    EXPECT_NE(post.GetComponent<SegmentChain>(), nullptr);
    // Now at 80 frames, about 1.33 s, so the removal must fall between 1.28 s and here. Only the
    // component goes; the post and its line renderer stay.
    test::StepFrames(*s.engine, 3);
    EXPECT_EQ(post.GetComponent<SegmentChain>(), nullptr);
    ASSERT_NE(post.GetComponent<LineRenderer>(), nullptr);
    EXPECT_FALSE(post.GetComponent<LineRenderer>()->enabled());
}

// The probe's tests, run through its contact routine.
struct ProbeScene : ChainScene {
    GameObject* post = nullptr;
    ChainLinkProbe* probe = nullptr;

    ProbeScene() {
        post = &Post({}, 0.0f);
        // The probe hangs under its post and has no collider here, so nothing links unless Touch()
        // runs the contact routine.
        GameObject& probeObject = engine->scene().CreateObject("ChainProbe", &post->transform());
        probe = probeObject.AddComponent<ChainLinkProbe>();
        engine->Step(kFrame);  // the probe finds its post
    }
    // The end point is read straight after the routine starts, without a frame in between, so the
    // link must be made before the routine first waits. A link to some other post counts as false.
    bool Touch(GameObject& other) {
        probe->StartCoroutine(probe->ProbeTrigger(*other.GetComponent<Collider>()));
        return post->GetComponent<SegmentChain>()->endPoint.get() == &other.transform();
    }
};

TEST(ChainLinkProbeTest, LinksANeighbourAtTheRightDistanceAndTurn) {
    struct Case {
        float sqrDistance, yaw;
        bool links;
    };
    // The probe's own post has yaw 0, so the neighbour's yaw is the turn between them. Both
    // distance limits are exclusive: 110 and 500 fail, 111 and 499 link. At 300, a turn of 180
    // links, while 0, 70 and 265 do not.
    const Case cases[] = {{110.0f, 90.0f, false}, {111.0f, 90.0f, true},  {499.0f, 90.0f, true},
                          {500.0f, 90.0f, false}, {300.0f, 0.0f, false},  {300.0f, 180.0f, true},
                          {300.0f, 70.0f, false}, {300.0f, 265.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sqrDistance << " " << c.yaw);
        ProbeScene s;
        GameObject& other = s.Post({0.0f, 0.0f, std::sqrt(c.sqrDistance)}, c.yaw);
        EXPECT_EQ(s.Touch(other), c.links);
    }
}

TEST(ChainLinkProbeTest, NeverLinksAPostThatAlreadyStartsALinkedChain) {
    ProbeScene s;
    // At 15 the squared distance is 225, and the turn is 90. Both are within the limits, so only
    // the post's own end point can stand in the way.
    GameObject& linked = s.Post({0.0f, 0.0f, 15.0f}, 90.0f);
    linked.GetComponent<SegmentChain>()->endPoint = &s.Post({30.0f, 0.0f, 0.0f}, 0.0f).transform();
    EXPECT_FALSE(s.Touch(linked));
    // Equally far on the other side, and accepted: the refused contact before it has not used up
    // the probe.
    GameObject& plain = s.Post({0.0f, 0.0f, -15.0f}, 90.0f, false);
    EXPECT_TRUE(s.Touch(plain));
    // A disarmed probe links nothing.
    ProbeScene d;
    d.probe->armed = false;
    EXPECT_FALSE(d.Touch(d.Post({0.0f, 0.0f, 15.0f}, 90.0f)));
}

TEST(ChainLinkProbeTest, AKinematicTriggerMeetsTheStaticNeighbourAndLeavesWithinFrames) {
    ChainScene s;
    ASSERT_EQ(s.engine->content().settings().LayerIndex("ChainPost"), kChainPostLayer);
    ASSERT_EQ(s.engine->content().settings().LayerIndex("ChainProbe"), kChainProbeLayer);
    GameObject& a = s.Post({}, 0.0f);
    GameObject& b = s.Post({0.0f, 0.0f, 15.0f}, 180.0f);
    for (GameObject* post : {&a, &b}) {
        post->GetComponent<SegmentChain>()->state = 1;
        post->layer = kChainPostLayer;
        GameObject& probe = s.engine->scene().CreateObject("ChainProbe", &post->transform());
        probe.layer = kChainProbeLayer;
        // The posts have no rigidbody, so the probe's is the only one in the pair.
        probe.AddComponent<Rigidbody>()->setIsKinematic(true);
        auto* trigger = probe.AddComponent<SphereCollider>();
        trigger->setIsTrigger(true);
        // Reaches past the 15 between the posts, so each probe touches the other's post.
        trigger->setRadius(16.0f);
        probe.AddComponent<ChainLinkProbe>();
    }
    test::StepFrames(*s.engine, 6);
    SegmentChain* chainA = a.GetComponent<SegmentChain>();
    SegmentChain* chainB = b.GetComponent<SegmentChain>();
    // Exactly one way.
    EXPECT_NE(static_cast<bool>(chainA->endPoint), static_cast<bool>(chainB->endPoint));
    // The probes were the posts' only children, so a sum of 0 means both have removed themselves.
    EXPECT_EQ(a.transform().childCount() + b.transform().childCount(), 0);
    test::StepFrames(*s.engine, 80);
    // By now 86 frames have passed, beyond the time an unlinked chain lasts. The components are
    // looked up again because one of chainA and chainB no longer exists.
    EXPECT_EQ(
        (a.GetComponent<SegmentChain>() != nullptr) + (b.GetComponent<SegmentChain>() != nullptr),
        1);
}

}  // namespace
}  // namespace sb
