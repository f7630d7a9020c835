// The leaderboard stand-in: sign-in, reports kept across runs, the screen.
#include "platform/services/Leaderboard.h"

#include <gtest/gtest.h>

#include "ServiceTestKit.h"
#include "platform/core/Scene.h"
#include "platform/services/Services.h"

namespace sb {
namespace {

using LeaderboardTest = test::ServicesFixture;

// Three reports go in unsorted, and a second engine over the same data folder must list them from
// highest to lowest.
TEST_F(LeaderboardTest, ReportsAreKeptInTheDataFolderAndReadBack) {
    Engine& first = Start(/*keepData=*/true);
    ServiceProbe& owner = Probe("Results");
    auto& board = first.services().leaderboard();
    board.Authenticate(&owner, nullptr);
    Step();
    std::vector<bool> answers;
    // 9000000000 is above the 32-bit limit of 2147483647, so a narrowing anywhere between the
    // report, the file and the reading back would change it.
    for (int64_t score : {500LL, 9000000000LL, 1500LL}) {
        board.ReportScore(score, board.leaderboardId(), &owner,
                          [&](bool ok) { answers.push_back(ok); });
    }
    Step();
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(std::filesystem::exists(root / "data" / "leaderboard.json"));

    // Start destroys the earlier engine, so first, owner and board must not be used from here on.
    Engine& second = Start(/*keepData=*/true);
    auto scores = second.services().leaderboard().scores("test.board");
    ASSERT_EQ(scores.size(), 3u);
    EXPECT_EQ(scores[0].score, 9000000000LL);  // 64-bit, highest first
    EXPECT_EQ(scores[1].score, 1500);
    EXPECT_EQ(scores[2].score, 500);
    // Scores outlive the run but the sign-in does not; each run has to authenticate again.
    EXPECT_FALSE(second.services().leaderboard().isAuthenticated());
}

// Each row but the first breaks one condition: no sign-in, a failed sign-in, another board id, an
// empty board id.
TEST_F(LeaderboardTest, ReportsNeedASignInAndTheConfiguredBoard) {
    const struct {
        bool signInSucceeds;
        bool signIn;
        const char* board;
        bool accepted;
    } cases[] = {
        {true, true, "test.board", true},
        {true, false, "test.board", false},
        {false, true, "test.board", false},
        {true, true, "other.board", false},
        {true, true, "", false},
    };
    for (const auto& c : cases) {
        Json services = Json::parse(test::kServicesJson);
        services["signInSucceeds"] = c.signInSucceeds;
        Engine& e = Start(services);  // no data folder: in memory
        ServiceProbe& owner = Probe("Results");
        auto& board = e.services().leaderboard();
        // The optional keeps "no answer yet" apart from an answer of false, which a plain bool
        // could not.
        std::optional<bool> signedIn;
        if (c.signIn) board.Authenticate(&owner, [&](bool ok) { signedIn = ok; });
        Step();
        if (c.signIn) {
            EXPECT_EQ(signedIn, c.signInSucceeds);
        }
        std::optional<bool> answer;
        // A refused report is still answered, with false and on a later frame, so a caller waiting
        // for its callback never hangs.
        board.ReportScore(42, c.board, &owner, [&](bool ok) { answer = ok; });
        Step();
        EXPECT_EQ(answer, c.accepted) << c.board;
        EXPECT_EQ(board.scores().size(), c.accepted ? 1u : 0u);
    }
}

// The owner only decides whether the callback is delivered. The sign-in itself must take effect
// without it, because the object that asks may belong to a scene that is being left.
TEST_F(LeaderboardTest, ASignInCompletesWhenItsOwnerIsGone) {
    Engine& e = Start();
    ServiceProbe& bootstrap = Probe("Bootstrap");
    bool heard = false;
    bootstrap.onUpdate = [&](ServiceProbe& self) {
        e.services().leaderboard().Authenticate(&self, [&](bool) { heard = true; });
        e.scene().Destroy(&self.gameObject());  // the level changes before the answer
    };
    // The first frame runs the probe's Update, which makes the call and destroys the owner; the
    // second completes the sign-in.
    Step(2);
    EXPECT_FALSE(heard);
    EXPECT_TRUE(e.services().leaderboard().isAuthenticated());
}

// Showing and closing just flip a flag that the game can read, and the show leaves a trace line.
TEST_F(LeaderboardTest, TheScreenIsRecordedAsShown) {
    Engine& e = Start();
    auto& board = e.services().leaderboard();
    EXPECT_FALSE(board.showingUI());
    board.ShowLeaderboardUI();
    EXPECT_TRUE(board.showingUI());
    EXPECT_EQ(Traced("service", "leaderboard").back()["call"], "ShowLeaderboardUI");
    board.CloseLeaderboardUI();
    EXPECT_FALSE(board.showingUI());
}

}  // namespace
}  // namespace sb
