// The purchase store stand-in: products, purchase outcomes as messages, transactions that are
// replayed until finished and credited once.
#include "platform/services/PurchaseStore.h"

#include <gtest/gtest.h>

#include "ServiceTestKit.h"
#include "platform/core/Scene.h"
#include "platform/services/Services.h"

namespace sb {
namespace {

using PurchaseStoreTest = test::ServicesFixture;
using Lines = std::vector<std::string>;

// An unknown id such as Nope is skipped without a message, and the products follow the order of
// the request, not that of the settings, where CoinPack200k comes first.
TEST_F(PurchaseStoreTest, ProductsArriveOneMessageEachInTheRequestedOrder) {
    Engine& e = Start();
    ServiceProbe& relay = Probe("Relay");
    ServiceProbe& other = Probe("Other");
    auto& store = e.services().purchaseStore();
    EXPECT_TRUE(store.CanMakePayments());
    store.Subscribe(&relay.gameObject());
    store.RequestProducts({"CoinPack2500", "Nope", "CoinPack200k"});
    // Nothing may be delivered inside the call itself.
    EXPECT_TRUE(journal.empty());
    Step();
    EXPECT_EQ(journal, (Lines{"product CoinPack2500", "product CoinPack200k"}));

    journal.clear();
    // An explicit reply object takes the place of the subscriber for this request, so the answer
    // still arrives although the relay is destroyed before the next frame.
    store.RequestProducts({"CoinPack75k"}, &other.gameObject());  // to its own reply object
    e.scene().Destroy(&relay.gameObject());
    Step(2);
    EXPECT_EQ(journal, Lines{"product CoinPack75k"});
    // Without a reply object the request falls back to the subscribed relay, which no longer
    // exists. The callback is still traced, marked as not delivered.
    store.RequestProducts({"CoinPack75k"});  // the relay is gone: nobody hears it
    Step(2);
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_EQ(Traced("service-callback", "purchaseStore").back()["delivered"], false);
}

// Covers each outcome plus the two refusals, unknown product and zero quantity, and checks that
// the messages keep the order of the calls.
TEST_F(PurchaseStoreTest, EveryOutcomeArrivesAsItsMessageInCallOrder) {
    Engine& e = Start();
    ServiceProbe& relay = Probe("Relay");
    auto& store = e.services().purchaseStore();
    store.Subscribe(&relay.gameObject());
    const PurchaseOutcome outcomes[] = {PurchaseOutcome::Cancelled, PurchaseOutcome::NoAnswer,
                                        PurchaseOutcome::Succeeded, PurchaseOutcome::Failed};
    // SetNextOutcome holds for one purchase, so it is set again before each. Transaction ids are
    // spent on successes alone: the cancelled and the unanswered purchase come first, yet the
    // success is still local-1.
    for (PurchaseOutcome o : outcomes) {
        store.SetNextOutcome(o);
        store.Purchase("CoinPack25k");
    }
    store.Purchase("CoinPack2500", 2);  // the settings' outcome: succeeded
    store.Purchase("NotAProduct");
    store.Purchase("CoinPack25k", 0);
    Step();
    // Seven purchases give six messages, because the one with NoAnswer stays silent.
    EXPECT_EQ(journal,
              (Lines{"cancelled the purchase was cancelled", "succeeded local-1 CoinPack25k 1",
                     "failed the purchase failed", "succeeded local-2 CoinPack2500 2",
                     "failed unknown product \"NotAProduct\"", "failed invalid quantity 0"}));
    Step(120);  // the unanswered purchase stays unanswered
    EXPECT_EQ(journal.size(), 6u);
}

// The outcome from the settings applies when no next outcome was set. With payments switched off a
// purchase is still answered, as a failure with its own text.
TEST_F(PurchaseStoreTest, SettingsDecideOutcomeAndPayments) {
    Json services = Json::parse(test::kServicesJson);
    services["store"] = {{"outcome", "cancelled"}};
    Engine& e = Start(services);
    ServiceProbe& relay = Probe("Relay");
    e.services().purchaseStore().Subscribe(&relay.gameObject());
    e.services().purchaseStore().Purchase("CoinPack25k");
    Step();
    EXPECT_EQ(journal, Lines{"cancelled the purchase was cancelled"});

    services["store"] = {{"canMakePayments", false}};
    // The new engine replaces the first one and its objects, so the store needs a new probe and a
    // new subscription.
    Engine& closed = Start(services);
    ServiceProbe& relay2 = Probe("Relay");
    journal.clear();
    EXPECT_FALSE(closed.services().purchaseStore().CanMakePayments());
    closed.services().purchaseStore().Subscribe(&relay2.gameObject());
    closed.services().purchaseStore().Purchase("CoinPack25k");
    Step();
    EXPECT_EQ(journal, Lines{"failed payments are not allowed on this device"});
}

// Three runs share one data folder: buy without finishing, replay and finish, then check that
// nothing comes back. The engine lives on past each block until the next Start replaces it; the
// braces just keep the stale references out of reach.
TEST_F(PurchaseStoreTest, UnfinishedTransactionsReplayUntilFinishedAndNeverAfter) {
    {
        Engine& e = Start(/*keepData=*/true);
        ServiceProbe& relay = Probe("Relay");
        e.services().purchaseStore().Subscribe(&relay.gameObject());
        e.services().purchaseStore().Purchase("CoinPack200k");
        Step();
        EXPECT_EQ(journal, Lines{"succeeded local-1 CoinPack200k 1"});
        // The game quits before it has credited and saved: nothing finishes the transaction.
    }
    journal.clear();
    {
        Engine& e = Start(/*keepData=*/true);
        auto& store = e.services().purchaseStore();
        // The transaction was written to the data folder at the purchase, not at the finish, which
        // is why it survives the quit.
        ASSERT_EQ(store.unfinishedTransactions().size(), 1u);
        Step(3);
        EXPECT_TRUE(journal.empty());  // waits for a receiver
        ServiceProbe& relay = Probe("Relay");
        store.Subscribe(&relay.gameObject());
        Step();
        EXPECT_EQ(journal, Lines{"succeeded local-1 CoinPack200k 1"});
        // A second replay within the run could make the game credit the same coins twice.
        store.Subscribe(&relay.gameObject());  // once per run, not once per subscription
        Step();
        EXPECT_EQ(journal.size(), 1u);
        // The first call finishes the transaction; the repeat finds nothing unfinished and returns
        // false.
        EXPECT_TRUE(store.FinishTransaction("local-1"));
        EXPECT_FALSE(store.FinishTransaction("local-1"));
        EXPECT_TRUE(store.IsFinished("local-1"));
        // The id counter is kept across runs. If it started again at 1, the new purchase would
        // take local-1, which is already finished, and would never be replayed.
        store.Purchase("CoinPack2500");  // a new id, never a finished one
        Step();
        EXPECT_EQ(journal.back(), "succeeded local-2 CoinPack2500 1");
        EXPECT_TRUE(store.FinishTransaction("local-2"));
    }
    journal.clear();
    {
        Engine& e = Start(/*keepData=*/true);
        ServiceProbe& relay = Probe("Relay");
        e.services().purchaseStore().Subscribe(&relay.gameObject());
        Step(2);
        EXPECT_TRUE(journal.empty());
        EXPECT_TRUE(e.services().purchaseStore().IsFinished("local-1"));
        EXPECT_TRUE(e.services().purchaseStore().unfinishedTransactions().empty());
    }
}

// When an id stands in both lists, finished wins, because crediting twice is worse than dropping
// the replay.
TEST_F(PurchaseStoreTest, AFinishedIdInADamagedRecordIsNotReplayed) {
    // local-3 is in both lists, local-2 is a proper unfinished entry, and the last entry has a
    // number for its id and no product. Only local-2 may be delivered, and the bad entry must not
    // spoil the rest of the file.
    std::ofstream(root / "data" / "store.json") << R"({"version": 1, "nextTransaction": 4,
        "unfinished": [{"transactionId": "local-3", "productId": "CoinPack25k", "quantity": 1},
                       {"transactionId": "local-2", "productId": "CoinPack25k", "quantity": 1},
                       {"transactionId": 7}],
        "finished": ["local-3"]})";
    Engine& e = Start(/*keepData=*/true);
    ServiceProbe& relay = Probe("Relay");
    e.services().purchaseStore().Subscribe(&relay.gameObject());
    Step();
    EXPECT_EQ(journal, Lines{"succeeded local-2 CoinPack25k 1"});
}

}  // namespace
}  // namespace sb
