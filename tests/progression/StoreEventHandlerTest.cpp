// The store purchase path: the relay's product request, a coin pack credited exactly once across
// duplicates, replays and restarts, the end of the shop's pending purchase (answer, failure,
// cancellation, time-out) and the coin-pack items filled from the store's products.
#include "progression/StoreEventHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TestEngine.h"
#include "platform/core/Behaviour.h"
#include "platform/core/TypeRegistry.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Product.h"
#include "platform/services/PurchaseStore.h"
#include "platform/services/Services.h"
#include "platform/services/Transaction.h"
#include "progression/CoinPacks.h"
#include "progression/ShopItem.h"
#include "progression/ShopScreen.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"

namespace sb {

// Stands in for the menu's sounds and fader: records the cues they are sent.
class StoreCueProbe : public Behaviour {
public:
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> journal;
        return journal;
    }
    void Purchase() { Journal().push_back("sound"); }
    void Dim() { Journal().push_back("dim"); }
    void Undim() { Journal().push_back("undim"); }
};

SB_REGISTER_COMPONENT(StoreCueProbe) {
    t.Method(std::string(ids::PlayPurchaseMethod), &StoreCueProbe::Purchase);
    t.Method(std::string(ids::DimScreenMethod), &StoreCueProbe::Dim);
    t.Method(std::string(ids::UndimScreenMethod), &StoreCueProbe::Undim);
}

namespace {

using Lines = std::vector<std::string>;

// The shop scene's store parts on one data folder; Restart() is the next run of the game.
struct StoreRig {
    test::TempDir dir{"sb-store"};
    std::unique_ptr<Engine> engine;

    explicit StoreRig(bool withStoreObject = true) { Restart(withStoreObject); }

    void Restart(bool withStoreObject = true) {
        engine.reset();
        StoreCueProbe::Journal().clear();
        EngineOptions options;
        options.contentDir = SB_CONTENT_DIR;
        options.dataDir = dir.path();
        options.quietLog = true;
        engine = std::make_unique<Engine>(options);
        std::string items;
        for (int i = 0; i < 4; ++i) {
            items +=
                std::string(i ? "," : "") + R"({"name": "Pack)" + std::to_string(i) +
                R"(", "components": [{"type": "ShopItem", "kind": 3, "prefKey": "ShopGroupKey)" +
                std::to_string(i) + R"(", "productId": ")" +
                std::string(CoinPacks::All()[3 - i].id) + R"("}]})";
        }
        std::string store = withStoreObject ? R"(,
          {"name": "StoreObject", "components": [{"type": "StoreEventRelay"},
            {"type": "StoreEventHandler",
             "shopItems": ["/Packs/Pack0", "/Packs/Pack1", "/Packs/Pack2", "/Packs/Pack3"]}]})"
                                            : "";
        test::AddSceneText(*engine, R"({"objects": [
          {"name": "MainCameraObject", "components": [{"type": "StoreCueProbe"}]},
          {"name": "MenuFaderObject", "components": [{"type": "StoreCueProbe"}]},
          {"name": "ShopObject", "components": [{"type": "ShopScreen"}]},
          {"name": "Packs", "children": [)" +
                                        items + "]}" + store + "]}");
        Step(2);
    }
    void Step(int frames) { test::StepFrames(*engine, frames); }
    ShopScreen& shop() {
        return *engine->scene().Find(ids::ShopObject)->GetComponent<ShopScreen>();
    }
    StoreEventHandler& handler() {
        return *engine->scene().Find("StoreObject")->GetComponent<StoreEventHandler>();
    }
    ShopItem& item(int i) {
        return *engine->scene()
                    .Find("Packs")
                    ->transform()
                    .Find("Pack" + std::to_string(i))
                    ->gameObject()
                    .GetComponent<ShopItem>();
    }
    PurchaseStore& store() { return engine->services().purchaseStore(); }
    int32_t balance() { return PrefAccess(engine->prefs()).CoinBalance(); }
    // The shop's store buy of pack item `i` (items 0..3: CoinPack2500, 25k, 75k, 200k).
    void Buy(int i, PurchaseOutcome outcome) {
        shop().selectedItem = &item(i);
        shop().inputEnabled = true;
        store().SetNextOutcome(outcome);
        shop().BuySelectedItem();
    }
};

