/*
 * Keeps this object subscribed to the purchase store while the component is enabled and asks once,
 * at start, for the products of CoinPacks::Ids(). Results come back as messages to the object, so
 * nothing here waits for an answer or reads one.
 */
#include "progression/StoreEventRelay.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/services/PurchaseStore.h"
#include "platform/services/Services.h"
#include "progression/CoinPacks.h"

namespace sb {

void StoreEventRelay::SubscribeStoreEvents() {
    services().purchaseStore().Subscribe(&gameObject());
}

void StoreEventRelay::UnsubscribeStoreEvents() {
    services().purchaseStore().Unsubscribe(&gameObject());
}

void StoreEventRelay::RequestStoreProducts() {
    log().Info("Store: requesting the coin-pack products");
    services().purchaseStore().RequestProducts(CoinPacks::Ids());
}

SB_REGISTER_COMPONENT(StoreEventRelay) {
    using R = StoreEventRelay;
    t.OnEnable(&R::SubscribeStoreEvents);
    t.OnDisable(&R::UnsubscribeStoreEvents);
    t.Start(&R::RequestStoreProducts);
}

}  // namespace sb
