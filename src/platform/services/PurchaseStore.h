#pragma once
// The purchase store stand-in: a product catalogue from the settings and purchases that end as
// succeeded, failed or cancelled (or never answer).
//
// Results reach the game as named messages (GameObject::SendMessage) sent on a later frame to
// the receiver objects, the way an event relay forwards the store's events to the components of
// its own object:
//   "OnProductReceived"   Product       once per product, in the order requested
//   "OnPurchaseSucceeded" Transaction
//   "OnPurchaseFailed"    std::string   the error text
//   "OnPurchaseCancelled" std::string   the error text
// A relay subscribes its object while enabled (Subscribe / Unsubscribe); receivers that are gone
// are skipped. A product request may name its own reply object instead.
//
// A succeeded transaction stays unfinished until the game has credited it and saved, and then
// calls FinishTransaction. Unfinished transactions are kept in store.json in the data directory
// (in memory without one). Each is delivered once per run: when it completes if a receiver is
// subscribed, else (and for those left from an earlier run) on the frame after a receiver
// subscribes. Finished ids are remembered and never delivered again, so a transaction is
// credited once.
//
// Settings (services block): "products": [{"id", "title", "price", "description",
// "currencySymbol"}] (the last two may be left out); "store": {"canMakePayments" (default true),
// "outcome": "succeeded" | "failed" | "cancelled" | "noAnswer" (default "succeeded")}.
//
// store.json: {"version": 1, "nextTransaction": N, "unfinished": [{"transactionId",
// "productId", "quantity"}], "finished": ["id", ...]}.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/services/Product.h"
#include "platform/services/PurchaseOutcome.h"
#include "platform/services/ServiceFile.h"
#include "platform/services/Transaction.h"

namespace sb {

class Log;
class ServiceDispatcher;
class ServiceSettings;

class PurchaseStore {
public:
    static constexpr std::string_view kProductReceived = "OnProductReceived";
    static constexpr std::string_view kPurchaseSucceeded = "OnPurchaseSucceeded";
    static constexpr std::string_view kPurchaseFailed = "OnPurchaseFailed";
    static constexpr std::string_view kPurchaseCancelled = "OnPurchaseCancelled";

    // `dataDir` empty: transactions live in memory only.
    PurchaseStore(const ServiceSettings& settings, const std::filesystem::path& dataDir, Log& log,
                  ServiceDispatcher& dispatcher);

    const std::vector<Product>& products() const { return products_; }

    // Answered at once.
    bool CanMakePayments() const;

    void Subscribe(Handle<GameObject> receiver);
    void Unsubscribe(Handle<GameObject> receiver);

    // Answers with one "OnProductReceived" per known id, in the order of `ids` (unknown ids are
    // skipped with a log line), sent to `replyTo` when given, else to the receivers.
    void RequestProducts(const std::vector<std::string>& ids, Handle<GameObject> replyTo = nullptr);
    void Purchase(std::string_view productId, int quantity = 1);

    // Called after the game has credited and saved the transaction. False for an id that is not
    // an unfinished transaction.
    bool FinishTransaction(std::string_view transactionId);
    bool IsFinished(std::string_view transactionId) const;
    std::vector<Transaction> unfinishedTransactions() const;

    // The answer to every purchase from now on, in place of the settings' outcome.
    void SetOutcome(PurchaseOutcome outcome) { outcome_ = outcome; }
    // Test hook: the answer to CanMakePayments from now on, in place of the settings' value.
    void SetCanMakePayments(bool can) { canMakePayments_ = can; }
    // Test hook: the answer to the next purchase, in place of the settings' outcome.
    void SetNextOutcome(PurchaseOutcome outcome) { nextOutcome_ = outcome; }

private:
    struct Unfinished {
        Transaction transaction;
        bool delivered = false;  // this run
    };

    void Complete(const std::string& productId, int quantity);
    void DeliverTransaction(const std::string& transactionId);
    void DeliverText(std::string_view message, const std::string& text);
    void ReplayUnfinished();
    std::vector<GameObject*> LiveReceivers();
    void Load();
    void Save();

    Log& log_;
    ServiceDispatcher& dispatcher_;
    std::vector<Product> products_;
    bool canMakePayments_ = true;
    PurchaseOutcome outcome_ = PurchaseOutcome::Succeeded;
    std::optional<PurchaseOutcome> nextOutcome_;
    std::vector<Handle<GameObject>> receivers_;
    std::vector<Unfinished> unfinished_;
    std::set<std::string, std::less<>> finished_;
    int64_t nextTransaction_ = 1;
    bool replayQueued_ = false;
    bool hasFile_ = false;
    ServiceFile file_;
};

}  // namespace sb
