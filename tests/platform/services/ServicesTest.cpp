// The services as a whole: when callbacks arrive, device facts, what reaches the trace, and how a
// damaged services block is reported.
#include "platform/services/Services.h"

#include <gtest/gtest.h>

#include "ServiceTestKit.h"
#include "platform/core/ContentError.h"
#include "platform/core/Scene.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/InterstitialAds.h"
#include "platform/services/Leaderboard.h"

namespace sb {
namespace {

using ServicesTest = test::ServicesFixture;

// Two owners ask in the same frame and one is destroyed at once. The other's callback must arrive
// one frame later, and the sign-in state must change then too, not at the call.
TEST_F(ServicesTest, CallbacksArriveOnALaterFrameAndSkipRemovedOwners) {
    Engine& e = Start();
    ServiceProbe& kept = Probe("Kept");
    ServiceProbe& gone = Probe("Gone");
    std::vector<std::string> results;
    // Called from a per-frame message, as the game does; the second owner goes in the same frame.
    kept.onUpdate = [&](ServiceProbe& self) {
        // The call is made from Update because a call made between frames could not show that the
        // rest of the current frame passes without an answer.
        auto& board = e.services().leaderboard();
        board.Authenticate(&self, [&](bool ok) { results.push_back(ok ? "kept:ok" : "kept:no"); });
        board.Authenticate(&gone, [&](bool) { results.push_back("gone"); });
        e.scene().Destroy(&gone.gameObject());
        EXPECT_TRUE(results.empty());  // never inside the call
    };
    Step();
    EXPECT_TRUE(results.empty());  // not in the frame of the call either
    EXPECT_FALSE(e.services().leaderboard().isAuthenticated());
    Step();
    EXPECT_EQ(results, std::vector<std::string>{"kept:ok"});
    EXPECT_TRUE(e.services().leaderboard().isAuthenticated());

    // The skipped callback is traced too, in call order, so the trace tells a dropped answer from
    // one that never came due.
    auto callbacks = Traced("service-callback", "leaderboard");
    ASSERT_EQ(callbacks.size(), 2u);
    EXPECT_EQ(callbacks[0]["delivered"], true);
    EXPECT_EQ(callbacks[1]["delivered"], false);
    EXPECT_EQ(Traced("service", "leaderboard").size(), 2u);
}

// The network kind and device generation given to the engine must come back through deviceInfo,
// translated to the reachability values the game reads.
TEST_F(ServicesTest, DeviceFactsComeFromTheEngineOptions) {
    const struct {
        NetworkKind network;
        NetworkReachability expected;
    } cases[] = {{NetworkKind::None, NetworkReachability::NotReachable},
                 {NetworkKind::Carrier, NetworkReachability::ViaCarrier},
                 {NetworkKind::Lan, NetworkReachability::ViaLocalArea}};
    for (const auto& c : cases) {
        Engine& e = Start(Json::parse(test::kServicesJson), false, c.network, 7);
        EXPECT_EQ(e.services().deviceInfo().reachability(), c.expected);
        EXPECT_EQ(e.services().deviceInfo().generation(), 7);
        // The two queries above leave one line each, in call order, so the first holds the
        // reachability as a number.
        auto calls = Traced("service", "deviceInfo");
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0]["result"], static_cast<int>(c.expected));
    }
    // The number itself is pinned, since the trace stores it and reordering the enum would
    // silently change its meaning.
    EXPECT_EQ(static_cast<int>(NetworkReachability::ViaLocalArea), 2);
}

// Runs a whole ad cycle, start, cache, show and timed end, and searches each trace line for the
// signature, not just the line of the Start call.
TEST_F(ServicesTest, TheSignatureNeverReachesTheTraceInClear) {
    Engine& e = Start();
    auto& ads = e.services().interstitialAds();
    ads.Start();
    ads.CacheInterstitial();
    Step(2);
    ads.ShowInterstitial();
    // 60 frames are one second, enough for the 0.5 s ad to end and trace its dismissal.
    Step(60);
    ASSERT_TRUE(ads.started());
    // Without this flag the test would pass even if Start were never traced.
    bool sawStart = false;
    for (const Json& line : trace) {
        const std::string text = line.dump();
        EXPECT_EQ(text.find("SECRET-signature"), std::string::npos) << text;
        if (line.value("call", "") == "Start") {
            sawStart = true;
            EXPECT_EQ(line["args"]["appId"], "test-app-id");
            EXPECT_EQ(line["args"]["appSignature"], "****3a9c");
        }
    }
    EXPECT_TRUE(sawStart);
    // The last four characters are shown from a length of 12 on: short-secret has 12 and keeps
    // cret, while eleven-char has 11 and is masked whole, as four characters would give away too
    // much of a short value.
    EXPECT_EQ(InterstitialAds::Mask("short-secret"), "****cret");
    EXPECT_EQ(InterstitialAds::Mask("eleven-char"), "****");
}

// A bad block must stop the engine from starting, with an error that gives the file and the full
// path of the field. List positions count from 0, so the repeated id in the second product is
// products[1].id.
TEST_F(ServicesTest, AnUnusableServicesBlockNamesTheField) {
    const struct {
        const char* services;
        const char* field;
    } cases[] = {
        {R"({"leaderboardId": 5})", "services.leaderboardId"},
        {R"({"interstitial": {"showSeconds": -1}})", "services.interstitial.showSeconds"},
        {R"({"products": [{"id": "A", "title": "a"}]})", "services.products[0].price"},
        {R"({"products": [{"id": "A", "title": "a", "price": "1"},
                          {"id": "A", "title": "b", "price": "2"}]})",
         "services.products[1].id"},
        {R"({"store": {"outcome": "maybe"}})", "services.store.outcome"},
        {R"({"openLinks": "yes"})", "services.openLinks"},
    };
    for (const auto& c : cases) {
        try {
            // Start drops the old engine before it builds the new one, so after a throw the
            // fixture holds no engine and the next case starts from nothing.
            Start(Json::parse(c.services));
            ADD_FAILURE() << "accepted " << c.services;
        } catch (const ContentError& error) {
            EXPECT_NE(std::string(error.what()).find("settings.json"), std::string::npos);
            EXPECT_NE(std::string(error.what()).find(c.field), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace sb
