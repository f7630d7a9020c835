#pragma once
// The store's results on StoreObject of the shop scene (sent by the purchase store to the
// components of the object its StoreEventRelay subscribed): products fill the shop's coin-pack
// items, a completed purchase of a coin pack credits its coins exactly once, and the end of the
// shop's pending store purchase gives the shop its input back and undims the screen.
//
// Crediting: the ids of credited transactions are kept in CreditedTransactions, written with the
// balance before the one save; only after that save is the transaction finished in the store. A
// transaction already credited is finished (if still open) and not credited again, so an event
// delivered twice, a replay after the game died between save and finish, and a transaction from
// an earlier run each credit once. An unknown product is logged and left open. Only the product id
// and the transaction id are ever logged.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace sb {

struct Product;
struct Transaction;
class ShopScreen;

class StoreEventHandler : public Behaviour {
public:
    static constexpr size_t kCreditedKept = 32;

    // Scene data: the coin-pack items, each with a ShopItem.
    std::vector<Handle<Transform>> shopItems;
    // Items filled so far (first fills only).
    int nextItem = 0;

    // Reached by message name from the purchase store.
    void OnPurchaseFailed(const std::string& error);
    void OnPurchaseCancelled(const std::string& error);
    void OnPurchaseSucceeded(const Transaction& transaction);
    void OnProductReceived(const Product& product);

    static std::vector<std::string> SplitIds(const std::string& text);

private:
    ShopScreen* Shop();
    // The shop's pending purchase ended: input back, coin text, undim. False when none was
    // pending (a replayed or late answer).
    bool EndPendingPurchase();
    int ItemFor(const std::string& productId) const;

    std::vector<bool> filled_;
};

}  // namespace sb
