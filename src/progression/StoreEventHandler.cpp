/*
 * Receives the store's answers: purchase outcomes become coins in the preferences, and product
 * details become texts on the shop's coin-pack items. A successful purchase is checked against
 * transactions already credited, added to the balance, recorded, saved, and only then finished
 * with the store. The shop screen is looked up for each event and may be absent; coins are
 * credited either way. Purchase outcomes also end the shop's pending state, which gives the player
 * input back.
 */
#include "progression/StoreEventHandler.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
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

// Empty pieces are dropped, so "a,,b" gives a and b, and an empty text gives an empty list.
// Clamping npos to the text's size lets the last piece end like the others and moves start past
// the end, which stops the loop.
std::vector<std::string> StoreEventHandler::SplitIds(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        if (comma > start) out.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

ShopScreen* StoreEventHandler::Shop() {
    GameObject* object = scene().Find(ids::ShopObject);
    return object ? object->GetComponent<ShopScreen>() : nullptr;
}

// The result tells the success handler whether EndStorePurchase ran and so already refreshed the
// coin text. It is false when no shop exists or nothing is pending, for example after the shop's
// own timeout.
bool StoreEventHandler::EndPendingPurchase() {
    ShopScreen* shop = Shop();
    if (!shop || !shop->storePurchasePending) return false;
    shop->EndStorePurchase();
    return true;
}

void StoreEventHandler::OnPurchaseFailed(const std::string& error) {
    log().Info("Store: purchase failed: {}", error);
    EndPendingPurchase();
}

void StoreEventHandler::OnPurchaseCancelled(const std::string& error) {
    log().Info("Store: purchase cancelled: {}", error);
    EndPendingPurchase();
}

void StoreEventHandler::OnPurchaseSucceeded(const Transaction& transaction) {
    PurchaseStore& store = services().purchaseStore();
    const std::string& id = transaction.transactionId;
    log().Info("Store: purchase succeeded, product {} transaction {}", transaction.productId, id);
    PrefAccess stored(prefs());
    std::vector<std::string> credited = SplitIds(stored.GetText(keys::CreditedTransactions));
    // Either record is enough to refuse a second credit. The stored list covers a transaction that
    // was credited and saved but never finished, as when the run ended between the two steps; it
    // is finished here without adding coins.
    if (store.IsFinished(id) || std::ranges::find(credited, id) != credited.end()) {
        log().Info("Store: transaction {} was credited before; not again", id);
        if (!store.IsFinished(id)) store.FinishTransaction(id);
        EndPendingPurchase();
        return;
    }
    const auto coins = CoinPacks::CoinsOf(transaction.productId);
    if (!coins) {
        // Left open, so a build that knows the product can still credit it.
        log().Error("Store: product {} of transaction {} is not a coin pack; nothing credited",
                    transaction.productId, id);
        EndPendingPurchase();
        return;
    }
    // A quantity of 0 or less counts as one pack. The 64-bit sum is capped before narrowing: a
    // balance of 2147483000 plus 1000 coins stores 2147483647 instead of wrapping negative.
    const int64_t credit = int64_t{*coins} * std::max(transaction.quantity, 1);
    stored.SetInt(keys::CoinBalance, static_cast<int32_t>(std::min<int64_t>(
                                         int64_t{stored.CoinBalance()} + credit, INT32_MAX)));
    credited.push_back(id);
    // New ids go to the back, so trimming from the front forgets the oldest first.
    if (credited.size() > kCreditedKept)
        credited.erase(credited.begin(), credited.end() - kCreditedKept);
    std::string text;
    for (const std::string& c : credited)
        text += (text.empty() ? "" : ",") + c;
    stored.SetText(keys::CreditedTransactions, text);
    // The balance and the id list go out in one save, and finishing waits for its success;
    // finishing first could lose paid coins if the save failed.
    if (prefs().Save()) {
        store.FinishTransaction(id);
    } else {
        // Open in the store, so the next run credits it again from the unsaved state.
        log().Warning("Store: transaction {} credited but not saved; left open", id);
    }
    if (GameObject* camera = scene().Find(ids::MainCameraObject))
        camera->SendMessage(ids::PlayPurchaseMethod);
    if (!EndPendingPurchase()) {
        if (ShopScreen* shop = Shop()) shop->RefreshCoinText();
    }
}

// An item already carrying the product's id wins, even after a free one was seen; otherwise the
// first unfilled item without an id is taken, or -1 returned. Reads filled_ by item index, so it
// must be sized beforehand.
int StoreEventHandler::ItemFor(const std::string& productId) const {
    int firstFree = -1;
    for (size_t i = 0; i < shopItems.size(); ++i) {
        const Transform* t = shopItems[i].get();
        const ShopItem* item = t ? t->gameObject().GetComponent<ShopItem>() : nullptr;
        if (!item) continue;
        if (item->productId == productId) return static_cast<int>(i);
        if (firstFree < 0 && item->productId.empty() && !filled_[i])
            firstFree = static_cast<int>(i);
    }
    return firstFree;
}

void StoreEventHandler::OnProductReceived(const Product& product) {
    ShopScreen* shop = Shop();
    if (shop) shop->productsReceived = true;
    log().Info("Store: product {} '{}' '{}' {}{}", product.id, product.title, product.description,
               product.currencySymbol, product.price);
    filled_.resize(shopItems.size(), false);
    const int index = ItemFor(product.id);
    if (index < 0) {
        log().Info("Store: no coin-pack item for product {} (item {})", product.id, nextItem);
    } else if (filled_[index]) {
        log().Info("Store: product {} is shown already", product.id);
    } else {
        ShopItem* item = shopItems[index]->gameObject().GetComponent<ShopItem>();
        item->title = product.title;
        item->description0 = product.description;
        item->storePrice = product.currencySymbol + product.price;
        item->productId = product.id;
        filled_[index] = true;
        // The pack at the selector shows its new texts too.
        if (shop && shop->selectedItem.get() == item) {
            shop->selectedTitle = item->title;
            shop->selectedDescription = item->description0;
        }
        ++nextItem;
        // Testing for equality starts the pack model's sync once, as the count reaches three, and
        // not again for later products.
        if (shop && nextItem == 3) shop->StartCoroutine(shop->SyncPreviewGroup(false));
    }
    if (shop) shop->StartCoroutine(shop->ShowItemGroups(0.0f));
}

SB_REGISTER_COMPONENT(StoreEventHandler) {
    using H = StoreEventHandler;
    t.Field("shopItems", &H::shopItems);
    t.Field("nextItem", &H::nextItem);
    t.Method(std::string(ids::OnPurchaseFailed), &H::OnPurchaseFailed);
    t.Method(std::string(ids::OnPurchaseCancelled), &H::OnPurchaseCancelled);
    t.Method(std::string(ids::OnPurchaseSucceeded), &H::OnPurchaseSucceeded);
    t.Method(std::string(ids::OnProductReceived), &H::OnProductReceived);
}

}  // namespace sb
