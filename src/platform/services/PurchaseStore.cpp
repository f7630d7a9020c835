/*
 * Simulates an in-app purchase store with a catalogue from the settings and transactions that
 * survive a restart. Purchase picks an outcome and posts the answer; on success Complete records
 * the transaction in unfinished_, saves, and delivers it to the subscribed receivers. The entry
 * stays there until FinishTransaction moves its id to finished_. Deliveries that found no
 * receiver, and entries loaded from an earlier run, are replayed after a Subscribe. Receivers can
 * call back into the store while being notified, so deliveries work on copies and look entries up
 * by id.
 */
#include "platform/services/PurchaseStore.h"

#include <algorithm>
#include <any>
#include <unordered_set>

#include <fmt/format.h>

#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/services/ServiceDispatcher.h"
#include "platform/services/ServiceSettings.h"

namespace sb {

namespace {

constexpr std::string_view kService = "purchaseStore";
constexpr int kFormatVersion = 1;

Json ToJson(const Product& p) {
    return {{"id", p.id},
            {"title", p.title},
            {"description", p.description},
            {"price", p.price},
            {"currencySymbol", p.currencySymbol}};
}

// Serves both the trace and the saved file. Load reads these same three keys and skips an entry
// that lacks one, so a renamed key must change there too.
Json ToJson(const Transaction& t) {
    return {
        {"transactionId", t.transactionId}, {"productId", t.productId}, {"quantity", t.quantity}};
}

// Builds the catalogue, or throws a ContentError naming the exact place, which makes the store's
// constructor fail. With no "products" setting the catalogue is empty, and every purchase is then
// refused as unknown.
std::vector<Product> ReadProducts(const ServiceSettings& settings) {
    std::vector<Product> out;
    const Json* list = settings.Find("products");
    if (!list) return out;
    const std::string where = settings.Where("products");
    if (!list->is_array()) throw ContentError(where + ": expected a list of products");
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& e = (*list)[i];
        const std::string at = fmt::format("{}[{}]", where, i);
        if (!e.is_object()) throw ContentError(at + ": expected an object");
        // An absent optional field gives an empty text, but a field that is present with another
        // type is an error even when optional. For the third product without a price, the message
        // ends in "[2].price: missing".
        auto text = [&](const char* key, bool required) {
            auto it = e.find(key);
            if (it == e.end()) {
                if (required) throw ContentError(at + "." + key + ": missing");
                return std::string();
            }
            if (!it->is_string()) throw ContentError(at + "." + key + ": expected a text");
            return it->get<std::string>();
        };
        Product p{text("id", true), text("title", true), text("description", false),
                  text("price", true), text("currencySymbol", false)};
        if (p.id.empty()) throw ContentError(at + ".id: empty");
        // Ids have to be unique because requests and purchases find a product by id alone and
        // would never reach a second one.
        for (const Product& q : out) {
            if (q.id == p.id) throw ContentError(at + ".id: \"" + p.id + "\" is listed twice");
        }
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace

PurchaseStore::PurchaseStore(const ServiceSettings& settings, const std::filesystem::path& dataDir,
                             Log& log, ServiceDispatcher& dispatcher)
    : log_(log),
      dispatcher_(dispatcher),
      products_(ReadProducts(settings)),
      canMakePayments_(settings.Bool("store.canMakePayments", true)),
      hasFile_(!dataDir.empty()),
      file_(dataDir.empty() ? std::filesystem::path() : dataDir / "store.json", log) {
    const std::string outcome = settings.String("store.outcome", "succeeded");
    auto parsed = ParsePurchaseOutcome(outcome);
    if (!parsed) {
        throw ContentError(settings.Where("store.outcome") + ": \"" + outcome +
                           "\" is not succeeded, failed, cancelled or noAnswer");
    }
    outcome_ = *parsed;
    if (hasFile_) Load();
}

// --- persistence ----------------------------------------------------------------------------

void PurchaseStore::Load() {
    std::optional<Json> j = file_.Load();
    if (!j) return;
    const std::string name = file_.path().string();
    if (auto it = j->find("nextTransaction"); it != j->end() && it->is_number_integer()) {
        // Keeps the counter at 1 or above: a stored -5 becomes 1. Complete still checks for ids in
        // use, so a counter that is too low costs extra steps but does not repeat an id.
        nextTransaction_ = std::max<int64_t>(1, it->get<int64_t>());
    }
    // Finished ids must be loaded before the unfinished list, which is filtered against them
    // below.
    if (auto it = j->find("finished"); it != j->end() && it->is_array()) {
        for (const Json& id : *it) {
            if (id.is_string()) finished_.insert(id.get<std::string>());
        }
    }
    if (auto it = j->find("unfinished"); it != j->end() && it->is_array()) {
        // Ids already taken, so an edited file with a huge list loads in linear time.
        std::unordered_set<std::string> listed;
        for (const Json& e : *it) {
            // An entry that is not an object gets end() for all three, so the test below rejects
            // it before anything is dereferenced.
            auto tid = e.is_object() ? e.find("transactionId") : e.end();
            auto pid = e.is_object() ? e.find("productId") : e.end();
            auto qty = e.is_object() ? e.find("quantity") : e.end();
            if (tid == e.end() || pid == e.end() || qty == e.end() || !tid->is_string() ||
                !pid->is_string() || !qty->is_number_integer()) {
                log_.Error("{}: skipping a damaged transaction {}", name, e.dump());
                continue;
            }
            Transaction t{tid->get<std::string>(), pid->get<std::string>(), qty->get<int>()};
            // A finished id is never credited again, whatever the file says.
            if (IsFinished(t.transactionId)) continue;
            if (!listed.insert(t.transactionId).second) continue;
            // Loaded as undelivered, even if a receiver heard of it in the earlier run: the
            // delivered flag is not saved, so a purchase that was announced but never finished is
            // announced again.
            unfinished_.push_back({std::move(t), false});
        }
    }
    if (!unfinished_.empty()) {
        log_.Info("purchase store: {} unfinished transaction(s) from an earlier run",
                  unfinished_.size());
    }
}

void PurchaseStore::Save() {
    if (!hasFile_) return;
    Json unfinished = Json::array();
    for (const auto& u : unfinished_)
        unfinished.push_back(ToJson(u.transaction));
    Json finished = Json::array();
    for (const auto& id : finished_)
        finished.push_back(id);
    file_.Save({{"version", kFormatVersion},
                {"nextTransaction", nextTransaction_},
                {"unfinished", std::move(unfinished)},
                {"finished", std::move(finished)}});
}

// --- receivers ------------------------------------------------------------------------------

void PurchaseStore::Subscribe(Handle<GameObject> receiver) {
    dispatcher_.Call(kService, "Subscribe",
                     {{"receiver", receiver ? receiver->path() : std::string()}});
    if (!receiver) return;
    // Subscribing twice keeps one entry, so a receiver gets each message once.
    if (std::find(receivers_.begin(), receivers_.end(), receiver) == receivers_.end()) {
        receivers_.push_back(receiver);
    }
    const bool undelivered = std::any_of(unfinished_.begin(), unfinished_.end(),
                                         [](const Unfinished& u) { return !u.delivered; });
    // One queued replay is enough for several subscriptions: it collects the receivers when it
    // runs, so all who have joined by then and still exist hear it.
    if (undelivered && !replayQueued_) {
        replayQueued_ = true;
        dispatcher_.PostUnbound([this] { ReplayUnfinished(); });
    }
}

void PurchaseStore::Unsubscribe(Handle<GameObject> receiver) {
    dispatcher_.Call(kService, "Unsubscribe",
                     {{"receiver", receiver ? receiver->path() : std::string()}});
    // Clears out handles whose object is gone along with the requested one.
    std::erase_if(receivers_, [&](const Handle<GameObject>& r) { return !r || r == receiver; });
}

// Drops dead handles, then returns plain pointers in subscription order. Call it at the moment of
// delivery and do not keep the result, because the pointers do not notice an object's removal.
std::vector<GameObject*> PurchaseStore::LiveReceivers() {
    std::erase_if(receivers_, [](const Handle<GameObject>& r) { return !r; });
    std::vector<GameObject*> out;
    for (const auto& r : receivers_)
        out.push_back(r.get());
    return out;
}

// --- products -------------------------------------------------------------------------------

bool PurchaseStore::CanMakePayments() const {
    dispatcher_.Call(kService, "CanMakePayments", Json::object(), canMakePayments_);
    return canMakePayments_;
}

void PurchaseStore::RequestProducts(const std::vector<std::string>& ids,
                                    Handle<GameObject> replyTo) {
    Json args = {{"ids", ids}};
    if (replyTo) args["replyTo"] = replyTo->path();
    dispatcher_.Call(kService, "RequestProducts", std::move(args));
    std::vector<Product> found;
    // Answers follow the order of the requested ids, and an id given twice is answered twice.
    // Unknown ids are only logged; no message tells the receiver about them.
    for (const auto& id : ids) {
        auto it = std::find_if(products_.begin(), products_.end(),
                               [&](const Product& p) { return p.id == id; });
        if (it == products_.end()) {
            log_.Warning("purchase store: no product \"{}\" in the catalogue", id);
            continue;
        }
        found.push_back(*it);
    }
    // Remembers now whether a reply object was named. By delivery a destroyed one looks the same
    // as none, and without this flag its products would go to every subscriber instead of nobody.
    const bool toReplyObject = static_cast<bool>(replyTo);
    dispatcher_.PostUnbound([this, found = std::move(found), replyTo, toReplyObject] {
        for (const Product& p : found) {
            std::vector<GameObject*> targets;
            if (!toReplyObject) {
                // Looked up again for each product, since a receiver may unsubscribe or subscribe
                // others while handling the one before.
                targets = LiveReceivers();
            } else if (replyTo) {
                targets.push_back(replyTo.get());
            }
            dispatcher_.TraceCallback(kService, kProductReceived, ToJson(p), !targets.empty());
            // Removals wait for frame step 9, so these pointers hold through this delivery.
            for (GameObject* target : targets)
                target->SendMessage(kProductReceived, std::any(p));
        }
    });
}

// --- purchases ------------------------------------------------------------------------------

void PurchaseStore::Purchase(std::string_view productId, int quantity) {
    dispatcher_.Call(kService, "Purchase", {{"productId", productId}, {"quantity", quantity}});
    // nextOutcome_ overrides the configured outcome for one purchase. It is cleared before the
    // checks below, so a refused purchase uses it up as well.
    PurchaseOutcome outcome = nextOutcome_.value_or(outcome_);
    nextOutcome_.reset();
    std::string error;
    const bool known = std::any_of(products_.begin(), products_.end(),
                                   [&](const Product& p) { return p.id == productId; });
    if (!canMakePayments_) {
        error = "payments are not allowed on this device";
    } else if (!known) {
        error = fmt::format("unknown product \"{}\"", productId);
    } else if (quantity < 1) {
        error = fmt::format("invalid quantity {}", quantity);
    }
    // A refused request always fails with its own reason, even when the chosen outcome is success
    // or no answer.
    if (!error.empty()) outcome = PurchaseOutcome::Failed;
    switch (outcome) {
        case PurchaseOutcome::Succeeded:
            dispatcher_.PostUnbound(
                [this, id = std::string(productId), quantity] { Complete(id, quantity); });
            break;
        case PurchaseOutcome::Failed:
            // Still empty only when the failure was chosen as the outcome and not caused by the
            // checks above.
            if (error.empty()) error = "the purchase failed";
            dispatcher_.PostUnbound([this, error] { DeliverText(kPurchaseFailed, error); });
            break;
        case PurchaseOutcome::Cancelled:
            dispatcher_.PostUnbound(
                [this] { DeliverText(kPurchaseCancelled, "the purchase was cancelled"); });
            break;
        case PurchaseOutcome::NoAnswer:
            log_.Info("purchase store: the purchase of \"{}\" will never be answered", productId);
            break;
    }
}

void PurchaseStore::Complete(const std::string& productId, int quantity) {
    std::string id;
    // Steps past ids already in use. With the counter at 3 and "local-3" finished, the purchase
    // gets "local-4" and the counter is left at 5, which the save below stores.
    do {
        id = fmt::format("local-{}", nextTransaction_++);
    } while (IsFinished(id) ||
             std::any_of(unfinished_.begin(), unfinished_.end(),
                         [&](const Unfinished& u) { return u.transaction.transactionId == id; }));
    unfinished_.push_back({Transaction{id, productId, quantity}, false});
    // On disk before the game hears of it: a quit before the credit replays it next start.
    Save();
    DeliverTransaction(id);
}

void PurchaseStore::DeliverTransaction(const std::string& transactionId) {
    auto find = [&] {
        return std::find_if(unfinished_.begin(), unfinished_.end(), [&](const Unfinished& u) {
            return u.transaction.transactionId == transactionId;
        });
    };
    auto it = find();
    // The entry may have been finished or delivered since the caller noted its id; both cases end
    // here, so a replay does not announce it a second time.
    if (it == unfinished_.end() || it->delivered) return;
    // A copy, because the first receiver may finish the transaction and erase the entry while
    // others still have to be told.
    const Transaction t = it->transaction;
    std::vector<GameObject*> targets = LiveReceivers();
    dispatcher_.TraceCallback(kService, kPurchaseSucceeded, ToJson(t), !targets.empty());
    // Without a receiver it waits for one to subscribe.
    if (targets.empty()) return;
    // Set before the messages go out, so a replay started from inside a receiver's handler skips
    // this entry.
    it->delivered = true;
    // A receiver finishes the transaction inside this call: no iterator into unfinished_ is
    // used past this point.
    for (GameObject* target : targets)
        target->SendMessage(kPurchaseSucceeded, std::any(t));
}

// Sends a failure or cancellation to the current receivers. Nothing is stored, so with no receiver
// the text is only traced and, unlike a successful purchase, is not replayed later.
void PurchaseStore::DeliverText(std::string_view message, const std::string& text) {
    std::vector<GameObject*> targets = LiveReceivers();
    dispatcher_.TraceCallback(kService, message, {{"error", text}}, !targets.empty());
    for (GameObject* target : targets)
        target->SendMessage(message, std::any(text));
}

void PurchaseStore::ReplayUnfinished() {
    // Cleared first, so a Subscribe made during these deliveries can queue another replay.
    replayQueued_ = false;
    // Ids are collected before any delivery because receivers may erase entries from unfinished_
    // as they finish them, which would break a loop over it.
    std::vector<std::string> ids;
    for (const auto& u : unfinished_) {
        if (!u.delivered) ids.push_back(u.transaction.transactionId);
    }
    for (const auto& id : ids)
        DeliverTransaction(id);
}

bool PurchaseStore::FinishTransaction(std::string_view transactionId) {
    dispatcher_.Call(kService, "FinishTransaction", {{"transactionId", transactionId}});
    auto it = std::find_if(unfinished_.begin(), unfinished_.end(), [&](const Unfinished& u) {
        return u.transaction.transactionId == transactionId;
    });
    // A repeated finish returns false and changes nothing, so a caller that credits only on true
    // credits a transaction once.
    if (it == unfinished_.end()) {
        if (IsFinished(transactionId)) {
            log_.Info("purchase store: transaction {} was finished already", transactionId);
        } else {
            log_.Warning("purchase store: no unfinished transaction {}", transactionId);
        }
        return false;
    }
    // The id is copied into finished_ before the erase, as the caller's view may point into the
    // entry being removed. Saving after both steps puts the id in the file as finished and no
    // longer as unfinished.
    finished_.insert(std::string(transactionId));
    unfinished_.erase(it);
    Save();
    return true;
}

bool PurchaseStore::IsFinished(std::string_view transactionId) const {
    return finished_.find(transactionId) != finished_.end();
}

// Includes transactions already delivered but not yet finished, oldest first.
std::vector<Transaction> PurchaseStore::unfinishedTransactions() const {
    std::vector<Transaction> out;
    for (const auto& u : unfinished_)
        out.push_back(u.transaction);
    return out;
}

}  // namespace sb