TEST(StoreEventHandlerTest, ProductTableIsTheFourPacks) {
    EXPECT_EQ(CoinPacks::Ids(),
              (Lines{"CoinPack200k", "CoinPack75k", "CoinPack25k", "CoinPack2500"}));
    EXPECT_EQ(CoinPacks::CoinsOf("CoinPack25k"), 25000);
    EXPECT_EQ(CoinPacks::CoinsOf("CoinPack2500"), 2500);
    EXPECT_FALSE(CoinPacks::CoinsOf("coinpack25k"));
    EXPECT_EQ(StoreEventHandler::SplitIds(",a,,b,"), (Lines{"a", "b"}));

    // The content's store catalogue (services.products) sells exactly these packs.
    auto engine = test::MakeEngine(SB_CONTENT_DIR);
    Lines catalogue;
    for (const Product& p : engine->services().purchaseStore().products())
        catalogue.push_back(p.id);
    Lines packs = CoinPacks::Ids();
    std::ranges::sort(catalogue);
    std::ranges::sort(packs);
    EXPECT_EQ(catalogue, packs);
}

// Each case: what happens, then the balance (from 100), the sounds, whether the store still
// holds an open transaction, and the shop's input at the end.
TEST(StoreEventHandlerTest, CoinPacksAreCreditedExactlyOnce) {
    struct Case {
        const char* name;
        void (*run)(StoreRig&);
        int32_t balance;
        int sounds;
        bool open;
        bool input;
    };
    const Case cases[] = {
        {"one success", [](StoreRig& r) { r.Buy(1, PurchaseOutcome::Succeeded); }, 25100, 1, false,
         true},
        {"the same transaction twice",
         [](StoreRig& r) {
             r.Buy(1, PurchaseOutcome::Succeeded);
             r.Step(2);
             r.handler().OnPurchaseSucceeded({"local-1", "CoinPack25k", 1});
         },
         25100, 1, false, true},
        {"nobody subscribed, then a subscription",
         [](StoreRig& r) {
             GameObject* storeObject = r.engine->scene().Find("StoreObject");
             storeObject->SetActive(false);
             r.Buy(0, PurchaseOutcome::Succeeded);
             r.Step(3);
             EXPECT_EQ(r.balance(), 100);
             storeObject->SetActive(true);
         },
         2600, 1, false, true},
        {"a late answer after the time-out",
         [](StoreRig& r) {
             r.Buy(1, PurchaseOutcome::NoAnswer);
             r.Step(60 * 29);
             EXPECT_TRUE(r.shop().storePurchasePending);
             r.Step(60 * 2);
             EXPECT_FALSE(r.shop().storePurchasePending);
             EXPECT_TRUE(r.shop().inputEnabled);
             r.shop().inputEnabled = false;  // a late answer leaves the input alone
             r.store().SetNextOutcome(PurchaseOutcome::Succeeded);
             r.store().Purchase("CoinPack25k");
         },
         25100, 1, false, false},
        {"an unknown product",
         [](StoreRig& r) {
             r.Buy(1, PurchaseOutcome::NoAnswer);
             r.handler().OnPurchaseSucceeded({"other-1", "GoldBar", 1});
         },
         100, 0, false, true},
        {"failed", [](StoreRig& r) { r.Buy(1, PurchaseOutcome::Failed); }, 100, 0, false, true},
        {"cancelled", [](StoreRig& r) { r.Buy(1, PurchaseOutcome::Cancelled); }, 100, 0, false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreRig rig;
        PrefAccess(rig.engine->prefs()).SetInt(keys::CoinBalance, 100);
        c.run(rig);
        rig.Step(3);
        EXPECT_EQ(rig.balance(), c.balance);
        const Lines& cues = StoreCueProbe::Journal();
        EXPECT_EQ(std::count(cues.begin(), cues.end(), "sound"), c.sounds);
        EXPECT_EQ(!rig.store().unfinishedTransactions().empty(), c.open);
        EXPECT_EQ(rig.shop().inputEnabled, c.input);
        EXPECT_FALSE(rig.shop().storePurchasePending);
        // What was credited is on disk: the next run reads it and credits nothing more.
        rig.Restart();
        EXPECT_EQ(rig.balance(), c.balance == 100 ? 0 : c.balance);
        EXPECT_TRUE(StoreCueProbe::Journal().empty());
    }
}

TEST(StoreEventHandlerTest, PendingPurchaseDimsAndEndsOnAnyAnswer) {
    StoreRig rig;
    rig.Buy(1, PurchaseOutcome::Failed);
    EXPECT_FALSE(rig.shop().inputEnabled);
    EXPECT_TRUE(rig.shop().storePurchasePending);
    rig.Buy(2, PurchaseOutcome::Succeeded);  // refused while one is pending
    rig.shop().inputEnabled = false;
    rig.Step(1);
    EXPECT_TRUE(rig.shop().inputEnabled);
    EXPECT_EQ(StoreCueProbe::Journal(), (Lines{"dim", "undim"}));
    EXPECT_TRUE(rig.store().unfinishedTransactions().empty());

    rig.item(2).productId.clear();  // no product: refused
    rig.Buy(2, PurchaseOutcome::Succeeded);
    rig.shop().selectedItem = &rig.item(1);
    rig.shop().inputEnabled = false;  // input off: refused
    rig.shop().BuySelectedItem();
    EXPECT_FALSE(rig.shop().storePurchasePending);
    EXPECT_EQ(StoreCueProbe::Journal().size(), 2u);
}

TEST(StoreEventHandlerTest, TransactionsLeftFromAnEarlierRun) {
    // The game died before crediting: the next run credits once.
    StoreRig rig(false);
    rig.store().Purchase("CoinPack25k");
    rig.Step(2);
    ASSERT_EQ(rig.store().unfinishedTransactions().size(), 1u);
    rig.Restart();
    EXPECT_EQ(rig.balance(), 25000);
    EXPECT_EQ(StoreCueProbe::Journal(), Lines{"sound"});
    EXPECT_FALSE(rig.shop().inputEnabled);  // a replay leaves the shop's input alone
    EXPECT_TRUE(rig.store().unfinishedTransactions().empty());
    rig.Restart();
    EXPECT_EQ(rig.balance(), 25000);

    // The game died between its save and the finish: finished, not credited again.
    StoreRig died(false);
    died.store().Purchase("CoinPack2500");
    died.Step(2);
    const std::string id = died.store().unfinishedTransactions().at(0).transactionId;
    PrefAccess(died.engine->prefs()).SetInt(keys::CoinBalance, 2500);
    PrefAccess(died.engine->prefs()).SetText(keys::CreditedTransactions, "old-7," + id);
    ASSERT_TRUE(died.engine->prefs().Save());
    died.Restart();
    EXPECT_EQ(died.balance(), 2500);
    EXPECT_TRUE(StoreCueProbe::Journal().empty());
    EXPECT_TRUE(died.store().IsFinished(id));
}

TEST(StoreEventHandlerTest, ProductsFillTheirOwnItemsOnce) {
    StoreRig rig;  // the relay's request at start: answered in the store's order
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rig.item(i).productId, CoinPacks::All()[3 - i].id);
        EXPECT_FALSE(rig.item(i).storePrice.empty());
    }
    EXPECT_EQ(rig.item(1).title, "25,000 Coins");
    EXPECT_EQ(rig.item(1).storePrice, "$4.99");
    EXPECT_EQ(rig.handler().nextItem, 4);
    EXPECT_TRUE(rig.shop().productsReceived);

    rig.handler().OnProductReceived({"CoinPack25k", "Other", "", "1", "$"});  // a second answer
    EXPECT_EQ(rig.item(1).title, "25,000 Coins");
    EXPECT_EQ(rig.handler().nextItem, 4);
}

}  // namespace
}  // namespace sb
