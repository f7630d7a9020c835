// The shop through the built `switchback` executable on the 640 x 960 headless screen: a tap on
// the buy control buys the shield's next level when the coins suffice and nothing otherwise; a
// short drag on the carousel selects the next item; the vehicles' button brings the vehicles,
// where a bought vehicle is switched to by the next buy; Back leads to the main menu, or to the
// post-run screen after a run left from its pause screen; on the Coins panel a tap on the store
// control buys the 2,500 pack through the store, credited once across runs.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/E2eFiles.h"
#include "e2e/E2eRun.h"

#include "platform/core/Json.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

// The shop's controls on screen (pixels, origin bottom left).
constexpr const char* kBuy = "458 180";
constexpr const char* kVehicles = "243 47";
constexpr const char* kBack = "553 47";
constexpr const char* kTwoRight = "528 470";  // the item two places right of the selector
constexpr const char* kCoins = "397 47";
constexpr const char* kOneLeft = "216 470";  // the item left of the selector

struct Played {
    Json dump;
    std::vector<std::string> levels;  // in load order
    std::vector<double> saves;        // game times of the preference saves
};

class ShopEndToEnd : public ::testing::Test {
protected:
    Played Play(const std::string& scene, const std::string& script, const char* seconds,
                const std::string& sets = "") {
        const e2e::Played p = e2e::Play(
            dir, dir / ("data" + std::to_string(++runs)),
            e2e::Words("--scene " + scene + " --seconds " + seconds + " " + sets), script);
        EXPECT_TRUE(p.ok()) << p.failure();
        Played out{p.dump, p.Levels(), {}};
        for (const Json& line : p.Lines("prefs-save"))
            out.saves.push_back(line["t"].get<double>());
        return out;
    }

    static const Json& Component(const Json& dump, const std::string& path, const char* type) {
        if (const Json* c = e2e::FindComponent(dump, path, type)) return *c;
        throw std::runtime_error("no " + std::string(type) + " on " + path);
    }
    static std::string Title(const Json& dump) {
        return Component(dump, "/ShopRoot/TitleAnchor/TitleText", "TextMesh")["text"];
    }

    e2e::TempDir tmp{"sb-shop"};
    const fs::path& dir = tmp.path();
    int runs = 0;
};

TEST_F(ShopEndToEnd, TheBuyControlBuysTheShieldsNextLevelOnlyWithEnoughCoins) {
    const std::string script = std::string("2 tap ") + kBuy + "\n";
    struct Case {
        int coins, coinsAfter, levelAfter;
        bool saved;
    };
    for (const Case& c : {Case{5000, 2500, 3, true}, Case{100, 100, 2, false}}) {
        SCOPED_TRACE(c.coins);
        const Played p =
            Play("MenuReturnScene", script, "3",
                 "--set CoinBalance=" + std::to_string(c.coins) + " --set ShieldLevel=2");
        EXPECT_EQ(p.dump["prefs"]["CoinBalance"], c.coinsAfter);
        EXPECT_EQ(p.dump["prefs"]["ShieldLevel"], c.levelAfter);
        // The purchase's save; the run's end saves once more at 3 s.
        const bool savedAtTap = !p.saves.empty() && p.saves.front() > 2.0 && p.saves.front() < 2.5;
        EXPECT_EQ(savedAtTap, c.saved);
        EXPECT_EQ(Title(p.dump), "Shield");
    }
}

TEST_F(ShopEndToEnd, AShortDragSelectsTheNextItem) {
    const Played still = Play("MenuReturnScene", "", "2");
    EXPECT_EQ(Title(still.dump), "Shield");
    const Played dragged = Play("MenuReturnScene",
                                "2.0 touch-down 320 470\n2.05 touch-move 305 470\n"
                                "2.1 touch-move 290 470\n2.15 touch-move 285 470\n"
                                "2.2 touch-move 284 470\n2.25 touch-up 284 470\n",
                                "4");
    EXPECT_EQ(Title(dragged.dump), "Magnet");
}

TEST_F(ShopEndToEnd, AVehicleIsBoughtThenSwitchedToByTheNextBuy) {
    const std::string sets =
        "--set CoinBalance=20000 --set SelectedVehicleIndex=6 --set VehicleOwned06=1";
    const std::string toSeven = std::string("2.0 tap ") + kVehicles + "\n3.5 tap " + kTwoRight +
                                "\n4.5 tap " + kTwoRight + "\n5.5 tap " + kBuy + "\n";
    const Played bought = Play("MenuReturnScene", toSeven, "6.5", sets);
    EXPECT_EQ(Title(bought.dump), "Vehicle 7");
    EXPECT_EQ(bought.dump["prefs"]["CoinBalance"], 10000);
    EXPECT_EQ(bought.dump["prefs"]["VehicleOwned07"], 1);
    EXPECT_EQ(bought.dump["prefs"]["SelectedVehicleIndex"], 6);

    const Played switched = Play("MenuReturnScene", toSeven + "7.6 tap " + kBuy + "\n", "9", sets);
    EXPECT_EQ(switched.dump["prefs"]["CoinBalance"], 10000);
    EXPECT_EQ(switched.dump["prefs"]["SelectedVehicleIndex"], 7);
    const Json& preview =
        Component(switched.dump, "/ShopRoot/ShopObject", "ShopScreen")["previewVehicle"];
    EXPECT_EQ(preview, "/ShopRoot/ShopTurntable/VehiclePrefab07/VehicleModelChild");
}

TEST_F(ShopEndToEnd, BackLeadsToTheMenuOrAfterALeftRunToThePostRunScreen) {
    const Played fromMenu =
        Play("MainMenuScene", std::string("2.0 tap 109 226\n7.0 tap ") + kBack + "\n", "8");
    EXPECT_EQ(fromMenu.levels,
              (std::vector<std::string>{"MainMenuScene", "MenuReturnScene", "MainMenuScene"}));
    // The pause corner, then the pause screen's Leave.
    const Played fromRun = Play(
        "RunScene", std::string("1.0 tap 638 1\n3.0 tap 320 147\n6.0 tap ") + kBack + "\n", "7");
    EXPECT_EQ(fromRun.levels,
              (std::vector<std::string>{"RunScene", "MenuReturnScene", "PostRunScene"}));
    EXPECT_EQ(fromRun.dump["prefs"]["LeftRunSceneFlag"], 1);
}

TEST_F(ShopEndToEnd, ACoinPackIsBoughtThroughTheStoreAndCreditedOnce) {
    const std::string script =
        std::string("2.0 tap ") + kCoins + "\n4.5 tap " + kOneLeft + "\n6.0 tap " + kBuy + "\n";
    const Played bought = Play("MenuReturnScene", script, "7", "--set CoinBalance=100");
    EXPECT_EQ(Title(bought.dump), "2,500 Coins");
    EXPECT_EQ(bought.dump["prefs"]["CoinBalance"], 2600);
    // The purchase, its answer, the save, and only then the finish.
    std::vector<std::string> steps;
    for (const Json& line : e2e::ReadJsonLines(dir / "trace.jsonl")) {
        if (line["kind"] == "prefs-save" && !steps.empty()) steps.push_back("prefs-save");
        if (line.value("service", "") != "purchaseStore") continue;
        const std::string step = line.value("call", line.value("callback", ""));
        if (step == "Purchase" || step == "OnPurchaseSucceeded" || step == "FinishTransaction")
            steps.push_back(step);
    }
    ASSERT_GE(steps.size(), 4u);
    steps.resize(4);
    EXPECT_EQ(steps, (std::vector<std::string>{"Purchase", "OnPurchaseSucceeded", "prefs-save",
                                               "FinishTransaction"}));
    const Json store = e2e::ReadJson(dir / ("data" + std::to_string(runs)) / "store.json");
    EXPECT_EQ(store["finished"], Json::array({"local-1"}));
    EXPECT_TRUE(store["unfinished"].empty());
}

}  // namespace
}  // namespace sb
